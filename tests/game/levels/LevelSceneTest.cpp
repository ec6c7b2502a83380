// What the level classes share: the placement of the layers for the camera in its three variants,
// the background hot spot under the picture, the full touch form's sorting, and timers that end
// with their level.
#include "game/levels/LevelWorld.h"

#include "display/ISensor.h"
#include "platform/display/Touch.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using leveltest::World;

// A level whose picture is a plain sprite with three hot spots: "BG" under it, "A" and "B" on it.
// It records what the full touch form hands it.
class ProbeLevel : public pellimor::LevelScene {
public:
    // The base is told stars-and-covers here, but the placement in these tests follows the
    // `variant` field, which `updateParalax()` passes on at each call and a test may change at any
    // time.
    ProbeLevel() : LevelScene("Probe", Paralax::LayerStarsAndCovers, TouchForm::Full) {}

    // The base comes first, then the layer is filled and hung into the scene. The pivot (850, 600)
    // is the middle of the 1700 x 1200 picture, so scaling grows it evenly to all sides.
    void onInit() override {
        LevelScene::onInit();
        layer = std::make_shared<platform::Sprite>();
        layer->addChild(std::make_shared<platform::Sprite>()); // the picture's art
        layer->setPivotX(850);
        layer->setPivotY(600);
        layer->setTouchable(true);
        addChild(layer);
        // "BG" first, so that a drop test finds the hot spots above it.
        addBGSensorBelow(*layer);
        addQuadSensor(*layer, "A", 100, 100, 300, 300);
        addQuadSensor(*layer, "B", 1000, 100, 300, 300);
        AnimSkretLayer = layer;
        // The covers are made before the first placement, so `updateParalax(0)` can set them
        // together with the layer. No stars exist yet at this point: a test that wants them calls
        // `addStars()` itself and places the layers again.
        addBoky();
        updateParalax(0);
    }
    void dispose() override {
        removeAndDispose(layer);
        LevelScene::dispose();
    }
    void updateParalax(double passedTime) override { updateParalaxOf(layer.get(), variant, passedTime); }
    void onTouchSensor(platform::TouchEvent& e) override { onTouchSensorFull(e); }

    using LevelScene::addStars;
    using LevelScene::cancelLevelTimeout;
    using LevelScene::dropTarget;
    using LevelScene::levelTween;
    using LevelScene::mCanDetectWalkChange;
    using LevelScene::mEndedNeedsEnabled;
    using LevelScene::mOnPressedX;
    using LevelScene::mOnPressedY;
    using LevelScene::Paralax;
    using LevelScene::runningLevelTweens;
    using LevelScene::setLevelTimeout;
    using LevelScene::stopLevelTween;
    // Gives the holder that follows the finger, not the picture handed to `onDragItemObject()`. It
    // is empty while nothing is dragged.
    const std::shared_ptr<platform::DisplayObjectContainer>& draggingObjectForTests() const {
        return draggingObject;
    }

    // The picture's layer. "BG" goes below the art that was added before it, so child 0 is "BG"
    // and child 1 the art, which the tween tests rely on.
    std::shared_ptr<platform::Sprite> layer;
    Paralax variant = Paralax::LayerStarsAndCovers;
    // One line per callback in the order they arrive, as "began A 1": the callback, the hot spot
    // that took the touch and, for touch callbacks, the touch id. Tests clear it between steps to
    // look at one step alone.
    std::vector<std::string> calls;
    bool endHandling = false;

protected:
    // Unlike the other touch callbacks this one does not call the base, so a press leaves nothing
    // but its record.
    void onTouchBegan(platform::Touch& t, pellimor::ISensor& s) override {
        calls.push_back("began " + s.name() + " " + std::to_string(t.id()));
    }
    // The base still runs for its effects, but its result is dropped: the answer comes from
    // `endHandling`, which is true for "go on" as long as that field is false. The tap and drop
    // records in the tests come after this one.
    bool onTouchEnded(platform::Touch& t, pellimor::ISensor& s) override {
        calls.push_back("ended " + s.name() + " " + std::to_string(t.id()));
        LevelScene::onTouchEnded(t, s);
        return !endHandling;
    }
    void onTouchMoved(platform::Touch& t, pellimor::ISensor& s) override {
        calls.push_back("moved " + s.name() + " " + std::to_string(t.id()));
        LevelScene::onTouchMoved(t, s);
    }
    void onSensorTap(pellimor::ISensor& s) override { calls.push_back("tap " + s.name()); }
    // The target is looked up and recorded before the base handler runs, so the record shows what
    // lay under the finger before the base acts on the drop. `Bare` takes the finger's own point,
    // with no correction for a lifted picture.
    void onDragDropped(platform::Touch& t, pellimor::ISensor& s) override {
        const std::shared_ptr<pellimor::ISensor> target = dropTarget(t, DropRule::Bare);
        calls.push_back("drop on " + (target ? target->name() : std::string("nothing")) + " from " + s.name());
        LevelScene::onDragDropped(t, s);
    }
};

