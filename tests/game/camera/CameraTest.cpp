// The scene camera: the spring's start ramp, scripted moves and their hand-over, the user switch,
// the zoom limits, the wheel and the layout after a resize. (The stage geometry table is checked
// with the scene base.)
#include "CameraWorld.h"

#include "core/FrameClock.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"

#include <gtest/gtest.h>

using namespace pellimor;
using cameratest::CamScene;
using cameratest::World;

namespace {

// Spring steps until the start ramp no longer damps the velocities.
int rampSteps(CamScene& s) {
    int steps = 0;
    while (s._focusACStart < 1 - 1e-9 && steps < 1000) {
        s.updateFocus(0);
        ++steps;
    }
    return steps;
}

bool camEnablerOnClock(const CamScene& s) {
    return s.twCamEnabler && frameClock().contains(s.twCamEnabler.get());
}

} // namespace

TEST(Camera, StartRampDampsTheSpringFor180FramesAnd90AfterTheWheel) {
    World w;
    auto s = w.enterCamScene();
    ASSERT_TRUE(s->bIsWide);
    s->_focusZoom = s->zoomFactor;
    for (int i = 0; i < 10; ++i)
        s->updateFocus(0);
    const double ramped = s->scalePercent;
    EXPECT_GT(ramped, 0);
    EXPECT_EQ(rampSteps(*s), 170) << "180 steps from the start of the scene";

    // The same pull without the ramp moves further in those ten steps.
    s->scalePercent = 0;
    s->_focusVScale = 0;
    for (int i = 0; i < 10; ++i)
        s->updateFocus(0);
    EXPECT_GT(s->scalePercent, ramped * 2);

    s->_focusZoom = 0;
    w.wheel(3); // the first zoom-in of a run starts a faster ramp
    EXPECT_EQ(s->_focusACSpeed, 0.01);
    EXPECT_EQ(rampSteps(*s), 90);
}

TEST(Camera, SpringStepsFrameByFrameTowardsItsTargets) {
    World w;
    auto s = w.enterCamScene();
    ASSERT_TRUE(s->bIsWide);
    ASSERT_DOUBLE_EQ(s->stageAspectRatio, 1700.0 / 1200);
    // At rest, pulled 300 units down and to zoom 0.25, with the stiffness asked to go from 0.3 to
    // 0.2 and the start ramp four steps before its end.
    s->positionY = 0;
    s->scalePercent = 0;
    s->_focusVY = s->_focusVScale = 0;
    s->_focusVAC = s->_focusVACScale = 0;
    s->_focusRealAC = s->_focusRealACScale = 0.3;
    s->setFocusAC(0.2);
    s->_focusACStart = 0.98;
    s->_focusACSpeed = 0.005;
    s->_focusCam = 0;
    s->_focusY = 300;
    s->_focusZoom = 0.25;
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
        EXPECT_NEAR(s->positionY, step.positionY, 1e-9) << "frame " << step.frame;
        EXPECT_NEAR(s->scalePercent, step.scalePercent, 1e-12) << "frame " << step.frame;
    }
    EXPECT_EQ(s->_focusACStart, 1) << "the ramp ended at the fourth step";
}

TEST(Camera, AnimatedFocusToBlendsInHandsBackAndRestartsOnANewTarget) {
    World w;
    auto s = w.enterCamScene();
    w.frames(2);
    s->focusTo(0, 1, s->zoomFactor);
    EXPECT_TRUE(s->camAtValid);
    EXPECT_EQ(s->_focusCamY, s->_focusYMax);
    EXPECT_EQ(s->_focusAC, 8);
    EXPECT_DOUBLE_EQ(s->_focusACScale, 10 * s->stageAspectRatio);
    w.frames(30);
    EXPECT_NEAR(s->_focusCam, 0.5, 0.02) << "a 1 s linear blend";

    // The same live target again changes nothing, not even a stiffness the level set since.
    s->setFocusAC(3);
    s->focusTo(0, 1, s->zoomFactor);
    EXPECT_EQ(s->_focusAC, 3);

    // A new target restarts the blend from the current weight, with fresh stiffness and no velocity.
    const double weight = s->_focusCam;
    s->focusTo(0, -1, 0);
    EXPECT_EQ(s->_focusAC, 8);
    EXPECT_EQ(s->_focusVY, 0);
    EXPECT_EQ(s->_focusVScale, 0);
    EXPECT_EQ(s->_focusCamY, s->_focusYMin);
    w.frames(30);
    EXPECT_NEAR(s->_focusCam, weight + (1 - weight) * 0.5, 0.02);
    w.frames(33);
    EXPECT_FALSE(s->camAtValid) << "the blend completed";
    EXPECT_EQ(s->camAtZoom, -1);
    EXPECT_NEAR(s->_focusY, s->_focusYMin, 1e-9) << "at full weight the focus is the scripted target";
    w.frames(31);
    EXPECT_EQ(s->_focusCam, 0) << "handed back over 0.5 s";
    EXPECT_EQ(s->_focusUser, 1);
    EXPECT_NEAR(s->_focusY, s->_focusYMin, 1e-9) << "the focus stays where the script put it";
    EXPECT_LT(s->positionY, 0);
}

