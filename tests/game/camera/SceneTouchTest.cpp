// Touch routing of the scene: tap or camera drag, the release, pinch limits, touches beside the
// scene, the finger count across a dispose, and dragging an object onto a hot spot.
#include "CameraWorld.h"

#include "core/FrameClock.h"
#include "platform/animation/Juggler.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

using namespace pellimor;
using cameratest::CamScene;
using cameratest::World;

// The finger moves 6 units first, and that point becomes the reference. Ending 15 units further on
// stays a tap although it is 21 from the press; 16 makes a drag.
TEST(SceneTouch, FifteenUnitsFromTheFirstMovedSampleIsATapAndSixteenADrag) {
    for (const double distance : {15.0, 16.0}) {
        SCOPED_TRACE(distance);
        World w;
        auto s = w.enterCamScene();
        auto& cam = cameraOf(*s);
        w.frames(2);
        const platform::Point p = w.stageCentreOf("Lock");
        w.press(1, p.x, p.y);
        w.frame();
        EXPECT_EQ(Scene::numTouches(), 1);
        w.move(1, p.x, p.y + 6); // the first moved sample is the reference, not the press
        w.frame();
        EXPECT_TRUE(s->bWasFirstMove);
        const double focusBefore = cam._focusY;
        w.move(1, p.x, p.y + 6 + distance);
        w.frame();
        const bool drag = distance > 15;
        EXPECT_EQ(s->bWasMoving, drag);
        if (drag) {
            EXPECT_DOUBLE_EQ(cam._focusY, focusBefore + 2.5 * distance) << "the pan follows the finger";
            EXPECT_EQ(cam._focusAC, 0.2);
        }
        const double focus = cam._focusY, position = cam.positionY;
        w.lift(1, p.x, p.y + 6 + distance);
        w.frame();
        // The hot spot handler still sees bWasMoving set when the finger lifts; clearing it
        // earlier would let a drag count as a tap.
        EXPECT_EQ(s->taps, drag ? std::vector<std::string>{} : std::vector<std::string>{"Lock"});
        EXPECT_FALSE(s->bWasMoving);
        EXPECT_FALSE(s->bWasFirstMove);
        EXPECT_EQ(Scene::numTouches(), 0);
        if (drag) {
            // The target moved 2.5 x 16 = 40 units. If the picture had reached 4 by the lift, the
            // release would set the target to 4 + 36 x 0.5 = 22.
            EXPECT_DOUBLE_EQ(cam._focusY, position + (focus - position) * 0.5) << "settles halfway";
        }
    }
}

TEST(SceneTouch, NoReferenceIsRecordedWhileUserZoomIsOff) {
    World w;
    auto s = w.enterCamScene();
    w.frames(2);
    s->disableZoomImmediate();
    w.press(1, 600, 300);
    w.frame();
    w.move(1, 600, 340);
    w.frame();
    EXPECT_FALSE(s->bWasFirstMove);
    EXPECT_FALSE(s->bWasMoving);
    w.lift(1, 600, 340);
    w.frame();
    EXPECT_EQ(Scene::numTouches(), 0);
}

