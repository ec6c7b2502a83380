// The scene camera: the spring's start ramp, scripted moves and their hand-over, the user switch,
// the zoom limits, the wheel and the layout after a resize. (The stage geometry table is checked
// with the scene base.)
#include "CameraWorld.h"

#include "core/FrameClock.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

using namespace pellimor;
using cameratest::CamScene;
using cameratest::World;

namespace {

// Spring steps until the start ramp no longer damps the velocities.
int rampSteps(CamScene& s) {
    int steps = 0;
    // The margin of 1e-9 counts a sum that rounding leaves just short of 1 as finished; the limit
    // of 1000 turns a ramp that stands still into a wrong count instead of an endless loop.
    while (cameraOf(s)._focusACStart < 1 - 1e-9 && steps < 1000) {
        // A passed time of 0 still takes one spring step, since the ramp counts calls. No frame
        // runs, so tweens on the frame clock stand still meanwhile.
        s.updateFocus(0);
        ++steps;
    }
    return steps;
}

bool camEnablerOnClock(const CamScene& s) {
    const auto& tween = cameraOf(s).twCamEnabler;
    return tween && frameClock().contains(tween.get());
}

} // namespace

TEST(Camera, StartRampDampsTheSpringFor180FramesAnd90AfterTheWheel) {
    World w;
    auto s = w.enterCamScene();
    auto& cam = cameraOf(*s);
    ASSERT_TRUE(cam.bIsWide);
    cam._focusZoom = cam.zoomFactor;
    for (int i = 0; i < 10; ++i)
        s->updateFocus(0);
    const double ramped = cam.scalePercent;
    EXPECT_GT(ramped, 0);
    EXPECT_EQ(rampSteps(*s), 170) << "180 steps from the start of the scene";

    // The same pull without the ramp moves further in those ten steps.
    cam.scalePercent = 0;
    // The leftover velocity must go too, or the second run would start with a push that the first
    // did not have.
    cam._focusVScale = 0;
    for (int i = 0; i < 10; ++i)
        s->updateFocus(0);
    EXPECT_GT(cam.scalePercent, ramped * 2);

    cam._focusZoom = 0;
    w.wheel(3); // the first zoom-in of a run starts a faster ramp
    EXPECT_EQ(cam._focusACSpeed, 0.01);
    // The restarted ramp runs from 0.1 to 1, so at 0.01 a step it takes 0.9 / 0.01 = 90 steps.
    EXPECT_EQ(rampSteps(*s), 90);
}

TEST(Camera, SpringStepsFrameByFrameTowardsItsTargets) {
    World w;
    auto s = w.enterCamScene();
    auto& cam = cameraOf(*s);
    ASSERT_TRUE(cam.bIsWide);
    ASSERT_DOUBLE_EQ(cam.stageAspectRatio, 1700.0 / 1200);
    // At rest, pulled 300 units down and to zoom 0.25, with the stiffness asked to go from 0.3 to
    // 0.2 and the start ramp four steps before its end.
    cam.positionY = 0;
    cam.scalePercent = 0;
    cam._focusVY = cam._focusVScale = 0;
    cam._focusVAC = cam._focusVACScale = 0;
    cam._focusRealAC = cam._focusRealACScale = 0.3;
    s->setFocusAC(0.2);
    // 0.98 plus four steps of 0.005 is 1, so the table covers damped steps as well as the undamped
    // ones after them.
    cam._focusACStart = 0.98;
    cam._focusACSpeed = 0.005;
    cam._focusCam = 0;
    cam._focusY = 300;
    cam._focusZoom = 0.25;
    struct Step {
        int frame;
        double positionY, scalePercent;
    };
    // Computed apart from the game, step by step from the spring's constants (stiffness smoothing 0.026 / 0.1
    // for the pan and 0.016 / 0.2 for the zoom, pull 0.026, velocity damping 0.3 and 0.2).
    const Step steps[] = {
        {1, 21.757115749525614, 0.023768656716417907}, {2, 51.276577837044968, 0.052607956261886024},
        {3, 82.029846077874538, 0.081260834040669652}, {4, 110.9700339122938, 0.10765952811805694},
        {5, 136.97440943801993, 0.13096456681606172},  {6, 159.73443756087997, 0.15090963552518558},
        {7, 179.43501578502324, 0.16770793992994062},  {8, 196.40946340371707, 0.18173905645524466},
        {9, 211.00799930434005, 0.19340985068047847},  {10, 223.55395866328769, 0.20309755601335361},
    };
    for (const Step& step : steps) {
        s->updateFocus(1.0 / 60);
        EXPECT_NEAR(cam.positionY, step.positionY, 1e-9) << "frame " << step.frame;
        EXPECT_NEAR(cam.scalePercent, step.scalePercent, 1e-12) << "frame " << step.frame;
    }
    EXPECT_EQ(cam._focusACStart, 1) << "the ramp ended at the fourth step";
}

