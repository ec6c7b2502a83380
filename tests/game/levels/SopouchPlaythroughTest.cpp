// The vent level on the demo archive: from the hub's ladder through the gnome's ride on the pipes
// and the cocoon to the fridge room; the riding beetle hot spots and where beetle 1 falls; the
// level's own rule for releases; the cobweb's press; and leaving while its timers run.
#include "game/levels/LevelHarness.h"
#include "game/levels/RouteScript.h"
#include "game/levels/RouteSteps.h"
#include "game/levels/Routes.h"
#include "game/levels/SopouchRoute.h"

#include "States.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "platform/display/TouchProcessor.h"
#include "scenes/Sopouch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using leveltest::Harness;
using pellimor::TimelineMovie;
namespace route = leveltest::route;

// A failed entry comes back as null, because gtest's ASSERT macros work only in functions that
// return void. The tests that call this therefore assert the pointer themselves before they use
// it.
std::shared_ptr<pellimor::Sopouch> enterSopouch(Harness& h) {
    if (!h.enter("Sopouch", "Poklop")) return nullptr;
    return h.level<pellimor::Sopouch>();
}

// The movie a riding hot spot is fitted in, or null.
TimelineMovie* carrierOf(Harness& h, const std::string& hotSpot) {
    auto sensor = h.sensor(hotSpot);
    // A hot spot that sits nowhere gives null too, as does one whose parent is no TimelineMovie.
    // Null thus means "not riding", whichever the reason, and the tests use it to see a hit take
    // the hot spot off.
    return sensor ? dynamic_cast<TimelineMovie*>(sensor->displayObject().parent()) : nullptr;
}

TimelineMovie* childMovie(const std::shared_ptr<TimelineMovie>& movie) {
    // The pointer does not own the child, so look it up after the parent stands on the frame
    // wanted.
    return movie ? dynamic_cast<TimelineMovie*>(movie->childAt(0)) : nullptr;
}

int count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

