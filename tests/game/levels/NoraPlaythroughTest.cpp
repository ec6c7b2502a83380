// The burrow on the demo archive: from the forest through the dog's three wettings, the bone on the
// badger and the tobacco back to the forest; the count of wettings, the dog's taps, the bone's drops,
// the fade that names no level, and leaving while the camera's timer runs.
#include "game/levels/LevelHarness.h"
#include "game/levels/RouteSupport.h"
#include "game/levels/Routes.h"

#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineSprite.h"
#include "scenes/Nora.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using leveltest::DropRule;
using leveltest::Harness;
namespace route = leveltest::route;
using pellimor::Nora;

// Returns null when the level can't be entered or the dog's label doesn't come, so each caller
// asserts the pointer before using it. Waiting for PesStoji matters because the dog ignores taps
// until he stands.
std::shared_ptr<Nora> enterNora(Harness& h) {
    if (!h.enter("Nora", "Les") || !h.runUntilLabel("PesStoji", 900)) return nullptr;
    return h.level<Nora>();
}

TEST(PlaythroughNora, TheDogWetsTheBoneFreeTheBadgerTakesItAndTheDogLeavesWithTheTobacco) {
    Harness h;
    // As the forest's first visit sends the dog in.
    ASSERT_TRUE(h.enter("Nora", "Les", [] { route::setRouteState(route::kAfterTheForest); })) << h.report();
    auto level = h.level<Nora>();
    ASSERT_TRUE(level);
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Nora"});
    EXPECT_EQ(h.record.loopsStarted(), std::vector<std::string>{"Nora/MusicJezevec"});
    // The bone must start hidden, or the route's later check that it is visible after three
    // wettings would prove nothing.
    EXPECT_FALSE(level->sprKost->visible());
    ASSERT_TRUE(route::noraToLes(h));
    h.expectExitFade(1.3, "Les", "Nora", true);
    route::expectExit(h, "Nora", "PesOdchod");
    ASSERT_TRUE(route::untilLoadOf(h, "Les")) << h.report();
    EXPECT_EQ(route::currentRouteState(), route::kAfterTheBurrow);
    ASSERT_TRUE(h.runUntilLevel("Les")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Nora");
}

TEST(PlaythroughNora, OnlyTheThirdWettingShowsTheBone) {
    Harness h;
    auto level = enterNora(h);
    ASSERT_TRUE(level);
    // The labels are sent by hand, so the count is tested without playing the dog's spitting and
    // drinking. After two the bone is still hidden; the third shows it.
    for (int wetting = 1; wetting <= 2; ++wetting) h.sendLabel("Zalita");
    EXPECT_FALSE(level->sprKost->visible());
    h.sendLabel("Zalita");
    EXPECT_TRUE(level->sprKost->visible());
    EXPECT_DOUBLE_EQ(level->sprKost->alpha(), 0) << "it fades in";
    // Visibility switches at once but alpha climbs over time, so the end of the fade can be
    // checked only after frames have run.
    h.rt.stepFor(600);
    EXPECT_DOUBLE_EQ(level->sprKost->alpha(), 1);
    // Once the badger has it, a fourth wetting does not bring it back.
    h.sendLabel("Vzbuzeny");
    // The badger has to be awake before this drop: on a sleeping one the bone would come back and
    // stay visible.
    h.drag("Kost", "Jezevec", DropRule::RaisedByPicture);
    ASSERT_FALSE(level->sprKost->visible());
    h.sendLabel("Zalita");
    EXPECT_FALSE(level->sprKost->visible());
    EXPECT_FALSE(h.sensor("Kost")->enabled());
}

TEST(PlaythroughNora, TheFirstTapOnTheDogSpitsAndTheNextWithoutADrinkDoesNot) {
    Harness h;
    auto level = enterNora(h);
    ASSERT_TRUE(level);
    h.tap("Pes");
    // Frame 3 is the spit, frame 4 the tap with nothing drunk since. The dog must stand again in
    // between, or the second tap would be ignored.
    EXPECT_EQ(level->animPes->currentFrame(), 3);
    ASSERT_TRUE(h.runUntilLabel("PesStoji"));
    h.tap("Pes");
    EXPECT_EQ(level->animPes->currentFrame(), 4);
    // Not standing: the water and the dog do nothing.
    h.tap("Voda");
    EXPECT_EQ(level->animPes->currentFrame(), 4);
}

TEST(PlaythroughNora, ABoneDroppedOnASleepingBadgerOrElsewhereComesBackAndStaysDraggable) {
    for (const char* to : {"Jezevec", "Voda"}) {
        SCOPED_TRACE(to);
        // A fresh level for each target, so the wettings count from zero and the first drop can't
        // affect the second.
        Harness h;
        auto level = enterNora(h);
        ASSERT_TRUE(level);
        for (int wetting = 1; wetting <= 3; ++wetting) h.sendLabel("Zalita");
        ASSERT_FALSE(h.sensor("Jezevec")->enabled()) << "the badger still sleeps";
        h.drag("Kost", to, DropRule::RaisedByPicture);
        EXPECT_TRUE(level->sprKost->visible());
        EXPECT_TRUE(h.sensor("Kost")->enabled());
        // Frame 7 is where the badger goes when he takes the bone.
        EXPECT_NE(level->animJezevec->currentFrame(), 7);
        // A visible bone with its sensor on could still fail to lift, so a real press has to start
        // a drag.
        h.press("Kost");
        EXPECT_TRUE(level->dragHolder()) << "the bone can be taken again";
        h.release();
    }
}

TEST(PlaythroughNora, TheBadgersTapAnswersOnlyBelowFrameFive) {
    Harness h;
    auto level = enterNora(h);
    ASSERT_TRUE(level);
    // The badger's sensor is still off this early, so it is switched on by hand for the taps to
    // reach him.
    h.global().enableSensor("Jezevec");
    for (const int frame : {1, 4, 5, 6, 7}) {
        SCOPED_TRACE(frame);
        level->animJezevec->gotoAndStop(frame);
        h.tap("Jezevec");
        const int now = level->animJezevec->currentFrame();
        // From frames 1 and 4 the tap may lead to 5 or 6, and either passes. From 5 upwards the
        // frame must stay exactly as set, so even a step from 5 to 6 fails.
        if (frame < 5) EXPECT_TRUE(now == 5 || now == 6) << now;
        else EXPECT_EQ(now, frame);
    }
}

TEST(PlaythroughNora, PristaniStartFadesToBlackNamingNoLevel) {
    Harness h;
    auto level = enterNora(h);
    ASSERT_TRUE(level);
    // Entering the level may already have recorded fades, so the new one is counted from here.
    const std::size_t fades = h.record.fades.size();
    h.sendLabel("PristaniStart");
    ASSERT_EQ(h.record.fades.size(), fades + 1);
    const auto& fade = h.record.fades.back();
    EXPECT_TRUE(fade.toBlack);
    EXPECT_DOUBLE_EQ(fade.time, 0.3);
    EXPECT_TRUE(fade.scene.empty());
    EXPECT_TRUE(fade.marker.empty());
    h.rt.stepFor(1000);
    EXPECT_EQ(h.record.fades.size(), fades + 1) << "nothing fades back in";
    EXPECT_TRUE(h.record.scenesLoaded.empty());
}

TEST(PlaythroughNora, LeavingBeforeTheCamerasTimerLeavesTheViewAlone) {
    Harness h;
    auto level = enterNora(h);
    ASSERT_TRUE(level);
    // Badger on 7 and tobacco on 2 is the state the route reaches after its first tap on the
    // tobacco, so a single tap here sends the dog off.
    level->animJezevec->gotoAndStop(7);
    level->animTabak->gotoAndStop(2);
    h.global().enableSensor("Tabak");
    h.tap("Tabak");
    ASSERT_EQ(level->animPes->currentFrame(), 6);
    // Read after the tap and before unloading, so a later change can come only from what the tap
    // left pending. The test's own pointer keeps the level readable once the scene is gone.
    const double focusY = cameraOf(*level)._focusY;
    h.global().unloadScene();
    h.advanceWallClock(2500);
    EXPECT_DOUBLE_EQ(cameraOf(*level)._focusY, focusY) << "the camera call came after the level had gone";
}

} // namespace