// The weight _focusCam rises linearly to 1 in 60 frames while the scripted target is live, then
// falls back to 0 in 30. The frame counts below leave a small margin around those ends.
TEST(Camera, AnimatedFocusToBlendsInHandsBackAndRestartsOnANewTarget) {
    World w;
    auto s = w.enterCamScene();
    auto& cam = cameraOf(*s);
    w.frames(2);
    s->focusTo(0, 1, cam.zoomFactor);
    EXPECT_TRUE(cam.camAtValid);
    EXPECT_EQ(cam._focusCamY, cam._focusYMax);
    EXPECT_EQ(cam._focusAC, 8);
    EXPECT_DOUBLE_EQ(cam._focusACScale, 10 * cam.stageAspectRatio);
    w.frames(30);
    EXPECT_NEAR(cam._focusCam, 0.5, 0.02) << "a 1 s linear blend";

    // The same live target again changes nothing, not even a stiffness the level set since.
    s->setFocusAC(3);
    s->focusTo(0, 1, cam.zoomFactor);
    EXPECT_EQ(cam._focusAC, 3);

    // A new target restarts the blend from the current weight, with fresh stiffness and no velocity.
    const double weight = cam._focusCam;
    s->focusTo(0, -1, 0);
    EXPECT_EQ(cam._focusAC, 8);
    EXPECT_EQ(cam._focusVY, 0);
    EXPECT_EQ(cam._focusVScale, 0);
    EXPECT_EQ(cam._focusCamY, cam._focusYMin);
    w.frames(30);
    // The new second covers what is left of the way: from 0.5, half of the remaining 0.5 gives
    // about 0.75. A blend restarted from 0 would be at 0.5.
    EXPECT_NEAR(cam._focusCam, weight + (1 - weight) * 0.5, 0.02);
    w.frames(33);
    EXPECT_FALSE(cam.camAtValid) << "the blend completed";
    EXPECT_EQ(cam.camAtZoom, -1);
    EXPECT_NEAR(cam._focusY, cam._focusYMin, 1e-9) << "at full weight the focus is the scripted target";
    w.frames(31);
    EXPECT_EQ(cam._focusCam, 0) << "handed back over 0.5 s";
    EXPECT_EQ(cam._focusUser, 1);
    EXPECT_NEAR(cam._focusY, cam._focusYMin, 1e-9) << "the focus stays where the script put it";
    EXPECT_LT(cam.positionY, 0);
}

// Both runs start from a fresh scene. The weight rises at the same rate in each, so a target twice
// as far carries the focus to the edge at a smaller weight, in fewer frames, and the clamp then
// holds it there.
TEST(Camera, ATargetBeyondTheEdgeStopsAtTheEdgeButGetsThereSooner) {
    auto framesToEdge = [](double atY) {
        World w;
        auto s = w.enterCamScene();
        auto& cam = cameraOf(*s);
        w.frames(2);
        s->focusTo(0, atY, 0);
        int n = 0;
        while (cam._focusY < cam._focusYMax - 0.5 && n < 200) {
            w.frame();
            ++n;
        }
        EXPECT_LE(cam._focusY, cam._focusYMax) << "clamped at the edge";
        return n;
    };
    EXPECT_LT(framesToEdge(2), framesToEdge(1));
}

// 1024 / 768 is 1.33, less than the picture's 1700 / 1200 = 1.42, so the stage counts as narrow;
// the default 1280 / 720 = 1.78 is wide.
TEST(Camera, ANarrowStageKeepsTheVerticalPositionAndTheZoomTarget) {
    World w;
    auto s = w.enterCamScene(1024, 768);
    auto& cam = cameraOf(*s);
    ASSERT_FALSE(cam.bIsWide);
    cam._focusZoom = cam.zoomFactor / 2;
    const double zoom = cam._focusZoom;
    w.frames(2);
    s->focusTo(0, 1, 0);
    EXPECT_EQ(cam._focusCamY, 0);
    // The move asked for zoom 0, yet its target is the zoom target already set, so the blend has
    // nothing to change.
    EXPECT_EQ(cam._focusCamZoom, zoom);
    w.frames(120);
    EXPECT_EQ(cam.positionY, 0);
    w.wheel(-3);
    EXPECT_EQ(cam._focusZoom, zoom) << "the wheel does nothing";
}

