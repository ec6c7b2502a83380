// End to end on the demo archive: every exit of the level graph and every save slot of the menu
// lands in its level, made by the level's own class, without an error or the fatal-error screen;
// and the menu's slot tiles, tapped during play, each lead to their level up to a hot spot the
// player can touch.
#include "game/levels/LevelHarness.h"

#include "States.h"
#include "core/Assets.h"
#include "display/ISensor.h"
#include "display/TimelineObject.h"
#include "gui/Hvezda.h"
#include "gui/Menu.h"
#include "gui/SaveFile.h"
#include "platform/display/Rectangle.h"
#include "scenes/LevelGraph.h"
#include "scenes/LevelScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using leveltest::Harness;
using pellimor::Global;
using pellimor::LevelGraph;
using pellimor::States;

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
        if (cuts.level == exit.from) {
            ASSERT_TRUE(h.runUntilLabel(std::string(cuts.waitFor), cuts.frameCap));
        }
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

// The centre of a display object in stage coordinates.
platform::Point centreOnStage(const platform::DisplayObject& o) {
    platform::Rectangle r;
    o.getBounds(nullptr, r);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The first registered hot spot, the background left aside, that a touch at its centre reaches.
std::string firstTouchableHotSpot(Harness& h) {
    for (const std::shared_ptr<pellimor::ISensor>& s : Global::mSensors)
        if (s->name() != "BG" && h.touchable(s->name())) return s->name();
    return {};
}

// Opens the menu by a tap on its star and taps the tile of `slot` once the panel is down.
void tapSlotTile(Harness& h, std::int32_t slot) {
    pellimor::Menu& menu = *h.menu;
    ASSERT_FALSE(menu.isOpen());
    h.tapAt(centreOnStage(*menu.btnHvezda->imgStar));
    ASSERT_TRUE(h.runUntil([&] { return menu.isOpen() && menu.y() == menu.mMaxY; }, "the menu open", 120));
    const platform::DisplayObject* tile = menu.menuSlots->getChildAt(slot).get();
    ASSERT_TRUE(tile);
    ASSERT_EQ(tile->name(), "Slot" + std::to_string(slot)) << "the tile is unlocked";
    // The tile's picture is centred on its origin (its shapes' boxes say nothing of where they are).
    platform::Point centre;
    tile->localToGlobal(platform::Point{0, 0}, centre);
    h.tapAt(centre);
}

TEST(DemoLanding, EverySlotTileTappedDuringPlayLeadsToItsLevelAndItsFirstHotSpot) {
    Harness h{scenetest::ThroughStartUp{}};
    // A returning player's save file: every slot unlocked, the resume slot the intro's.
    const std::filesystem::path saveFile = h.rt.directories().applicationStorage() / "q7save.bin";
    pellimor::SaveFile::write(saveFile, 11, 0);
    ASSERT_TRUE(h.startUp());

    // Each slot from the level the slot before led to, the first from the title.
    std::string from = "Logo";
    for (std::int32_t slot = 0; slot < static_cast<std::int32_t>(Global::levelNames.size()); ++slot) {
        const std::string& level = Global::levelNames[static_cast<std::size_t>(slot)];
        SCOPED_TRACE("slot " + std::to_string(slot) + ", " + level + ", from " + from);
        h.record.clear();
        tapSlotTile(h, slot);
        // The menu's fade to black with its marker, the ambience fading; the level stays until the
        // fade has ended.
        ASSERT_FALSE(h.record.fades.empty()) << h.report();
        EXPECT_TRUE(h.record.fades.back().toBlack);
        EXPECT_DOUBLE_EQ(h.record.fades.back().time, 0.5);
        EXPECT_EQ(h.record.fades.back().marker, "Load");
        EXPECT_EQ(h.menu->slotToLoad, slot);
        EXPECT_EQ(Global::currentLevel, from);

        // The slot's level afresh: no entry marker, the menu shut, the packs swapped.
        ASSERT_TRUE(h.runUntil([&] { return sceneLevel() == level; }, "the scene of " + level, 1200));
        EXPECT_EQ(h.global().lastScenePosition, "");
        ASSERT_TRUE(h.runUntilLevel(level, 1200));
        EXPECT_EQ(sceneLevel(), level);
        EXPECT_EQ(h.record.scenesLoaded, std::vector<std::string>{level});
        EXPECT_FALSE(h.menu->isOpen());
        EXPECT_FALSE(pellimor::Assets::isFileLoaded(from));
        EXPECT_TRUE(pellimor::Assets::isFileLoaded(level));
        EXPECT_TRUE(pellimor::Assets::isFileLoaded("Univerzal"));
        std::string hotSpot;
        ASSERT_TRUE(h.runUntil([&] { return !(hotSpot = firstTouchableHotSpot(h)).empty(); },
                               "a hot spot the player can touch", 3000));
        EXPECT_EQ(States::maxLevel, 11) << "a load unlocks nothing and locks nothing";
        from = level;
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