TEST(PlaythroughSopouch, TheGnomeRidesThePipesIntoTheCocoonAndOnToTheFridgeRoom) {
    Harness h;
    auto level = enterSopouch(h);
    ASSERT_TRUE(level);
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Sopouch"});
    EXPECT_EQ(h.record.loopsStarted(), std::vector<std::string>{"Sopouch/Sopouch"});
    EXPECT_FALSE(h.sensor("P0")->enabled());

    // The checks are keyed by step name: "the gnome down" is the wait that opens sopouchSteps, the
    // rest are its taps and labels. A step renamed in the route has to be renamed here as well.
    ASSERT_TRUE(route::play(
        h, route::sopouchSteps(),
        {
            {"the gnome down", [&] { EXPECT_TRUE(h.record.hasLabel("SkretDole")); }},
            {"tap P0",
             [&] {
                 // The gnome's frame follows the ride: 2 after P0, 3 after Poskok, 4 after Kokon.
                 EXPECT_EQ(level->animSkret->currentFrame(), 2);
                 EXPECT_FALSE(h.sensor("P0")->enabled());
             }},
            {"tap Poskok",
             [&] {
                 EXPECT_EQ(level->animSkret->currentFrame(), 3);
                 EXPECT_EQ(level->animRoury->currentFrame(), 3);
             }},
            {"label ZlomenaTrubka",
             [&] { EXPECT_EQ(level->animRoury->currentFrame(), 2) << "the pipe breaks"; }},
            {"tap Kokon",
             [&] {
                 EXPECT_EQ(level->animSkret->currentFrame(), 4);
                 // The cocoon's tap closes these eight hot spots and leaves BG open, so both
                 // halves are checked.
                 for (const char* name : {"P0", "Lenoch", "Kamen", "Poskok", "Kokon", "Pavucina", "Hlava", "Klik3"})
                     EXPECT_FALSE(h.sensor(name)->enabled()) << name;
                 EXPECT_TRUE(h.sensor("BG")->enabled());
             }},
        }));
    h.expectExitFade(3, "Kompotarna", "Sopouch", true);
    ASSERT_TRUE(h.runUntilLevel("Kompotarna")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Sopouch");
}

// Left by the title, the intro, the fresh hub, Snekoun and the hub's ladder.
void afterTheHubsLadder() {
    route::setRouteState(route::kAfterTheLadder);
}

TEST(PlaythroughSopouch, TheRouteFromTheHubsLadderPlaysToTheExitToTheFridgeRoom) {
    Harness h;
    // The visit reads in order: the room entered from, the state set up first, the route to play,
    // its exit label, the next level, the marker left behind, the state expected afterwards and
    // the chapter marked.
    route::playVisit(h, "Sopouch",
                     {"Poklop", afterTheHubsLadder, route::sopouchToKompotarna, "Odchod", "Kompotarna", "Sopouch",
                      route::kBeforeTheFall, {"Sopouch"}});
    // A fatal assertion inside playVisit returns from playVisit alone, so the test has to stop
    // itself here.
    if (HasFatalFailure()) return;
    // The fridge room marks its chapter.
    EXPECT_EQ(h.record.chapterMarks, (std::vector<std::string>{"Sopouch", "Kompotarna"}));
    EXPECT_EQ(pellimor::States::resumeLevel, 4);
    EXPECT_EQ(pellimor::States::maxLevel, 4);
}

TEST(PlaythroughSopouch, BeetleOneFallsNearOrFarByHowFarAlongItsRouteItWas) {
    struct Case {
        int route, pathFrame, carrierFrame;
    };
    // Each pair stands on both sides of a switch: on route 1 path frame 105 still sends the
    // carrier to frame 2 and 106 to frame 3, on route 2 the change comes between 233 and 234.
    const Case cases[] = {{1, 105, 2}, {1, 106, 3}, {2, 233, 2}, {2, 234, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE("route " + std::to_string(c.route) + ", path frame " + std::to_string(c.pathFrame));
        // A hit takes the hot spot off its carrier, so each row plays in a level of its own.
        Harness h;
        auto level = enterSopouch(h);
        ASSERT_TRUE(level);
        // Route 1 is how the beetle stands on entry. Route 2 has to be chosen before child 0 is
        // looked up, or the path would be that of the other route.
        if (c.route == 2) level->animBrouk1->gotoAndStop(2);
        TimelineMovie* path = childMovie(level->animBrouk1);
        ASSERT_TRUE(path);
        EXPECT_TRUE(path->name().empty()) << "beetle 1's path carries no name";
        // Going to the frame places the carrier anew, which fits the hot spot into it.
        path->gotoAndStop(c.pathFrame);
        h.frame();
        TimelineMovie* carrier = carrierOf(h, "Klik1");
        ASSERT_TRUE(carrier) << h.report();
        ASSERT_TRUE(h.sensor("Klik1")->enabled());
        h.tap("Klik1");
        EXPECT_EQ(carrier->currentFrame(), c.carrierFrame);
        EXPECT_EQ(path->currentFrame(), c.pathFrame) << "the path stops where it was";
        EXPECT_FALSE(h.sensor("Klik1")->displayObject().parent()) << "the hit takes the hot spot off";
        EXPECT_EQ(h.record.soundNames(), std::vector<std::string>{"Sopouch/Brouk2E36"});
    }
}

TEST(PlaythroughSopouch, BeetleThreesFallStartsItsSecondWalkWhichRefitsItsHotSpot) {
    Harness h;
    auto level = enterSopouch(h);
    ASSERT_TRUE(level);
    TimelineMovie* carrier = carrierOf(h, "Klik3");
    ASSERT_TRUE(carrier) << "beetle 3a's hot spot rides in its child 0 from the start";
    EXPECT_EQ(carrier->parent(), level->animBrouk3a.get());
    h.tap("Klik3");
    EXPECT_EQ(carrier->currentFrame(), 2);
    ASSERT_TRUE(h.runUntilLabel("BroukSpadl")) << h.report();
    EXPECT_EQ(level->animBrouk3a->currentFrame(), 2) << "beetle 3a advances one frame";
    // Both walks share the hot spot Klik3. The tap took it out of beetle 3a's carrier, so
    // carrierOf gives null until beetle 3b has placed a carrier of its own, some frames after the
    // label.
    ASSERT_TRUE(h.runUntil([&] { return carrierOf(h, "Klik3") != nullptr; }, "the second walk's carrier"));
    EXPECT_EQ(carrierOf(h, "Klik3")->parent(), level->animBrouk3b.get());
    EXPECT_TRUE(h.sensor("Klik3")->enabled());
    // A tap on the second walk stops beetle 3b.
    h.tap("Klik3");
    const int at = level->animBrouk3b->currentFrame();
    h.rt.stepFor(500);
    EXPECT_EQ(level->animBrouk3b->currentFrame(), at);
}

TEST(PlaythroughSopouch, TwoFingersLiftedTogetherFromBeetleThreeTakeItOnce) {
    Harness h;
    auto level = enterSopouch(h);
    ASSERT_TRUE(level);
    // Taken before the tap, since carrierOf finds nothing once the hit has removed the hot spot.
    TimelineMovie* carrier = carrierOf(h, "Klik3");
    ASSERT_TRUE(carrier);
    h.tapWithTwoFingers("Klik3");
    // Both releases sound; only the first finds the hot spot in its carrier.
    EXPECT_EQ(count(h.record.soundNames(), "Sopouch/Brouk2E38"), 2);
    // Frame 2 is where a single finger's tap leaves the carrier as well.
    EXPECT_EQ(carrier->currentFrame(), 2);
    EXPECT_FALSE(h.sensor("Klik3")->displayObject().parent());
}

TEST(PlaythroughSopouch, AFingerRestingOnAHotSpotActsOnReleaseAfterTheCocoonSwitchedAllOff) {
    Harness h;
    auto level = enterSopouch(h);
    ASSERT_TRUE(level);
    // In the route this label comes just before the tap on Kokon. Sending it by hand makes the
    // cocoon ready without playing the ride.
    h.sendLabel("KokonDole");
    const platform::Point sloth = h.pointOf("Lenoch"), cocoon = h.pointOf("Kokon");
    auto& touches = h.framework->touchProcessor();
    // The touches are queued by hand because they overlap: finger 1 stays down on the sloth while
    // finger 2 makes a whole tap on the cocoon. A frame after each phase lets it be handled before
    // the next one.
    touches.enqueue(1, platform::TouchPhase::Began, sloth.x, sloth.y);
    h.frame();
    touches.enqueue(2, platform::TouchPhase::Began, cocoon.x, cocoon.y);
    h.frame();
    touches.enqueue(2, platform::TouchPhase::Ended, cocoon.x, cocoon.y);
    h.frame();
    ASSERT_FALSE(h.sensor("Lenoch")->enabled());
    // Still false here, so the change seen below can come from nothing but finger 1's release.
    EXPECT_FALSE(level->bBlik);
    touches.enqueue(1, platform::TouchPhase::Ended, sloth.x, sloth.y);
    h.frame();
    EXPECT_TRUE(level->bBlik) << "the release on the sloth acted although its hot spot is off";
}

TEST(PlaythroughSopouch, APressOnTheCobwebSoundsAndTwitchesItEvenWhenTheTouchPans) {
    Harness h;
    auto level = enterSopouch(h);
    ASSERT_TRUE(level);
    // With the draw fixed, the press can be checked against exact numbers: 0.75 for the volume and
    // 0.995 for the scale.
    h.fixRandom({0.5});
    h.press("Pavucina");
    EXPECT_EQ(h.record.soundNames(), std::vector<std::string>{"Sopouch/Pavucina"});
    EXPECT_DOUBLE_EQ(h.record.sounds.back().volume, 0.75);
    EXPECT_DOUBLE_EQ(level->animPavucina->scaleX(), 0.995);
    h.moveTo(platform::Point{h.pointOf("Pavucina").x, h.pointOf("Pavucina").y + 200}, 6);
    h.release();
    // The twitch is undone by a timer on the wall clock, and 30 ms are enough for it.
    h.advanceWallClock(30);
    EXPECT_DOUBLE_EQ(level->animPavucina->scaleX(), 1);
    EXPECT_TRUE(h.record.voices.empty());

    // Once the spider is out, a press gets the gnome's "no".
    level->animPavouk->gotoAndStop(3);
    h.rt.stepFor(600); // past the voice lines' limiter
    h.tap("Pavucina");
    // Two in all, one from the touch that panned and one from this tap: the web sounds with the
    // spider out too, and the voice line is added to it.
    EXPECT_EQ(count(h.record.soundNames(), "Sopouch/Pavucina"), 2);
    EXPECT_EQ(h.record.voices.size(), 1u);
    EXPECT_DOUBLE_EQ(level->animPavucina->scaleX(), 1);
}

TEST(PlaythroughSopouch, TheHeapFeedsTheFlyOnlyAtExactlyHeapElevenAndFlyFive) {
    struct Case {
        int heap, fly;
        bool acts;
    };
    // Besides the row that acts, each row is off by one in one value, which tells an exact match
    // from a threshold. One level serves them all, because every row sets both movies and the hot
    // spot anew.
    const Case cases[] = {{11, 5, true}, {10, 5, false}, {12, 5, false}, {11, 4, false}, {11, 6, false}};
    Harness h;
    auto level = enterSopouch(h);
    ASSERT_TRUE(level);
    ASSERT_TRUE(level->animHromadka) << "the heap arrives as a named object";
    for (const Case& c : cases) {
        SCOPED_TRACE("heap " + std::to_string(c.heap) + ", fly " + std::to_string(c.fly));
        // The row that acts leaves Blitka switched off, so it is opened again for the next.
        h.global().enableSensor("Blitka");
        level->animHromadka->gotoAndStop(c.heap);
        level->animMucha->gotoAndStop(c.fly);
        h.sendLabel("Sype");
        EXPECT_EQ(level->animMucha->currentFrame(), c.acts ? c.fly + 1 : c.fly);
        EXPECT_EQ(h.sensor("Blitka")->enabled(), !c.acts);
    }
}

TEST(PlaythroughSopouch, LeavingWhileTheCobwebAndTheHeapTimersRunSilencesThem) {
    Harness h;
    auto level = enterSopouch(h);
    ASSERT_TRUE(level);
    h.sendLabel("Hromadka"); // switches the heap's hot spot on
    h.tap("Blitka");
    h.press("Pavucina");
    // A reference of its own keeps the cobweb readable after the scene is unloaded.
    auto web = level->animPavucina;
    h.global().unloadScene();
    // In the press test 30 ms bring the scale back to 1, so after 400 ms a scale still at 0.995
    // shows that the timer did not touch it.
    h.advanceWallClock(400);
    EXPECT_TRUE(h.record.voices.empty()) << "the don't-know line came after the level had gone";
    EXPECT_DOUBLE_EQ(web->scaleX(), 0.995) << "the twitch's timer touched the cobweb of a gone level";
    // The finger has been down since before the unload; its release reaches a game without the
    // level.
    h.release();
}

} // namespace