TEST(Camera, ATargetBeyondTheEdgeStopsAtTheEdgeButGetsThereSooner) {
    auto framesToEdge = [](double atY) {
        World w;
        auto s = w.enterCamScene();
        w.frames(2);
        s->focusTo(0, atY, 0);
        int n = 0;
        while (s->_focusY < s->_focusYMax - 0.5 && n < 200) {
            w.frame();
            ++n;
        }
        EXPECT_LE(s->_focusY, s->_focusYMax) << "clamped at the edge";
        return n;
    };
    EXPECT_LT(framesToEdge(2), framesToEdge(1));
}

TEST(Camera, ANarrowStageKeepsTheVerticalPositionAndTheZoomTarget) {
    World w;
    auto s = w.enterCamScene(1024, 768);
    ASSERT_FALSE(s->bIsWide);
    s->_focusZoom = s->zoomFactor / 2;
    const double zoom = s->_focusZoom;
    w.frames(2);
    s->focusTo(0, 1, 0);
    EXPECT_EQ(s->_focusCamY, 0);
    EXPECT_EQ(s->_focusCamZoom, zoom);
    w.frames(120);
    EXPECT_EQ(s->positionY, 0);
    w.wheel(-3);
    EXPECT_EQ(s->_focusZoom, zoom) << "the wheel does nothing";
}

TEST(Camera, GentleMoveAndZoomSwitchDuringACameraDrag) {
    World w;
    auto s = w.enterCamScene();
    s->setZoomEnabled(false);
    s->bWasMoving = true;
    s->weekFocusTo(0, 1, 0.1, 4);
    EXPECT_FALSE(s->camAtValid);
    EXPECT_FALSE(s->zoomEnabled()) << "not even the zoom switch";
    EXPECT_EQ(s->_focusAC, 0.3);

    s->focusTo(0, 1, 0.1, true, true);
    EXPECT_TRUE(s->zoomEnabled()) << "only user zoom comes back";
    EXPECT_FALSE(s->camAtValid);
    EXPECT_FALSE(s->bWasMoving) << "switching zoom on clears the gesture";

    s->setZoomEnabled(false);
    s->weekFocusTo(0, 1, 0.1, 4);
    EXPECT_TRUE(s->camAtValid);
    EXPECT_TRUE(s->zoomEnabled());
    EXPECT_EQ(s->_focusAC, 4);
    EXPECT_EQ(s->_focusACScale, 4);
}

TEST(Camera, ZoomTargetLimits) {
    World w;
    auto s = w.enterCamScene();
    const double top = s->zoomFactor;
    struct Case {
        double start, step, expected;
    };
    for (const Case& c : {Case{top, 0.05, top}, Case{0.03, -0.05, 0}, Case{0.1, 0.05, 0.15}}) {
        s->_focusZoom = c.start;
        s->updateFocusZoom(c.step);
        EXPECT_DOUBLE_EQ(s->_focusZoom, c.expected) << c.start << " + " << c.step;
    }
    // A target stored straight (the page-up key) is followed as it is; the next change clamps it.
    s->_focusACStart = 1;
    s->_focusZoom = 0.4;
    for (int i = 0; i < 600; ++i)
        s->updateFocus(0);
    EXPECT_NEAR(s->scalePercent, 0.4, 1e-3);
    s->updateFocusZoom(0);
    EXPECT_EQ(s->_focusZoom, top);
}

TEST(Camera, WheelStartsAHandOverEndAndARampOnlyAtTheFirstZoomInOfARun) {
    World w;
    auto s = w.enterCamScene();
    w.frames(2);
    s->_focusZoom = 0;
    auto wheelIn = [&] {
        s->_focusACStart = 1;
        w.wheel(3);
        return s->_focusACStart == 0.1; // the ramp started again
    };
    EXPECT_TRUE(wheelIn());
    EXPECT_DOUBLE_EQ(s->_focusZoom, 0.1) << "three steps zoom in by 0.1";
    EXPECT_EQ(s->_focusAC, 0.1);
    EXPECT_DOUBLE_EQ(s->_focusACScale, 0.2 * s->stageAspectRatio);
    w.frames(6);
    EXPECT_FALSE(wheelIn()) << "100 ms later";
    w.frames(6);
    EXPECT_FALSE(wheelIn());
    EXPECT_EQ(s->_focusZoom, s->zoomFactor) << "capped";
    w.frames(31);
    s->_focusZoom = 0.1;
    EXPECT_TRUE(wheelIn()) << "after more than 500 ms";

    w.wheel(-3);
    EXPECT_EQ(s->_focusZoom, 0) << "zooming out is twice as fast";
    EXPECT_EQ(s->_focusAC, 0.3);
    EXPECT_EQ(s->_focusACScale, 0.3);
    EXPECT_TRUE(wheelIn()) << "a zoom-out makes the next zoom-in a first one";

    // A zoom-in during a hand-back takes the camera from the script.
    s->focusTo(0, 1, 0);
    w.frames(62);
    ASSERT_GT(s->_focusCam, 0);
    ASSERT_TRUE(camEnablerOnClock(*s));
    s->_focusZoom = 0;
    EXPECT_TRUE(wheelIn());
    EXPECT_EQ(s->_focusCam, 0);
    EXPECT_FALSE(camEnablerOnClock(*s));
}