TEST(SceneTouch, PinchZoomsWithinItsLimitsAndReversesAtOnce) {
    World w;
    auto s = w.enterCamScene();
    auto& cam = cameraOf(*s);
    w.frames(2);
    ASSERT_EQ(cam._focusZoom, 0);
    // Both fingers move before one frame, so the scene sees them together, at a distance of 2 x
    // halfWidth.
    auto pinch = [&](double halfWidth) {
        w.move(1, 640 - halfWidth, 360);
        w.move(2, 640 + halfWidth, 360);
        w.frame();
    };
    w.press(1, 540, 360);
    w.press(2, 740, 360);
    w.frame();
    EXPECT_EQ(Scene::numTouches(), 2);
    pinch(100); // the zoom starts at 200 units
    EXPECT_TRUE(s->bZoomingGesture);
    pinch(110); // 20 units apart more
    // Each unit of distance is worth 0.008, and 20 x 0.008 = 0.16.
    EXPECT_NEAR(cam._focusZoom, 0.16, 1e-12);
    pinch(200); // 180 more would be 1.44: capped
    EXPECT_EQ(cam._focusZoom, cam.zoomFactor);
    pinch(195); // 10 back lowers it at once
    // The change is taken from the previous sample and the excess over the cap is not stored, so
    // 10 x 0.008 = 0.08 comes off straight away. The same holds at 0 below, after 350 units that
    // ask for -2.8.
    EXPECT_NEAR(cam._focusZoom, cam.zoomFactor - 0.08, 1e-12);
    pinch(20); // far below 0
    EXPECT_EQ(cam._focusZoom, 0);
    pinch(25);
    EXPECT_NEAR(cam._focusZoom, 0.08, 1e-12) << "and back up at once";

    // One finger moving alone ends the zoom; the next two-finger event starts afresh.
    w.move(1, 620, 360);
    w.frame();
    EXPECT_FALSE(s->bZoomingGesture);
    // This sample, 80 units apart, just sets the new start, so the zoom keeps its 0.08 instead of
    // growing by the 30 units gained.
    pinch(40);
    EXPECT_TRUE(s->bZoomingGesture);
    EXPECT_NEAR(cam._focusZoom, 0.08, 1e-12);

    w.lift(1, 600, 360);
    w.lift(2, 680, 360);
    w.frame();
    EXPECT_EQ(Scene::numTouches(), 0);
    EXPECT_FALSE(s->bZoomingGesture);
}

TEST(SceneTouch, ADragOnANarrowStageMovesTheTargetButNotThePicture) {
    World w;
    auto s = w.enterCamScene(1024, 768);
    auto& cam = cameraOf(*s);
    w.frames(2);
    w.press(1, 500, 300);
    w.frame();
    // The first 20 units set the reference; the other 80 are dragged. The target takes them, while
    // a narrow stage keeps the picture at 0.
    for (int i = 1; i <= 5; ++i) {
        w.move(1, 500, 300 + 20 * i);
        w.frame();
    }
    EXPECT_TRUE(s->bWasMoving);
    EXPECT_GT(cam._focusY, 0);
    EXPECT_EQ(cam.positionY, 0);
    w.lift(1, 500, 400);
    w.frame();
}

TEST(SceneTouch, TouchesOnTheMenuOrTheFadeQuadChangeNothing) {
    World w;
    auto s = w.enterCamScene();
    auto& cam = cameraOf(*s);
    w.frames(2);
    auto button = std::make_shared<platform::Quad>(200, 100);
    w.menu->addChild(button);
    // On the button, the gesture starts inside and ends at y 140, below its height of 100: a touch
    // stays with what it began on, so even there the scene does not count it. Steps of 30 are well
    // above the 15 of a tap.
    auto gesture = [&](double x, double y) {
        w.press(1, x, y);
        w.frame();
        for (int i = 1; i <= 4; ++i) {
            w.move(1, x, y + 30 * i);
            w.frame();
            EXPECT_EQ(Scene::numTouches(), 0);
        }
        w.lift(1, x, y + 120);
        w.frame();
    };
    gesture(50, 20);
    EXPECT_FALSE(s->bWasFirstMove || s->bWasMoving);
    EXPECT_EQ(cam._focusY, 0);

    w.global().zatmeni(true, 5);
    ASSERT_TRUE(w.quadInRoot());
    const platform::Point lock = w.stageCentreOf("Lock");
    // The fade quad lies over the hot spot and takes the touch, so not even a tap gets through.
    gesture(lock.x, lock.y);
    EXPECT_FALSE(s->bWasFirstMove || s->bWasMoving);
    EXPECT_EQ(cam._focusY, 0);
    EXPECT_TRUE(s->taps.empty());
    EXPECT_EQ(Scene::numTouches(), 0);
}