TEST(Camera, GentleMoveAndZoomSwitchDuringACameraDrag) {
    World w;
    auto s = w.enterCamScene();
    auto& cam = cameraOf(*s);
    s->setZoomEnabled(false);
    // Poses as a camera drag without touches. While the flag is set, a gentle move is dropped
    // whole: no target, no switch, no stiffness.
    s->bWasMoving = true;
    s->weekFocusTo(0, 1, 0.1, 4);
    EXPECT_FALSE(cam.camAtValid);
    EXPECT_FALSE(s->zoomEnabled()) << "not even the zoom switch";
    EXPECT_EQ(cam._focusAC, 0.3);

    // This call still switches user zoom on during the drag, and the switch clears bWasMoving.
    // That is why the gentle move further down is accepted.
    s->focusTo(0, 1, 0.1, true, true);
    EXPECT_TRUE(s->zoomEnabled()) << "only user zoom comes back";
    EXPECT_FALSE(cam.camAtValid);
    EXPECT_FALSE(s->bWasMoving) << "switching zoom on clears the gesture";

    s->setZoomEnabled(false);
    s->weekFocusTo(0, 1, 0.1, 4);
    EXPECT_TRUE(cam.camAtValid);
    EXPECT_TRUE(s->zoomEnabled());
    EXPECT_EQ(cam._focusAC, 4);
    EXPECT_EQ(cam._focusACScale, 4);
}

TEST(Camera, ZoomTargetLimits) {
    World w;
    auto s = w.enterCamScene();
    auto& cam = cameraOf(*s);
    const double top = cam.zoomFactor;
    struct Case {
        double start, step, expected;
    };
    // 0.03 - 0.05 would be -0.02 and stops at 0. 0.1 + 0.05 stays inside the range and is compared
    // within rounding, because the binary sum is not exactly 0.15.
    for (const Case& c : {Case{top, 0.05, top}, Case{0.03, -0.05, 0}, Case{0.1, 0.05, 0.15}}) {
        cam._focusZoom = c.start;
        s->updateFocusZoom(c.step);
        EXPECT_DOUBLE_EQ(cam._focusZoom, c.expected) << c.start << " + " << c.step;
    }
    // A target stored straight (the page-up key) is followed as it is; the next change clamps it.
    cam._focusACStart = 1;
    cam._focusZoom = 0.4;
    for (int i = 0; i < 600; ++i)
        s->updateFocus(0);
    EXPECT_NEAR(cam.scalePercent, 0.4, 1e-3);
    // A step of 0 moves nothing but still applies the limits, which brings 0.4 down to the top.
    s->updateFocusZoom(0);
    EXPECT_EQ(cam._focusZoom, top);
}

TEST(Camera, WheelStartsAHandOverEndAndARampOnlyAtTheFirstZoomInOfARun) {
    World w;
    auto s = w.enterCamScene();
    auto& cam = cameraOf(*s);
    w.frames(2);
    cam._focusZoom = 0;
    // Sets the ramp to its finished value first, so that 0.1 afterwards can only come from the
    // wheel. No frame runs in between, so the exact comparison holds.
    auto wheelIn = [&] {
        cam._focusACStart = 1;
        w.wheel(3);
        return cam._focusACStart == 0.1; // the ramp started again
    };
    EXPECT_TRUE(wheelIn());
    EXPECT_DOUBLE_EQ(cam._focusZoom, 0.1) << "three steps zoom in by 0.1";
    EXPECT_EQ(cam._focusAC, 0.1);
    EXPECT_DOUBLE_EQ(cam._focusACScale, 0.2 * cam.stageAspectRatio);
    w.frames(6);
    EXPECT_FALSE(wheelIn()) << "100 ms later";
    w.frames(6);
    EXPECT_FALSE(wheelIn());
    // Three turns of 0.1 would make 0.3, more than zoomFactor.
    EXPECT_EQ(cam._focusZoom, cam.zoomFactor) << "capped";
    // 31 frames are about 517 ms, just over the 500 ms that end a run.
    w.frames(31);
    cam._focusZoom = 0.1;
    EXPECT_TRUE(wheelIn()) << "after more than 500 ms";

    w.wheel(-3);
    EXPECT_EQ(cam._focusZoom, 0) << "zooming out is twice as fast";
    EXPECT_EQ(cam._focusAC, 0.3);
    EXPECT_EQ(cam._focusACScale, 0.3);
    EXPECT_TRUE(wheelIn()) << "a zoom-out makes the next zoom-in a first one";

    // A zoom-in during a hand-back takes the camera from the script.
    s->focusTo(0, 1, 0);
    // 62 frames lead just past the 60 of the blend, so the hand-back tween is running and has
    // weight left.
    w.frames(62);
    ASSERT_GT(cam._focusCam, 0);
    ASSERT_TRUE(camEnablerOnClock(*s));
    cam._focusZoom = 0;
    EXPECT_TRUE(wheelIn());
    EXPECT_EQ(cam._focusCam, 0);
    EXPECT_FALSE(camEnablerOnClock(*s));
}