TEST(Camera, DisableZoomImmediateFreezesABlendAndSwitchingBackDoesNotResumeIt) {
    World w;
    auto s = w.enterCamScene();
    w.frames(2);
    s->focusTo(0, 1, s->zoomFactor);
    w.frames(20);
    ASSERT_GT(s->_focusCam, 0.2);
    s->disableZoomImmediate();
    const double y = s->_focusY, zoom = s->_focusZoom;
    w.frames(60);
    EXPECT_EQ(s->_focusCam, 0);
    EXPECT_EQ(s->_focusY, y);
    EXPECT_EQ(s->_focusZoom, zoom);
    EXPECT_FALSE(s->camAtValid);
    EXPECT_EQ(s->_focusUser, 0);

    s->setZoomEnabled(true);
    w.frames(30);
    EXPECT_EQ(s->_focusCam, 0) << "the player's interruption is not undone";
    EXPECT_EQ(s->_focusY, y);
    EXPECT_EQ(s->_focusUser, 1);
}

TEST(Camera, ARunningBlendGoesOnThroughTheZoomSwitchAndAStoppedOneStaysStopped) {
    World w;
    auto s = w.enterCamScene();
    w.frames(2);
    s->focusTo(0, 1, 0);
    w.frames(10);
    s->setZoomEnabled(false);
    const double weight = s->_focusCam;
    w.frames(10);
    EXPECT_GT(s->_focusCam, weight) << "the blend goes on";
    w.frames(45);
    EXPECT_FALSE(s->camAtValid);
    EXPECT_EQ(s->_focusUser, 0) << "handed back with user zoom off: the user weight stays";
    w.frames(31);
    EXPECT_EQ(s->_focusCam, 0);

    s->setZoomEnabled(true);
    s->focusTo(0, -1, 0);
    w.frames(10);
    s->stopCamera();
    EXPECT_EQ(s->_focusCam, 0);
    s->setZoomEnabled(false);
    s->setZoomEnabled(true);
    w.frames(30);
    EXPECT_EQ(s->_focusCam, 0);
    EXPECT_FALSE(camEnablerOnClock(*s));
}

TEST(Camera, ResizeJumpsToALiveScriptedTargetOrCentresTheCamera) {
    World w;
    auto s = w.enterCamScene();
    w.frames(2);
    s->focusTo(0, 1, s->zoomFactor);
    w.frames(10);
    const double zoom = s->zoomFactor;
    w.framework->stage().setStageSize(1600, 720);
    s->onResize();
    EXPECT_DOUBLE_EQ(s->minScale, 0.6);
    EXPECT_DOUBLE_EQ(s->zoomFactor, (1600.0 / 1700 - 0.6) / 0.6);
    EXPECT_EQ(s->positionY, 720) << "the move's end, at once";
    EXPECT_EQ(s->scalePercent, zoom);
    EXPECT_EQ(s->_focusCam, 0);
    EXPECT_FALSE(s->camAtValid);
    w.frames(30);
    EXPECT_EQ(s->_focusCam, 0) << "the blend does not come back";
    EXPECT_EQ(w.countLog("scene onResize - stageWidth: 1280 stageHeight: 720 720"), 1u);

    // Without a scripted move the camera is centred; the gesture state is cleared.
    s->positionY = s->_focusY = 300;
    s->bWasMoving = s->bWasFirstMove = s->bZoomingGesture = true;
    s->onResize();
    EXPECT_EQ(s->positionY, 0);
    EXPECT_EQ(s->_focusCamY, 0);
    EXPECT_FALSE(s->bWasMoving || s->bWasFirstMove || s->bZoomingGesture);
    EXPECT_DOUBLE_EQ(Scene::sKrytkaTop->height(), (720 - 1200 * 0.6) / 0.6);
    EXPECT_DOUBLE_EQ(Scene::sKrytkaLeft->width(), (1280 - 1700 * 0.6) / 2)
        << "the device's full-screen width less the picture";
}