TEST(SceneTouch, DisposingTheSceneMidTouchBringsTheFingerCountToZero) {
    World w;
    auto s = w.enterCamScene();
    w.frames(2);
    const platform::Point key = w.stageCentreOf("Key");
    w.press(1, key.x, key.y); // starts dragging the key
    w.press(2, 900, 500);
    w.frame();
    ASSERT_EQ(Scene::numTouches(), 2);
    // A second owner keeps the holder alive after the scene lets go of it, so its parent can still
    // be checked.
    std::shared_ptr<platform::DisplayObjectContainer> holder = s->draggingObject;
    ASSERT_TRUE(holder);
    // Fingers 1 and 2 are still down and no lift follows for them, so dispose itself has to clear
    // the count, which the next scene shares.
    s->dispose();
    EXPECT_EQ(Scene::numTouches(), 0);
    EXPECT_EQ(holder->parent(), nullptr);
    EXPECT_FALSE(s->draggingObject);

    // The next scene starts counting from zero.
    auto next = w.enterCamScene();
    w.press(3, 600, 300);
    w.frame();
    EXPECT_EQ(Scene::numTouches(), 1);
    w.lift(3, 600, 300);
    w.frame();
    EXPECT_EQ(Scene::numTouches(), 0);
}

TEST(SceneTouch, ADraggedObjectFollowsTheFingerAndDropsOnAHotSpot) {
    World w;
    auto s = w.enterCamScene();
    auto& cam = cameraOf(*s);
    w.frames(2);
    const platform::Point key = w.stageCentreOf("Key");
    w.press(1, key.x, key.y);
    w.frame();
    std::shared_ptr<platform::DisplayObjectContainer> holder = s->draggingObject;
    ASSERT_TRUE(holder);
    EXPECT_EQ(s->getChildIndex(holder.get()), s->numChildren() - 1) << "above the covers and corners";
    EXPECT_FALSE(s->zoomEnabled()) << "the camera no longer follows the fingers";
    platform::Point at;
    holder->localToGlobal(platform::Point{0, 0}, at);
    EXPECT_NEAR(at.x, key.x, 1e-9);
    EXPECT_NEAR(at.y, key.y, 1e-9);

    w.frames(31);
    platform::DisplayObject* item = holder->childAt(0);
    ASSERT_NE(item, nullptr);
    EXPECT_DOUBLE_EQ(item->scaleX(), 1.5);
    EXPECT_DOUBLE_EQ(item->y(), -75 * Global::scaleByDPI() * 1.5) << "lifted above the finger";

    // Drop where the lifted object lies over the lock.
    const platform::Point lock = w.stageCentreOf("Lock");
    // item->y() is negative, so the finger has to stop below the lock's centre by the lift; the
    // level adds the same offset when it looks for the hot spot under the drop.
    const platform::Point finger{lock.x, lock.y - item->y()};
    // With user zoom on, moves of this size would pan the camera, so an unchanged target shows
    // that the drag belongs to the object alone.
    const double focus = cam._focusY;
    for (int i = 1; i <= 4; ++i) {
        const platform::Point p{key.x + (finger.x - key.x) * i / 4, key.y + (finger.y - key.y) * i / 4};
        w.move(1, p.x, p.y);
        w.frame();
        holder->localToGlobal(platform::Point{0, 0}, at);
        EXPECT_NEAR(at.x, p.x, 1e-9);
        EXPECT_NEAR(at.y, p.y, 1e-9);
    }
    EXPECT_EQ(cam._focusY, focus) << "fingers move only the object";
    w.lift(1, finger.x, finger.y);
    w.frame();
    EXPECT_EQ(s->drops, (std::vector<std::string>{"Lock"}));
    EXPECT_FALSE(s->draggingObject);
    EXPECT_EQ(holder->parent(), nullptr);
    EXPECT_TRUE(s->zoomEnabled()) << "removeDraggingObject gives the camera back";
    EXPECT_EQ(cam._focusUser, 1);
}