TEST(Camera, DisableZoomImmediateFreezesABlendAndSwitchingBackDoesNotResumeIt) {
    World w;
    auto s = w.enterCamScene();
    auto& cam = cameraOf(*s);
    w.frames(2);
    s->focusTo(0, 1, cam.zoomFactor);
    w.frames(20);
    ASSERT_GT(cam._focusCam, 0.2);
    s->disableZoomImmediate();
    // Taken after the stop, because the focus must stay where the interrupted blend had brought
    // it, neither returning to its start nor running on.
    const double y = cam._focusY, zoom = cam._focusZoom;
    w.frames(60);
    EXPECT_EQ(cam._focusCam, 0);
    EXPECT_EQ(cam._focusY, y);
    EXPECT_EQ(cam._focusZoom, zoom);
    EXPECT_FALSE(cam.camAtValid);
    EXPECT_EQ(cam._focusUser, 0);

    s->setZoomEnabled(true);
    w.frames(30);
    EXPECT_EQ(cam._focusCam, 0) << "the player's interruption is not undone";
    EXPECT_EQ(cam._focusY, y);
    EXPECT_EQ(cam._focusUser, 1);
}

TEST(Camera, ARunningBlendGoesOnThroughTheZoomSwitchAndAStoppedOneStaysStopped) {
    World w;
    auto s = w.enterCamScene();
    auto& cam = cameraOf(*s);
    w.frames(2);
    s->focusTo(0, 1, 0);
    w.frames(10);
    s->setZoomEnabled(false);
    const double weight = cam._focusCam;
    w.frames(10);
    EXPECT_GT(cam._focusCam, weight) << "the blend goes on";
    // 65 frames since focusTo, so the blend has ended although user zoom was switched off during
    // it.
    w.frames(45);
    EXPECT_FALSE(cam.camAtValid);
    EXPECT_EQ(cam._focusUser, 0) << "handed back with user zoom off: the user weight stays";
    w.frames(31);
    EXPECT_EQ(cam._focusCam, 0);

    s->setZoomEnabled(true);
    s->focusTo(0, -1, 0);
    w.frames(10);
    s->stopCamera();
    EXPECT_EQ(cam._focusCam, 0);
    s->setZoomEnabled(false);
    s->setZoomEnabled(true);
    w.frames(30);
    EXPECT_EQ(cam._focusCam, 0);
    EXPECT_FALSE(camEnablerOnClock(*s));
}

TEST(Camera, ResizeJumpsToALiveScriptedTargetOrCentresTheCamera) {
    World w;
    auto s = w.enterCamScene();
    auto& cam = cameraOf(*s);
    w.frames(2);
    s->focusTo(0, 1, cam.zoomFactor);
    w.frames(10);
    // Kept from before the resize, which changes zoomFactor; the scripted zoom target is not
    // recomputed for the new stage.
    const double zoom = cam.zoomFactor;
    w.framework->stage().setStageSize(1600, 720);
    s->onResize();
    EXPECT_DOUBLE_EQ(cam.minScale, 0.6);
    // The height fits at 720 / 1200 = 0.6 and the width at 1600 / 1700 = 0.941, so the full width
    // needs a zoom of (0.941 - 0.6) / 0.6 = 0.569.
    EXPECT_DOUBLE_EQ(cam.zoomFactor, (1600.0 / 1700 - 0.6) / 0.6);
    EXPECT_EQ(cam.positionY, 720) << "the move's end, at once";
    EXPECT_EQ(cam.scalePercent, zoom);
    EXPECT_EQ(cam._focusCam, 0);
    EXPECT_FALSE(cam.camAtValid);
    w.frames(30);
    EXPECT_EQ(cam._focusCam, 0) << "the blend does not come back";
    EXPECT_EQ(w.countLog("scene onResize - stageWidth: 1280 stageHeight: 720 720"), 1u);

    // Without a scripted move the camera is centred; the gesture state is cleared.
    cam.positionY = cam._focusY = 300;
    s->bWasMoving = s->bWasFirstMove = s->bZoomingGesture = true;
    s->onResize();
    EXPECT_EQ(cam.positionY, 0);
    EXPECT_EQ(cam._focusCamY, 0);
    EXPECT_FALSE(s->bWasMoving || s->bWasFirstMove || s->bZoomingGesture);
    // At scale 0.6 the picture is 720 high and fills the stage, so the top cover has height 0. It
    // is 1020 wide, which leaves 260 of 1280, or 130 for the left cover.
    EXPECT_DOUBLE_EQ(Scene::sKrytkaTop->height(), (720 - 1200 * 0.6) / 0.6);
    EXPECT_DOUBLE_EQ(Scene::sKrytkaLeft->width(), (1280 - 1700 * 0.6) / 2)
        << "the device's full-screen width less the picture";
}