class LevelSceneTest : public ::testing::Test {
protected:
    // The shared pack is loaded before any scene is made, and the level is the current scene and a
    // child of the root before `onInit()` runs. Tests start after the fade-in, with the level
    // ready for touches.
    void SetUp() override {
        w.loadShared();
        // What the root does with a new level's scene.
        level = std::make_shared<ProbeLevel>();
        pellimor::Global::currentScene = level;
        w.root->addChildAt(level, 0);
        level->onInit();
        w.runFor(1.6); // the base's fade-in
    }
    // The result is in stage coordinates, as the touch queue takes them. The name must be
    // registered, since the sensor pointer is dereferenced unchecked.
    platform::Point centre(const std::string& name) { return w.centreOf(*w.sensor(name)); }

    World w;
    // This reference keeps the level's memory alive after `unloadScene()`, so a test can still ask
    // a disposed level about its state.
    std::shared_ptr<ProbeLevel> level;
};

TEST_F(LevelSceneTest, TheLayerFollowsZoomAndPositionWithinTheScaledPicturesOverflow) {
    level->addStars(1000, 500, 0, 0, 0);
    ASSERT_TRUE(level->_layerHvezdy);
    // The stage is 1280 x 720: the picture fits at 0.6 and overflows by -260 x 0 units.
    ASSERT_DOUBLE_EQ(level->scaleX(), 0.6);
    // At 0.6 the 1700 x 1200 picture covers 1020 x 720, which gives the overflow of 1020 - 1280 =
    // -260 across and 0 down. The zoom of 0.2 then adds to the layer's own scale, making it 1.2.
    cameraOf(*level).positionX = 100;
    cameraOf(*level).positionY = -50;
    cameraOf(*level).scalePercent = 0.2;
    level->updateParalax(0);

    // The camera's position as a share of half the stage, halved again: 0.5 * 100 / 640 = 0.078125
    // and 0.5 * -50 / 360 = about -0.0694. With the zoom, x becomes (170 - 260) * 0.078125 =
    // -7.03125 and y 120 * -0.0694 = about -8.33.
    const double kx = 0.5 * 100 / 640, ky = 0.5 * -50 / 360;
    EXPECT_DOUBLE_EQ(level->layer->scaleX(), 1.2);
    EXPECT_DOUBLE_EQ(level->layer->scaleY(), 1.2);
    EXPECT_NEAR(level->layer->x(), (850 * 1.2 - 850 - 260) * kx, 1e-9);
    EXPECT_NEAR(level->layer->y(), (600 * 1.2 - 600 + 0) * ky, 1e-9);
    // The covers take the layer's place and scale; the stars follow the camera by their own rule.
    const auto& covers = pellimor::Scene::_layerBoky;
    EXPECT_DOUBLE_EQ(covers->x(), level->layer->x());
    EXPECT_DOUBLE_EQ(covers->y(), level->layer->y());
    EXPECT_DOUBLE_EQ(covers->scaleX(), 1.2);
    const auto& stars = level->_layerHvezdy;
    // The stars take a twentieth of the zoom and of the overflow, so they seem far away: 0.2 *
    // 0.05 adds 0.01 to their scale. Their shift across is (8.5 - 13) * 0.078125 = about -0.35,
    // against -7.03 for the layer, added to their centre scaled by the same factor.
    const double starScale = stars->baseScale + 0.2 * 0.05;
    EXPECT_NEAR(stars->scaleX(), starScale, 1e-12);
    EXPECT_NEAR(stars->x(), 1000 * starScale + (850 * 1.01 - 850 + 0.05 * -260) * kx, 1e-9);
    EXPECT_NEAR(stars->y(), 500 * starScale + (600 * 1.01 - 600) * ky, 1e-9);
}

