// The plain on the demo archive: from the departure run through the parachutes, the swing and the
// fall, the waiting beetle and the dog's walk to the forest; the small beetle's drops, the pipes'
// pause, the swing window, and leaving in the middle of a drag.
#include "game/levels/LevelHarness.h"
#include "game/levels/RouteSupport.h"
#include "game/levels/Routes.h"

#include "core/FrameClock.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineSprite.h"
#include "platform/animation/Juggler.h"
#include "platform/display/TouchProcessor.h"
#include "scenes/Planina.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using leveltest::DropRule;
using leveltest::Harness;
namespace route = leveltest::route;

std::shared_ptr<pellimor::Planina> enterPlanina(Harness& h) {
    if (!h.enter("Planina", "Poklop")) return nullptr;
    return h.level<pellimor::Planina>();
}

int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

TEST(PlaythroughPlanina, FromTheParachutesToTheForest) {
    Harness h;
    // As the hub's departure run brings the gnome here; it marks no chapter of its own.
    ASSERT_TRUE(h.enter("Planina", "Poklop", [] { route::setRouteState(route::kAfterBudoar); }));
    auto level = h.level<pellimor::Planina>();
    ASSERT_TRUE(level);
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Planina"});
    EXPECT_EQ(h.record.loopsStarted(), (std::vector<std::string>{"Planina/MusicPadak", "Planina/AtmoPlanina"}));
    ASSERT_TRUE(level->sprKlikSkret && level->sprKlikBrouk) << "the carriers came with the layer's first build";
    EXPECT_EQ(level->sensorKlikSkret->displayObject().parent(),
              static_cast<platform::DisplayObjectContainer*>(level->sprKlikSkret.get()));

    ASSERT_TRUE(route::planinaToLes(h));
    h.expectExitFade(1.4, "Les", "Planina", true);
    route::expectExit(h, "Planina", "Odchod");
    ASSERT_TRUE(route::untilLoadOf(h, "Les")) << h.report();
    EXPECT_EQ(route::currentRouteState(), route::kAfterThePlain);
    ASSERT_TRUE(h.runUntilLevel("Les")) << h.report();
}

// Started a while after the level is shown, the route finds the dog and the gnome wherever their
// own timelines took them: after a second the gnome falls before the dog is out by the pole.
TEST(PlaythroughPlanina, TheRouteToTheForestPlaysWhenEverItStarts) {
    for (const double lateMs : {1000.0, 15000.0}) {
        SCOPED_TRACE(lateMs);
        Harness h;
        ASSERT_TRUE(h.enter("Planina", "Poklop", [] { route::setRouteState(route::kAfterBudoar); }));
        h.rt.stepFor(lateMs);
        ASSERT_TRUE(route::planinaToLes(h));
        route::expectExit(h, "Planina", "Odchod");
    }
}

TEST(PlaythroughPlanina, TheWaitingBeetleAsksForTheGnomeFirst) {
    Harness h;
    auto level = enterPlanina(h);
    ASSERT_TRUE(level);
    ASSERT_TRUE(h.runUntil([&] { return level->bBroukCeka; }, "the beetle waiting", 900));
    h.tap("BroukCeka");
    EXPECT_EQ(h.record.voices.size(), 1u) << "the don't-know line";
    EXPECT_TRUE(h.sensor("BroukCeka")->enabled());
    EXPECT_NE(level->animPes->currentFrame(), 4);
}

// The pipes stand at the foot of the picture: the camera goes down to them.
void lookAtThePipes(Harness& h, pellimor::Planina& level) {
    level.focusTo(0, -1, pellimor::LevelScene::kWideZoom, false);
    h.rt.stepFor(1000);
}

TEST(PlaythroughPlanina, APipeSoundsOncePerHalfSecondWhicheverOfItsHotSpotsIsPressed) {
    Harness h;
    auto level = enterPlanina(h);
    ASSERT_TRUE(level);
    lookAtThePipes(h, *level);
    h.tap("T3");
    h.tap("T3b");
    EXPECT_EQ(count(h.record.soundNames(), "Planina/T3"), 1);
    ASSERT_EQ(h.record.sounds.size(), 1u);
    EXPECT_DOUBLE_EQ(h.record.sounds[0].volume, 0.7);
    // Another pipe is not held up by it.
    h.tap("T4");
    EXPECT_EQ(count(h.record.soundNames(), "Planina/T4"), 1);
    // Half a second of frame-clock time later pipe 3 sounds again, by its body at full volume.
    h.rt.stepFor(520);
    h.tap("T3b");
    EXPECT_EQ(count(h.record.soundNames(), "Planina/T3"), 2);
    EXPECT_DOUBLE_EQ(h.record.sounds.back().volume, 1);
}