// Giving user zoom back does not depend on a holder: with nothing dragged, the call logs a trace
// and still switches it on.
TEST(SceneTouch, RemoveDraggingObjectSwitchesUserZoomOnEvenWithoutAHolder) {
    World w;
    auto s = w.enterCamScene();
    auto& cam = cameraOf(*s);
    s->setZoomEnabled(false);
    s->removeDraggingObject();
    EXPECT_TRUE(s->zoomEnabled());
    EXPECT_EQ(cam._focusUser, 1);
    EXPECT_EQ(w.countTrace("removeDraggingObject: null"), 1u);
}

TEST(SceneTouch, ASceneGoneWithoutItsDisposeLeavesNoListenerThatReachesIt) {
    World w;
    {
        auto s = w.enterCamScene();
        // World, Global, the display tree and s each keep a reference. The first three are dropped
        // by hand and s goes at the end of the block, with no dispose having run.
        w.cam.reset();
        Global::currentScene.reset();
        s->removeFromParent(false);
    }
    // Gives the touches something to hit on the root now that the scene is gone; a listener left
    // behind would be called by them or by the wheel.
    auto pad = std::make_shared<platform::Quad>(1280, 720);
    w.root->addChild(pad);
    w.press(1, 600, 300);
    w.frame();
    w.wheel(3);
    w.move(1, 600, 360);
    w.frame();
    w.lift(1, 600, 360);
    w.frame();
    EXPECT_EQ(Scene::numTouches(), 0) << "nobody counted the touch on the root";
}

TEST(SceneTouch, ACameraDragStopsABlendAndLastsUntilTheLastFingerLifts) {
    World w;
    auto s = w.enterCamScene();
    auto& cam = cameraOf(*s);
    w.frames(2);
    s->focusTo(0, 1, cam.zoomFactor);
    w.frames(10);
    ASSERT_GT(cam._focusCam, 0);
    w.press(1, 600, 300);
    w.frame();
    w.move(1, 600, 302);
    w.frame();
    w.move(1, 600, 330);
    w.frame();
    ASSERT_TRUE(s->bWasMoving);
    EXPECT_EQ(cam._focusCam, 0) << "the scripted move ends at once";
    EXPECT_FALSE(cam.camAtValid);
    EXPECT_EQ(cam._focusUser, 1);
    EXPECT_EQ(cam._focusAC, 0.2);
    EXPECT_EQ(cam._focusACScale, 0.2);
    w.frames(30);
    EXPECT_EQ(cam._focusCam, 0) << "the blend does not come back";

    // A second finger keeps the drag going when the first lifts; only the last one releases it.
    w.press(2, 900, 300);
    w.frame();
    w.lift(1, 600, 330);
    w.frame();
    EXPECT_TRUE(s->bWasMoving);
    w.lift(2, 900, 300);
    w.frame();
    EXPECT_FALSE(s->bWasMoving);
    EXPECT_EQ(Scene::numTouches(), 0);
}

TEST(SceneTouch, AResizeMidDragStartsTheGestureOver) {
    World w;
    auto s = w.enterCamScene();
    w.frames(2);
    w.press(1, 600, 300);
    w.frame();
    w.move(1, 600, 302);
    w.frame();
    w.move(1, 600, 330);
    w.frame();
    ASSERT_TRUE(s->bWasMoving);
    // The finger stays down through the resize, so its next move arrives in a scene whose gesture
    // state is cleared.
    s->onResize();
    EXPECT_FALSE(s->bWasMoving);
    EXPECT_FALSE(s->bWasFirstMove);
    // The next moved sample is the new reference: 15 units from it is still no drag.
    w.move(1, 600, 340);
    w.frame();
    EXPECT_TRUE(s->bWasFirstMove);
    // 15 units from the new reference at 340. Measured from the old one at 302 it would be 53, and
    // a drag.
    w.move(1, 600, 355);
    w.frame();
    EXPECT_FALSE(s->bWasMoving);
    w.lift(1, 600, 355);
    w.frame();
    EXPECT_EQ(Scene::numTouches(), 0);
}