TEST_F(LevelSceneTest, TheVariantsLeaveCoversAndStarsAloneWhereTheyDoNotUseThem) {
    level->addStars(1000, 500, 0, 0, 0);
    const auto& covers = pellimor::Scene::_layerBoky;
    const auto& stars = level->_layerHvezdy;
    // The zoom is needed for this test to show anything. The picture has no vertical overflow, so
    // at zoom 0 the layer's y would be 0 for every camera position. At 0.1 and position 80 it is
    // 60 * 0.5 * 80 / 360 = about 6.67.
    cameraOf(*level).scalePercent = 0.1;
    cameraOf(*level).positionY = 80;
    level->updateParalax(0);
    const double starsY = stars->y(), coversY = covers->y();
    cameraOf(*level).positionY = -80;

    // The camera has gone from 80 to -80, so whatever is still placed changes sign, here from
    // about 6.67 to -6.67. The stars must keep the y of the first placement.
    level->variant = ProbeLevel::Paralax::LayerAndCovers;
    level->updateParalax(0);
    EXPECT_DOUBLE_EQ(covers->y(), level->layer->y());
    EXPECT_NE(covers->y(), coversY);
    EXPECT_DOUBLE_EQ(stars->y(), starsY);

    level->variant = ProbeLevel::Paralax::Layer;
    cameraOf(*level).positionY = 40;
    // The covers still share the layer's y from the last placement, so this one value serves both
    // checks: the layer must leave it and the covers must stay on it.
    const double before = covers->y();
    level->updateParalax(0);
    EXPECT_NE(level->layer->y(), before);
    EXPECT_DOUBLE_EQ(covers->y(), before);
    EXPECT_DOUBLE_EQ(stars->y(), starsY);
}

TEST_F(LevelSceneTest, TheBackgroundLiesUnderThePicture) {
    const auto bg = w.sensor("BG");
    ASSERT_TRUE(bg);
    // Index 0 although the art was added first: the background is slipped in beneath it, and hot
    // spots added later lie above both.
    EXPECT_EQ(level->layer->getChildIndex(&bg->displayObject()), 0);
    EXPECT_EQ(bg->cursor(), "auto");
    EXPECT_DOUBLE_EQ(bg->width(), 1700);
    EXPECT_DOUBLE_EQ(bg->height(), 1200);
    // A tap on the picture beside the hot spots reaches "BG".
    w.tap(640, 600);
    EXPECT_EQ(level->calls, (std::vector<std::string>{"began BG 1", "ended BG 1", "tap BG"}));
}

TEST_F(LevelSceneTest, TheFullFormHandsEachTouchOnceFromTheLastToTheFirst) {
    const platform::Point a = centre("A"), b = centre("B");
    auto& touches = w.framework->touchProcessor();
    // Both touches are queued before one frame, so they reach the level together in a single event
    // rather than one after the other.
    touches.enqueue(1, platform::TouchPhase::Began, a.x, a.y);
    touches.enqueue(2, platform::TouchPhase::Began, b.x, b.y);
    w.frame();
    // Each hot spot hears the event once and takes only its own touch.
    std::vector<std::string> began = level->calls;
    // Sorted, so the comparison does not depend on which of the two hot spots hears the event
    // first.
    std::sort(began.begin(), began.end());
    EXPECT_EQ(began, (std::vector<std::string>{"began A 1", "began B 2"}));

    level->calls.clear();
    // Two units of movement are still no pan: the release of this touch below gives "tap A". Touch
    // 2 ends in the same frame, so one event carries a move and a release, and each must go to its
    // own callback.
    touches.enqueue(1, platform::TouchPhase::Moved, a.x + 2, a.y);
    touches.enqueue(2, platform::TouchPhase::Ended, b.x, b.y);
    w.frame();
    std::vector<std::string> calls = level->calls;
    std::sort(calls.begin(), calls.end());
    EXPECT_EQ(calls, (std::vector<std::string>{"ended B 2", "moved A 1", "tap B"}));

    level->calls.clear();
    touches.enqueue(1, platform::TouchPhase::Ended, a.x + 2, a.y);
    w.frame();
    EXPECT_EQ(level->calls, (std::vector<std::string>{"ended A 1", "tap A"}));
}