TEST(PlaythroughPlanina, ThePipesAnswerPressesDuringTheBeetlesDrag) {
    Harness h;
    auto level = enterPlanina(h);
    ASSERT_TRUE(level);
    lookAtThePipes(h, *level);
    h.press("KlikBrouk");
    ASSERT_TRUE(level->dragHolder()) << "the press starts the small beetle's drag";
    EXPECT_FALSE(level->animBroucek->visible());
    const platform::Point pipe = h.pointOf("T6");
    auto& touches = h.framework->touchProcessor();
    touches.enqueue(2, platform::TouchPhase::Began, pipe.x, pipe.y);
    h.frame();
    touches.enqueue(2, platform::TouchPhase::Ended, pipe.x, pipe.y);
    h.frame();
    EXPECT_EQ(count(h.record.soundNames(), "Planina/T6"), 1);
    EXPECT_TRUE(level->dragHolder()) << "the pipe's release does not end the drag";
    h.release();
    EXPECT_FALSE(level->dragHolder());
}

TEST(PlaythroughPlanina, TheSmallBeetleCountsOnTheTendrilOnlyWhileItsHotSpotIsOn) {
    struct Case {
        const char* what;
        bool slahounOn;
        bool onTendril;
    };
    const Case cases[] = {{"tendril on", true, true}, {"tendril off", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        auto level = enterPlanina(h);
        ASSERT_TRUE(level);
        if (c.slahounOn) h.global().enableSensor("Slahoun");
        h.rt.stepFor(600); // past the voice lines' limiter
        h.drag("KlikBrouk", "Slahoun", DropRule::Bare);
        EXPECT_FALSE(level->dragHolder());
        EXPECT_TRUE(level->animBroucek->visible());
        EXPECT_TRUE(h.record.hasSound("Planina/BroukPolozeni"));
        if (c.onTendril) {
            EXPECT_EQ(level->animBroucek->currentFrame(), 2);
            EXPECT_FALSE(level->animSlah->visible());
            EXPECT_FALSE(level->sensorKlikBrouk->displayObject().parent());
            EXPECT_TRUE(h.record.voices.empty());
        } else {
            EXPECT_EQ(level->animBroucek->currentFrame(), 1);
            EXPECT_EQ(h.record.voices.size(), 1u) << "the don't-know line";
        }
    }
}

TEST(PlaythroughPlanina, TheGnomeFallsOnlyInsideTheSwingWindow) {
    struct Case {
        bool window;
        bool falls;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.window ? "inside" : "outside");
        Harness h;
        auto level = enterPlanina(h);
        ASSERT_TRUE(level);
        h.global().enableSensor("Sloup");
        level->bBroukCeka = true;
        level->bHoup = c.window;
        h.sendLabel("TestPad");
        EXPECT_EQ(level->animSkret->visible(), !c.falls);
        EXPECT_EQ(h.sensor("Sloup")->enabled(), !c.falls);
        EXPECT_EQ(h.sensor("BroukCeka")->enabled(), c.falls) << "a waiting beetle's hot spot comes on at the fall";
        EXPECT_EQ(level->animPes->currentFrame(), c.falls ? 3 : 1);
    }
}

TEST(PlaythroughPlanina, TheBigBeetlesTapSpeedsItUpAndSoundsOnlyBeforeFrameTwenty) {
    Harness h;
    auto level = enterPlanina(h);
    ASSERT_TRUE(level);
    for (const int frame : {5, 19, 20, 25}) {
        SCOPED_TRACE(frame);
        h.record.clear();
        level->animBrouk->gotoAndStop(frame);
        h.tap("BroukLezi");
        EXPECT_EQ(h.record.hasSound("Planina/BroukVelkejKlik"), frame < 20);
        EXPECT_GT(level->animBrouk->speedUpExtra(), 0);
    }
}

TEST(PlaythroughPlanina, LeavingDuringTheBeetlesDragEndsIt) {
    Harness h;
    auto level = enterPlanina(h);
    ASSERT_TRUE(level);
    h.press("KlikBrouk");
    ASSERT_TRUE(level->dragHolder());
    h.rt.stepFor(200); // the lift is running
    h.global().unloadScene();
    EXPECT_FALSE(level->dragHolder());
    h.rt.stepFor(1000);
    h.release();
}

} // namespace
