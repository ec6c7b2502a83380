// The title and the intro on the demo archive, played by their route moves: the title after the
// application's start-up and after the end, each leading to the intro, and the intro's shots with
// the kennel tap leading to the hub.
#include "game/levels/LevelHarness.h"
#include "game/levels/Routes.h"

#include "States.h"
#include "core/Assets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using leveltest::Harness;
using pellimor::Global;
using pellimor::States;

TEST(PlaythroughLogo, AfterTheStartUpTheTapLeadsANewGameToTheIntro) {
    Harness h{scenetest::ThroughStartUp{}};
    ASSERT_TRUE(h.startUp());
    EXPECT_TRUE(pellimor::Assets::isFileLoaded("Univerzal"));
    EXPECT_TRUE(pellimor::Assets::isFileLoaded("Logo"));
    EXPECT_EQ(h.main->startsAllowed(), 1);
    EXPECT_FALSE(h.main->LoaderIntro) << "the loader screen is gone";
    EXPECT_EQ(h.root, Global::instance().pellimorRoot);

    ASSERT_TRUE(leveltest::route::logoToIntro(h));
    // The title's exit keeps its loop for the intro, which fades it itself.
    h.expectExitFade(0.9, "Intro", "Logo", false);
    EXPECT_TRUE(h.record.scenesLoaded.empty()) << "the route ends at the fade";
    ASSERT_TRUE(h.runUntilLevel("Intro"));
    EXPECT_EQ(h.record.scenesLoaded, std::vector<std::string>{"Intro"});
    EXPECT_FALSE(pellimor::Assets::isFileLoaded("Logo"));
    EXPECT_TRUE(pellimor::Assets::isFileLoaded("Intro"));
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Intro"});
    EXPECT_EQ(States::resumeLevel, 0);
    EXPECT_EQ(States::maxLevel, 0);
}

// What the end leaves for the title: every slot unlocked on the way, the ending's resume slot.
void afterTheEnd() {
    States::maxLevel = 11;
    States::resumeLevel = 12;
}

TEST(PlaythroughLogo, AfterTheEndTheTapLeadsToTheIntro) {
    Harness h;
    ASSERT_TRUE(h.enter("Logo", "Konec", afterTheEnd));
    ASSERT_TRUE(leveltest::route::logoToIntro(h));
    h.expectExitFade(0.9, "Intro", "Logo", false);
    ASSERT_TRUE(h.runUntilLevel("Intro"));
    EXPECT_EQ(h.global().lastScenePosition, "Logo");
    EXPECT_EQ(States::resumeLevel, 0) << "the intro's chapter mark";
    EXPECT_EQ(States::maxLevel, 11);
}

TEST(PlaythroughIntro, TheShotsCutByTheirMarkersAndTheKennelTapLeadsToTheHub) {
    Harness h;
    // A new game from the title: nothing written before.
    ASSERT_TRUE(h.enter("Intro", "Logo"));
    ASSERT_TRUE(leveltest::route::introToPoklop(h));
    h.expectExitFade(1.3, "Poklop", "Intro", true);
    // The entry's fade-in, the landing's fade-out and the kennel shot's fade-in, then the cuts to
    // the house and to the flight by their markers, each fading in marked "Vesmir", and the exit.
    EXPECT_TRUE(leveltest::inOrder(
        h.record.events,
        {"zatmeni(false, 3.6, \"\", \"\")", "zatmeni(true, 0.3, \"\", \"\")", "zatmeni(false, 0.2, \"\", \"\")",
         "zatmeni(true, 0.5, \"\", \"Domek\")", "zatmeni(false, 0.4, \"\", \"Vesmir\")",
         "zatmeni(true, 0.5, \"\", \"Leti\")", "zatmeni(false, 0.4, \"\", \"Vesmir\")",
         "zatmeni(true, 1.3, \"Poklop\", \"Intro\", stopAtmo)"}))
        << h.report();
    ASSERT_TRUE(h.runUntilLevel("Poklop"));
    EXPECT_EQ(h.global().lastScenePosition, "Intro");
    EXPECT_EQ(h.record.chapterMarks, (std::vector<std::string>{"Intro", "Poklop"}));
    EXPECT_EQ(States::resumeLevel, 1);
}

} // namespace