TEST_F(LevelSceneTest, DisabledHotSpotsAndPannedTouchesGiveNoTap) {
    // Disabling takes the hot spot out of the hit test instead of swallowing the touch, so "BG"
    // gets the complete press, release and tap.
    w.global().disableSensor("A");
    // A disabled hot spot takes no touch: the one under it does.
    const platform::Point a = centre("A");
    w.tap(a.x, a.y);
    EXPECT_EQ(level->calls, (std::vector<std::string>{"began BG 1", "ended BG 1", "tap BG"}));

    // A drag of the camera over "B" ends without a tap.
    level->calls.clear();
    const platform::Point b = centre("B");
    auto& touches = w.framework->touchProcessor();
    touches.enqueue(1, platform::TouchPhase::Began, b.x, b.y);
    w.frame();
    // One step per frame, 20 to 80 units down, so the movement arrives as a real drag. The release
    // then comes at the last position and adds no movement of its own.
    for (int i = 1; i <= 4; ++i) {
        touches.enqueue(1, platform::TouchPhase::Moved, b.x, b.y + 20 * i);
        w.frame();
    }
    touches.enqueue(1, platform::TouchPhase::Ended, b.x, b.y + 80);
    w.frame();
    ASSERT_FALSE(level->calls.empty());
    // A pan withholds the tap but not the release: the hot spot that took the press still hears
    // its end, so a level can undo there what it began on the press.
    EXPECT_EQ(level->calls.back(), "ended B 1");
    EXPECT_EQ(std::count(level->calls.begin(), level->calls.end(), "tap B"), 0);
}

TEST_F(LevelSceneTest, ADragFollowsTheFingerAndEndsAtItsRelease) {
    const platform::Point a = centre("A");
    auto& touches = w.framework->touchProcessor();
    touches.enqueue(1, platform::TouchPhase::Began, a.x, a.y);
    w.frame();
    // The drag starts while the finger is already down on "A", as a level would do it from a touch
    // callback. From here on the moves of that touch carry the holder.
    level->onDragItemObject(std::make_shared<platform::Sprite>());
    ASSERT_TRUE(level->draggingObjectForTests());
    touches.enqueue(1, platform::TouchPhase::Moved, a.x + 50, a.y + 30);
    w.frame();
    platform::Point inScene;
    // The holder's position is in the scene's coordinates and the finger's in the stage's. The
    // scene is scaled by 0.6, so the two differ and the point must be converted before comparing.
    level->globalToLocal(platform::Point{a.x + 50, a.y + 30}, inScene);
    EXPECT_NEAR(level->draggingObjectForTests()->x(), inScene.x, 1e-9);
    EXPECT_NEAR(level->draggingObjectForTests()->y(), inScene.y, 1e-9);
    touches.enqueue(1, platform::TouchPhase::Ended, a.x + 50, a.y + 30);
    w.frame();
    EXPECT_FALSE(level->draggingObjectForTests());
    EXPECT_EQ(std::count(level->calls.begin(), level->calls.end(), "tap A"), 0) << "a drop is no tap";
    EXPECT_TRUE(level->zoomEnabled());
}

TEST_F(LevelSceneTest, ATimerRunsWhileTheLevelLivesAndNotAfterItIsDisposed) {
    int fired = 0;
    level->setLevelTimeout(100, [&] { ++fired; });
    // `stepFor()` counts milliseconds: 120 is just past the 100 of the timer.
    w.rt.stepFor(120);
    EXPECT_EQ(fired, 1);

    level->setLevelTimeout(100, [&] { ++fired; });
    std::weak_ptr<ProbeLevel> weak = level;
    w.global().unloadScene();
    // The fixture still holds the level, so it is disposed but not destroyed. The pending timer
    // must therefore end with the disposal and cannot count on the destructor.
    EXPECT_TRUE(level->isDisposed());
    w.rt.stepFor(120);
    EXPECT_EQ(fired, 1);

    // And when nothing holds the level any more.
    auto other = std::make_shared<ProbeLevel>();
    // This level was never put into the root nor initialised, and `reset()` drops its last
    // reference without a `dispose()` call from the test. The timer must neither fire nor keep the
    // level alive.
    other->setLevelTimeout(100, [&] { ++fired; });
    other.reset();
    w.rt.stepFor(120);
    EXPECT_EQ(fired, 1);
}

