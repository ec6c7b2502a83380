// The level graph as the level classes use it: every exit label of every level, delivered to the
// class the root makes for that level, against the fade it starts (time, target level, entry marker,
// ambience).
#include "game/levels/LevelWorld.h"

#include "Pellimor2.h"
#include "scenes/LevelGraph.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using leveltest::World;

// One expected exit. `resumeLevel` stands last and has a default, so a row whose level does not
// depend on the resume slot can leave it out and gets 0; here only the "Logo" rows set it.
struct Exit {
    const char* from;
    const char* label;
    const char* to;
    const char* marker;
    double time;
    bool fadesAmbience;
    int resumeLevel = 0;
};

// GoogleTest finds this by argument-dependent lookup, as it shares the namespace of `Exit`, and
// prints it for a failing row's parameter. Without it the report would show the raw bytes of the
// struct.
std::ostream& operator<<(std::ostream& out, const Exit& e) {
    return out << e.from << " at \"" << e.label << "\" (resume slot " << e.resumeLevel << ")";
}

// The game's level graph, written out once more here.
const Exit kExits[] = {
    {"Logo", "LogoPryc", "Intro", "Logo", 0.9, false, 0},
    {"Logo", "LogoPryc", "Intro", "Logo", 0.9, false, 12},
    {"Logo", "LogoPryc", "Intro", "Logo", 0.9, false, -1},
    {"Logo", "LogoPryc", "Intro", "Logo", 0.9, false, 99},
    {"Logo", "LogoPryc", "Budoar", "Logo", 0.9, true, 6},
    {"Logo", "LogoPryc", "Poklop", "Logo", 0.9, true, 1},
    {"Logo", "LogoPryc", "Tuleni", "Logo", 0.9, true, 11},
    {"Intro", "RaketyMizi", "Poklop", "Intro", 1.3, true},
    {"Poklop", "OdchodSnekoun", "Snekoun", "Poklop", 1.3, true},
    {"Poklop", "OdchodZebrik", "Sopouch", "Poklop", 2.3, true},
    {"Poklop", "Planina", "Planina", "Poklop", 2.3, true},
    {"Snekoun", "Odchod", "Poklop", "Snekoun", 1.4, true},
    {"Sopouch", "Odchod", "Kompotarna", "Sopouch", 3, true},
    {"Kompotarna", "OdchodKompot", "Strojovna", "Kompotarna", 0.4, true},
    {"Kompotarna", "OdchodKanal", "Kanalizace", "Lednicka", 0.4, true},
    {"Kanalizace", "OdchodLednicka", "Kompotarna", "Kanal", 0.4, true},
    {"Kanalizace", "OdchodStrojovna", "Strojovna", "Kanalizace", 0.4, true},
    {"Strojovna", "OdchodLednicka", "Kompotarna", "Strojovna", 0.4, true},
    {"Strojovna", "OdchodKanal", "Kanalizace", "Strojovna", 0.4, true},
    {"Strojovna", "OdchodBudoar", "Budoar", "Strojovna", 0.4, true},
    {"Budoar", "Odchod", "Poklop", "Budoar", 1.4, true},
    {"Planina", "Odchod", "Les", "Planina", 1.4, true},
    {"Les", "KorenVchazi", "Nora", "Les", 1.3, true},
    {"Les", "SkretOdchazi", "Majak", "Les", 0.8, true},
    {"Nora", "PesOdchod", "Les", "Nora", 1.3, true},
    {"Majak", "OdchodTuleni", "Tuleni", "Majak", 0.8, true},
    {"Majak", "OdletPryc", "Konec", "Majak", 0.8, true},
    {"Tuleni", "Odchod", "Majak", "Tuleni", 0.8, true},
    {"Tuleni", "OdchodBal", "Majak", "TuleniBalon", 0.8, true},
    {"Konec", "Konec2", "Logo", "Konec", 3.8, false},
};

// The instantiated suite is called Graph/LevelExits, so the plain `TEST(LevelExits, ...)` cases
// below form a separate suite and do not clash with this fixture.
class LevelExits : public ::testing::TestWithParam<Exit> {};

