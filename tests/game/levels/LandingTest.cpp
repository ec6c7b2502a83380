// End to end on the demo archive: every exit of the level graph and every save slot of the menu
// lands in its level, made by the level's own class, without an error or the fatal-error screen.
#include "game/levels/LevelHarness.h"

#include "States.h"
#include "gui/Menu.h"
#include "scenes/LevelGraph.h"
#include "scenes/LevelScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using leveltest::Harness;
using pellimor::Global;
using pellimor::LevelGraph;

// The level the current scene was made for, or "(none)".
std::string sceneLevel() {
    auto scene = std::dynamic_pointer_cast<pellimor::LevelScene>(Global::currentScene);
    return scene ? scene->levelName() : std::string("(none)");
}

// Levels that cut by fades of their own: an exit label sent while such a fade may still come would
// give way to the next cut, so such a level first runs until the label after which it waits.
struct OwnCuts {
    std::string_view level;
    std::string_view waitFor;
    int frameCap;
};
constexpr OwnCuts kOwnCuts[] = {
    {"Intro", "UfonTrha", 900}, // the kennel shot waits for a tap
    {"Konec", "Titulky", 2400}, // the credits, the last shot
};

// Enters the exit's level afresh (resume slot `resumeLevel`), reports its exit label as a movie
// would and runs until the next level is shown.
void leaveBy(const pellimor::LevelExit& exit, std::int32_t resumeLevel) {
    SCOPED_TRACE(std::string(exit.from) + " at " + std::string(exit.label) + ", resume slot " +
                 std::to_string(resumeLevel));
    Harness h;
    ASSERT_TRUE(h.enter(std::string(exit.from), "", [&] { pellimor::States::resumeLevel = resumeLevel; }));
    ASSERT_EQ(sceneLevel(), exit.from);
    for (const OwnCuts& cuts : kOwnCuts)
        if (cuts.level == exit.from) ASSERT_TRUE(h.runUntilLabel(std::string(cuts.waitFor), cuts.frameCap));
    const std::string target(LevelGraph::targetOf(exit, pellimor::States::resumeLevel));
    h.sendLabel(std::string(exit.label));
    ASSERT_TRUE(h.runUntilLevel(target, 1200));
    EXPECT_EQ(sceneLevel(), target);
    EXPECT_EQ(h.record.scenesLoaded, std::vector<std::string>{target});
    // The exit's fade: to black towards the target, with the exit's marker and time.
    auto fade = std::find_if(h.record.fades.begin(), h.record.fades.end(),
                             [&](const leveltest::Record::Fade& f) { return f.scene == target; });
    ASSERT_NE(fade, h.record.fades.end()) << h.report();
    EXPECT_TRUE(fade->toBlack);
    EXPECT_EQ(fade->marker, exit.marker);
    EXPECT_DOUBLE_EQ(fade->time, exit.time);
}

TEST(DemoLanding, EveryExitOfTheLevelGraphLandsInItsLevel) {
    std::size_t exits = 0;
    for (const pellimor::LevelExit& exit : LevelGraph::exits()) {
        leaveBy(exit, 0);
        ++exits;
    }
    EXPECT_EQ(exits, 24u);
}

TEST(DemoLanding, TheTitlesExitLandsInTheLevelOfEverySlot) {
    const pellimor::LevelExit* title = LevelGraph::find("Logo", "LogoPryc");
    ASSERT_TRUE(title);
    for (std::int32_t slot = 1; slot <= 12; ++slot)
        leaveBy(*title, slot);
}

TEST(DemoLanding, EverySaveSlotLandsInItsLevel) {
    for (std::size_t slot = 0; slot < Global::levelNames.size(); ++slot) {
        const std::string& level = Global::levelNames[slot];
        SCOPED_TRACE("slot " + std::to_string(slot) + ", " + level);
        Harness h;
        // From the hub, as the menu's slot tiles are used during play.
        ASSERT_TRUE(h.enter("Poklop", "Intro"));
        ASSERT_TRUE(h.menu->loadFromSlot(static_cast<std::int32_t>(slot), true));
        ASSERT_TRUE(h.runUntilLevel(level, 1200));
        EXPECT_EQ(sceneLevel(), level);
        EXPECT_EQ(h.record.scenesLoaded, std::vector<std::string>{level});
        // The menu's own fade to black with the marker "Load" led there.
        EXPECT_TRUE(std::any_of(h.record.fades.begin(), h.record.fades.end(),
                                [](const leveltest::Record::Fade& f) { return f.toBlack && f.marker == "Load"; }))
            << h.report();
    }
}

TEST(DemoLanding, EveryLevelHasAPackInTheDemoArchive) {
    // Entered afresh, each of the fifteen makes its own scene.
    for (std::string_view name : LevelGraph::levelNames()) {
        SCOPED_TRACE(std::string(name));
        Harness h;
        ASSERT_TRUE(h.enter(std::string(name)));
        EXPECT_EQ(sceneLevel(), name);
    }
}

} // namespace