TEST_F(LevelSceneTest, ALevelTweenEndsWithItsLevelAndItsCompletionDoesNotRunAfterwards) {
    // The shared pointer keeps the art alive after the level has disposed of its layer, so the
    // checks after `unloadScene()` read a living object.
    auto art = std::static_pointer_cast<platform::DisplayObject>(level->layer->childAt(1)->sharedFromThis());
    ASSERT_FALSE(dynamic_cast<pellimor::ISensor*>(art.get())) << "the picture's art, not a hot spot";
    int done = 0;
    // Linear from 1 to 0 in one second, so about 0.5 after half of it. The bounds 0.3 and 0.7
    // leave room for where the frames fall.
    level->levelTween(art.get(), 1.0, platform::Transitions::LINEAR, [&] { ++done; }).animate("alpha", 0);
    w.runFor(0.5);
    EXPECT_EQ(level->runningLevelTweens(), 1u);
    EXPECT_GT(art->alpha(), 0.3);
    EXPECT_LT(art->alpha(), 0.7);

    // The level goes while its fade runs: the fade stops where it was and never completes.
    w.global().unloadScene();
    const double left = art->alpha();
    art->setAlpha(1); // what the next user of a pooled object would set
    // Longer than the half second the fade had left: a surviving tween would have pulled the alpha
    // to 0 and run its completion by now.
    w.runFor(1.0);
    EXPECT_EQ(art->alpha(), 1) << "a tween of a gone level wrote into its object (was at " << left << ")";
    EXPECT_EQ(done, 0);
    EXPECT_EQ(level->runningLevelTweens(), 0u);
}