TEST_P(LevelExits, FadeToTheNextLevelWithItsMarkerAndAmbience) {
    const Exit& exit = GetParam();
    World w;
    w.loadShared();
    // The slot is static state, so it is written for every row, 0 included; otherwise a value from
    // an earlier row could decide this one's target. It is set before the scene is made, so it
    // holds whenever the scene reads it. For the title, 6 must lead to "Budoar", while 0, 12, -1
    // and 99 must all lead to "Intro".
    pellimor::States::resumeLevel = exit.resumeLevel;
    // A loop has to be running before the label arrives, or a fade that spares the ambience would
    // look the same as one that stops it.
    pellimor::Global::playAtmoLoop("Univerzal/Loop", 1);
    ASSERT_TRUE(World::loopPlaying("Univerzal/Loop"));
    // No row expects this marker, so finding the expected one later proves that the label wrote
    // it.
    w.global().lastScenePosition = "before";

    const std::shared_ptr<pellimor::Scene> scene = pellimor::Pellimor2::makeScene(exit.from);
    ASSERT_TRUE(scene);
    scene->onAnimLabel(nullptr, exit.label);

    EXPECT_EQ(w.global().lastScenePosition, exit.marker);
    EXPECT_DOUBLE_EQ(w.fadeTime(), exit.time);
    EXPECT_TRUE(w.fadeTweenRunning());
    EXPECT_EQ(w.global().qZatmivacka->alpha(), 0) << "a fade to black starts from a clear screen";
    EXPECT_EQ(World::loopFading("Univerzal/Loop"), exit.fadesAmbience);
    // A loop that is fading out no longer counts as playing, so exactly one of these two checks
    // expects true for each row.
    EXPECT_EQ(World::loopPlaying("Univerzal/Loop"), !exit.fadesAmbience);

    // Black after the fade's time, then the root records the next level.
    const int frames = static_cast<int>(exit.time * 60) + 10;
    // The cap leaves ten frames beyond the fade: the 3 s exit from "Sopouch" gets 3 * 60 + 10 =
    // 190 frames. The level name is recorded only once the fade is over, hence the wait.
    EXPECT_TRUE(w.runUntil([&] { return pellimor::Global::currentLevel == exit.to; }, frames))
        << "current level: " << pellimor::Global::currentLevel << "\n"
        << w.dump();
}

INSTANTIATE_TEST_SUITE_P(Graph, LevelExits, ::testing::ValuesIn(kExits));

// Each counted row must exist in the graph and the totals must agree, so an exit added to the
// graph without a row here fails on the count. Only level and label are looked up; target, marker,
// time and ambience are compared by the parameterized test.
TEST(LevelExits, TheTableHoldsEveryExitOnceAndOnlyThose) {
    std::size_t rows = 0;
    for (const Exit& e : kExits) {
        // The title has one exit label but seven rows, one for each resume slot tried. Only its
        // slot 0 row counts, so 24 of the 30 rows are compared with the graph's size.
        if (e.resumeLevel != 0 && std::string(e.from) == "Logo") continue; // the title's extra rows
        ++rows;
        const pellimor::LevelExit* found = pellimor::LevelGraph::find(e.from, e.label);
        ASSERT_NE(found, nullptr) << e;
    }
    EXPECT_EQ(pellimor::LevelGraph::exits().size(), rows);
}

// Labels that are no exit of the level change nothing: no fade, no marker. (The engine room's own
// "OdchodKompot" is the cut to its pear room, so the sewer's exit label stands in for it.)
TEST(LevelExits, OtherLabelsLeaveTheLevelAlone) {
    World w;
    w.loadShared();
    w.global().lastScenePosition = "before";
    // Several of these labels are real exits of another level: "Odchod" leaves "Snekoun" but not
    // "Poklop", and "OdchodBal" leaves "Tuleni" but not "Majak". A lookup that ignored the level
    // would fail here.
    const struct {
        const char* level;
        const char* label;
    } others[] = {{"Poklop", "Odchod"}, {"Strojovna", "OdchodStrojovna"},
                  {"Konec", "Konec"},   {"Majak", "OdchodBal"},
                  {"Intro", "Logo"},    {"Budoar", "onZatmeni"}};
    for (const auto& o : others) {
        const std::shared_ptr<pellimor::Scene> scene = pellimor::Pellimor2::makeScene(o.level);
        // No exit in the table takes 1.5 s, so this reading works as a baseline: any exit fade
        // started by the label would change it.
        ASSERT_TRUE(scene) << o.level;
        // The scene's own fade-in from black is the fade running now.
        ASSERT_EQ(w.fadeTime(), 1.5);
        scene->onAnimLabel(nullptr, o.label);
        EXPECT_EQ(w.global().lastScenePosition, "before") << o.level << " " << o.label;
        EXPECT_EQ(w.fadeTime(), 1.5) << o.level << " " << o.label;
    }
    // At 60 frames a second the 1.5 s fade needs 90 frames, so 120 outlast it and a level change
    // waiting for its end would have happened by now.
    w.frames(120);
    EXPECT_EQ(pellimor::Global::currentLevel, "");
}

TEST(LevelClasses, TheRootMakesTheClassOfEachLevelName) {
    World w;
    w.loadShared();
    for (std::string_view name : pellimor::LevelGraph::levelNames()) {
        const std::shared_ptr<pellimor::Scene> scene = pellimor::Pellimor2::makeScene(name);
        ASSERT_TRUE(scene) << name;
        EXPECT_EQ(scene->toString(), "[object " + std::string(name) + "]");
        EXPECT_TRUE(std::dynamic_pointer_cast<pellimor::LevelScene>(scene)) << name;
    }
    // These are the same fifteen names that appear as sources in `kExits`: every level has at
    // least one way out.
    EXPECT_EQ(pellimor::LevelGraph::levelNames().size(), 15u);
    // The shared pack's name is not a level, and "logo" shows that names are matched with their
    // case. For such names the root returns a null scene.
    EXPECT_FALSE(pellimor::Pellimor2::makeScene("Univerzal"));
    EXPECT_FALSE(pellimor::Pellimor2::makeScene("logo"));
    EXPECT_FALSE(pellimor::Pellimor2::makeScene(""));
}

} // namespace