TEST_F(LevelSceneTest, ALevelTweenCompletesOnceAndAStoppedOneNever) {
    auto art = level->layer->childAt(1);
    int finished = 0, stopped = 0;
    level->levelTween(art, 0.2, platform::Transitions::LINEAR, [&] { ++finished; }).animate("x", 40);
    // Two tweens on the same object, so stopping must go by the tween and not by its target: y
    // stays at 0 while x runs on to 40. The address of the returned reference is what
    // `stopLevelTween()` takes.
    platform::Tween& other = level->levelTween(art, 0.2, platform::Transitions::LINEAR, [&] { ++stopped; });
    other.animate("y", 40);
    level->stopLevelTween(&other);
    EXPECT_EQ(level->runningLevelTweens(), 1u);
    w.runFor(0.5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(stopped, 0);
    EXPECT_DOUBLE_EQ(art->x(), 40);
    EXPECT_DOUBLE_EQ(art->y(), 0);
    // A completed tween leaves the level's count by itself, just as a stopped one did above.
    EXPECT_EQ(level->runningLevelTweens(), 0u);
}

TEST_F(LevelSceneTest, ACancelledLevelTimerNeverFires) {
    int fired = 0;
    const auto handle = level->setLevelTimeout(100, [&] { ++fired; });
    // True means that a waiting timer was found and removed. A spent handle and the handle 0 give
    // false and do no harm, so a caller need not remember whether its timer still waits.
    EXPECT_TRUE(ProbeLevel::cancelLevelTimeout(handle));
    EXPECT_FALSE(ProbeLevel::cancelLevelTimeout(handle)) << "a second cancel finds nothing";
    EXPECT_FALSE(ProbeLevel::cancelLevelTimeout(0));
    w.rt.stepFor(200);
    EXPECT_EQ(fired, 0);
}

TEST_F(LevelSceneTest, AHotSpotOffTheStageIsNoDropTarget) {
    const platform::Point a = centre("A");
    ASSERT_EQ(w.global().hitTestSensor(a)->name(), "A");
    // Taken off its carrier, the hot spot stays registered and enabled but lies under no finger.
    auto quad = w.sensor("A")->displayObject().sharedFromThis();
    // Detached without being disposed, with `quad` holding a reference meanwhile. Registration and
    // the enabled flag do not change, so the hit test has to look at the display tree as well.
    quad->removeFromParent(false);
    ASSERT_TRUE(w.sensor("A") && w.sensor("A")->enabled());
    EXPECT_EQ(w.global().hitTestSensor(a)->name(), "BG");
    // Nor anywhere near the origin, where a detached hot spot's own space lies.
    EXPECT_EQ(w.global().hitTestSensor(platform::Point{150, 150})->name(), "BG");
}

// The drop point of a touch ending at (200, 300), by rule and by what the holder carries.
TEST(LevelSceneDropPoint, TheRulesRaiseThePointByThePicturesLift) {
    using Rule = pellimor::LevelScene::DropRule;
    // With `picture` false the holder stays empty and `y` and `scaleY` are not used.
    struct Case {
        const char* what;
        Rule rule;
        bool picture;
        double y, scaleY;
        double expectedY;
    };
    // From 300 with a lift of -90: over the scale 1.5 it is -60, giving 240, and unscaled it is
    // the full -90, giving 210. At scale 0 there is nothing to divide by, so the scaled rule
    // leaves 300 while the unscaled one still gives 210.
    const Case cases[] = {
        {"bare point", Rule::Bare, true, -90, 1.5, 300},
        {"raised by the picture's y over its scale", Rule::RaisedByPicture, true, -90, 1.5, 240},
        {"raised unscaled", Rule::RaisedUnscaled, true, -90, 1.5, 210},
        {"a flat picture raises nothing", Rule::RaisedByPicture, true, -90, 0, 300},
        {"a flat picture, unscaled rule", Rule::RaisedUnscaled, true, -90, 0, 210},
        {"a holder without its picture", Rule::RaisedByPicture, false, 0, 1, 300},
        {"a picture not yet lifted", Rule::RaisedByPicture, true, 0, 1, 300},
    };
    for (const Case& c : cases) {
        platform::Sprite holder;
        if (c.picture) {
            auto picture = std::make_shared<platform::Sprite>();
            picture->setY(c.y);
            picture->setScaleY(c.scaleY);
            holder.addChild(picture);
        }
        const platform::Point p = pellimor::LevelScene::dropPoint(c.rule, platform::Point{200, 300}, &holder);
        EXPECT_DOUBLE_EQ(p.x, 200) << c.what;
        EXPECT_DOUBLE_EQ(p.y, c.expectedY) << c.what;
    }
    // Without a holder the point comes back as it was, even under a rule that would raise it.
    const platform::Point none = pellimor::LevelScene::dropPoint(Rule::RaisedByPicture, {5, 6}, nullptr);
    EXPECT_DOUBLE_EQ(none.y, 6) << "no holder";
}

TEST_F(LevelSceneTest, APressKeepsTheStagePositionOfASingleFingerOnly) {
    auto& touches = w.framework->touchProcessor();
    const platform::Point a = centre("A"), b = centre("B");
    // Cleared first, so that the true below can come from nothing but the press.
    level->mCanDetectWalkChange = false;
    touches.enqueue(1, platform::TouchPhase::Began, a.x, a.y);
    w.frame();
    EXPECT_DOUBLE_EQ(level->mOnPressedX, a.x);
    EXPECT_DOUBLE_EQ(level->mOnPressedY, a.y);
    EXPECT_TRUE(level->mCanDetectWalkChange);

    // A second finger down: the event holds two touches, the press is no single one.
    touches.enqueue(2, platform::TouchPhase::Began, b.x, b.y);
    w.frame();
    // A second finger clears the flag but leaves the stored position, so the position counts as a
    // current press just while the flag is set.
    EXPECT_FALSE(level->mCanDetectWalkChange);
    EXPECT_DOUBLE_EQ(level->mOnPressedX, a.x) << "the two-finger press keeps the last single one";
    touches.enqueue(1, platform::TouchPhase::Ended, a.x, a.y);
    touches.enqueue(2, platform::TouchPhase::Ended, b.x, b.y);
    w.frame();
}

TEST_F(LevelSceneTest, WhileSomethingIsDraggedAPressActsOnNoHotSpot) {
    auto& touches = w.framework->touchProcessor();
    const platform::Point a = centre("A"), b = centre("B");
    touches.enqueue(1, platform::TouchPhase::Began, a.x, a.y);
    w.frame();
    level->onDragItemObject(std::make_shared<platform::Sprite>());
    touches.enqueue(2, platform::TouchPhase::Began, b.x, b.y);
    w.frame();
    // The second finger's press is dropped altogether while the drag runs, and the stored x stays
    // that of "A".
    EXPECT_EQ(std::count(level->calls.begin(), level->calls.end(), "began B 2"), 0);
    EXPECT_DOUBLE_EQ(level->mOnPressedX, a.x) << "nor does it count as a single press";

    // The first finger drops the picture on "B", where the second still rests.
    level->calls.clear();
    // The finger jumps from "A" to "B" with no move in between. The target comes from the release
    // point, the source from the hot spot that took the press, hence "drop on B from A", after the
    // release and with no tap.
    touches.enqueue(1, platform::TouchPhase::Ended, b.x, b.y);
    w.frame();
    EXPECT_EQ(level->calls, (std::vector<std::string>{"ended A 1", "drop on B from A"}));
    EXPECT_FALSE(level->draggingObjectForTests());
    touches.enqueue(2, platform::TouchPhase::Ended, b.x, b.y);
    w.frame();
}

TEST_F(LevelSceneTest, AnEndedTouchOnAHotSpotSwitchedOffMeanwhileIsSkippedDropsIncluded) {
    auto& touches = w.framework->touchProcessor();
    const platform::Point a = centre("A");
    touches.enqueue(1, platform::TouchPhase::Began, a.x, a.y);
    w.frame();
    // Switched off between press and release: the level then hears neither the release nor a tap,
    // so state set on the press must not wait for the release alone.
    w.global().disableSensor("A");
    touches.enqueue(1, platform::TouchPhase::Ended, a.x, a.y);
    w.frame();
    EXPECT_EQ(level->calls, (std::vector<std::string>{"began A 1"}));

    // A drag that began there is not dropped either.
    w.global().enableSensor("A");
    level->calls.clear();
    touches.enqueue(2, platform::TouchPhase::Began, a.x, a.y);
    w.frame();
    level->onDragItemObject(std::make_shared<platform::Sprite>());
    w.global().disableSensor("A");
    touches.enqueue(2, platform::TouchPhase::Ended, a.x, a.y);
    w.frame();
    EXPECT_EQ(level->calls, (std::vector<std::string>{"began A 2"}));
    // With the release skipped nothing ends the drag, and the holder stays. A level that disables
    // the source in mid-drag has to end the drag itself, for instance with
    // `removeDraggingObject()`.
    EXPECT_TRUE(level->draggingObjectForTests());
}

TEST_F(LevelSceneTest, ALevelThatTakesEndedTouchesOnDisabledHotSpotsGetsThemButNoTap) {
    // The flag lifts the enabled check for the release alone. The tap keeps its own check, so
    // "ended A 1" is the last record.
    level->mEndedNeedsEnabled = false;
    auto& touches = w.framework->touchProcessor();
    const platform::Point a = centre("A");
    touches.enqueue(1, platform::TouchPhase::Began, a.x, a.y);
    w.frame();
    w.global().disableSensor("A");
    touches.enqueue(1, platform::TouchPhase::Ended, a.x, a.y);
    w.frame();
    EXPECT_EQ(level->calls, (std::vector<std::string>{"began A 1", "ended A 1"}));
}

TEST_F(LevelSceneTest, TheDragHolderGoesWithItsLiftStopped) {
    auto picture = std::make_shared<platform::Sprite>();
    level->onDragItemObject(picture);
    // The picture sits as child 0 in a holder. The holder follows the finger while the lift moves
    // the picture's y inside it, so the two movements do not overwrite each other.
    ASSERT_EQ(level->dragHolder(), level->draggingObjectForTests().get());
    ASSERT_EQ(level->dragHolder()->childAt(0), picture.get());
    w.runFor(0.1);
    const double y = picture->y();
    ASSERT_LT(y, 0) << "the lift has begun";
    level->removeDraggingObject();
    EXPECT_EQ(level->dragHolder(), nullptr);
    // The test still owns the picture after the drag. A lift left running would write its own y
    // over this 7 in the frames that follow.
    picture->setY(7);
    w.runFor(0.6);
    EXPECT_DOUBLE_EQ(picture->y(), 7) << "the lift went on after the drag ended";
}

} // namespace
