// The whole game on the demo archive, played as the player plays it: the application's start-up
// with a fresh application storage, the title, then every level by its route moves to the end and
// back to the title, whose tap leads to the intro again. At every change of level one check looks
// at the exit's fade, the packs, the chapter marks, the save file and the shared puzzle state.
#include "game/levels/LevelHarness.h"
#include "game/levels/Routes.h"

#include "States.h"
#include "core/Assets.h"
#include "scenes/LevelGraph.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace pellimor {

// Field by field, for the failure messages.
void PrintTo(const StatesKompotarna& s, std::ostream* out) {
    *out << "{poklop " << s.poklop << ", rozdvojka " << s.rozdvojka << ", baterka " << s.baterka
         << ", vodaZavrena " << s.vodaZavrena << ", poklop2 " << s.poklop2 << ", ufonOpravuje " << s.ufonOpravuje
         << "}";
}
void PrintTo(const StatesMajak& s, std::ostream* out) {
    *out << "{balonek " << s.balonek << ", natankoval " << s.natankoval << ", napity " << s.napity << ", nasaty "
         << s.nasaty << ", konev " << s.konev << "}";
}
void PrintTo(const StatesTuleni& s, std::ostream* out) {
    *out << "{balonek " << s.balonek << ", vidle " << s.vidle << ", fukNavic " << s.fukNavic << "}";
}

} // namespace pellimor

namespace {

using leveltest::Harness;
using pellimor::LevelGraph;
using pellimor::States;
using pellimor::StatesKompotarna;
using pellimor::StatesMajak;
using pellimor::StatesTuleni;

// The save file as the disk holds it: the highest unlocked slot, then the resume slot, each four
// bytes big-endian.
struct SaveRecord {
    std::int32_t maxLevel;
    std::int32_t resumeLevel;
    bool operator==(const SaveRecord&) const = default;
};

void PrintTo(const SaveRecord& r, std::ostream* out) {
    *out << "{maxLevel " << r.maxLevel << ", resumeLevel " << r.resumeLevel << "}";
}

std::optional<SaveRecord> readSaveFile(Harness& h) {
    std::ifstream in(h.rt.directories().applicationStorage() / "q7save.bin", std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != 8) return std::nullopt;
    auto word = [&](std::size_t at) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[at]) << 24 |
                                         static_cast<std::uint32_t>(bytes[at + 1]) << 16 |
                                         static_cast<std::uint32_t>(bytes[at + 2]) << 8 | bytes[at + 3]);
    };
    return SaveRecord{word(0), word(4)};
}

// One change of level: the level played by its route until its exit, the exit label that route
// leaves by, and what holds once the next level is shown.
struct Change {
    const char* from;
    bool (*play)(Harness&);
    const char* exitLabel;
    const char* to;
    // The chapter marks recorded from the start of the visit to the next level shown.
    std::vector<std::string> marks;
    SaveRecord save;
    StatesKompotarna kompotarna;
    StatesMajak majak;
    StatesTuleni tuleni;
};

// The change's checks; the test stops at the first change that fails.
void checkChange(Harness& h, const Change& c, std::size_t marksBefore) {
    const pellimor::LevelExit* exit = LevelGraph::find(c.from, c.exitLabel);
    ASSERT_TRUE(exit) << "no exit " << c.exitLabel << " of " << c.from;
    // The exit's fade, as the level graph has it, is the last one recorded when the route ends.
    const std::string target(LevelGraph::targetOf(*exit, States::resumeLevel));
    EXPECT_EQ(target, c.to);
    h.expectExitFade(exit->time, target, std::string(exit->marker), LevelGraph::stopsAmbience(*exit, target));

    ASSERT_TRUE(h.runUntilLevel(c.to, 1200));
    EXPECT_EQ(h.record.scenesLoaded.back(), c.to);
    EXPECT_EQ(h.global().lastScenePosition, exit->marker) << "the next level found the exit's marker";
    EXPECT_FALSE(pellimor::Assets::isFileLoaded(c.from)) << "the packs of " << c.from << " unloaded";
    EXPECT_TRUE(pellimor::Assets::isFileLoaded(c.to)) << "the packs of " << c.to << " loaded";
    EXPECT_TRUE(pellimor::Assets::isFileLoaded("Univerzal"));

    const std::vector<std::string> marks(h.record.chapterMarks.begin() + static_cast<std::ptrdiff_t>(marksBefore),
                                         h.record.chapterMarks.end());
    EXPECT_EQ(marks, c.marks);
    EXPECT_EQ(readSaveFile(h), c.save);
    EXPECT_EQ(States::Kompotarna, c.kompotarna);
    EXPECT_EQ(States::Majak, c.majak);
    EXPECT_EQ(States::Tuleni, c.tuleni);
}

// The shared puzzle state as each stretch of the route leaves it.
const StatesKompotarna kKitchenFresh{};
const StatesMajak kLighthouseFresh{};
const StatesTuleni kShoreFresh{};

// The fridge room's fall in: the splitter in the socket, the hatch open.
const StatesKompotarna kAfterTheFall{.poklop = true, .rozdvojka = 2};
// The engine room's first visit: the battery taken.
const StatesKompotarna kAfterTheBattery{.poklop = true, .rozdvojka = 2, .baterka = true};
// The lit sewer: the water closed, its own hatch open.
const StatesKompotarna kAfterTheLitSewer{
    .poklop = true, .rozdvojka = 2, .baterka = true, .vodaZavrena = true, .poklop2 = true};
// The engine room's motor: the alien repairs it.
const StatesKompotarna kAfterTheMotor{.poklop = true, .rozdvojka = 2, .baterka = true, .vodaZavrena = true,
                                      .poklop2 = true, .ufonOpravuje = true};
// The pear room: the alien's repair is over.
const StatesKompotarna kAfterThePearRoom = kAfterTheLitSewer;
// The lighthouse left for the seals: its balloon taken along.
const StatesMajak kBalloonTaken{.balonek = 3};
// The seals: the pitchfork down by the barrel, the full balloon handed over with no gas wasted.
const StatesTuleni kPitchforkDown{.vidle = 2};
// The lighthouse's second visit: the balloon emptied into the pump, one of the three charges spent
// on the ship, the coffee drunk, the kettle back on the fire.
const StatesMajak kShipRefuelled{.balonek = 1, .natankoval = true, .napity = true, .nasaty = 2, .konev = 3};

// The route from the title to the end and back to the intro.
const std::vector<Change>& theRoute() {
    static const std::vector<Change> route{
        {"Logo", leveltest::route::logoToIntro, "LogoPryc", "Intro", {"Intro"}, {0, 0}, kKitchenFresh,
         kLighthouseFresh, kShoreFresh},
        {"Intro", leveltest::route::introToPoklop, "RaketyMizi", "Poklop", {"Poklop"}, {1, 1}, kKitchenFresh,
         kLighthouseFresh, kShoreFresh},
        {"Poklop", leveltest::route::poklopToSnekoun, "OdchodSnekoun", "Snekoun", {"Snekoun"}, {2, 2},
         kKitchenFresh, kLighthouseFresh, kShoreFresh},
        {"Snekoun", leveltest::route::snekounToPoklop, "Odchod", "Poklop", {}, {2, 2}, kKitchenFresh,
         kLighthouseFresh, kShoreFresh},
        // The ladder marks the hub's chapter again.
        {"Poklop", leveltest::route::poklopToSopouch, "OdchodZebrik", "Sopouch", {"Poklop", "Sopouch"}, {3, 3},
         kKitchenFresh, kLighthouseFresh, kShoreFresh},
        {"Sopouch", leveltest::route::sopouchToKompotarna, "Odchod", "Kompotarna", {"Kompotarna"}, {4, 4},
         kKitchenFresh, kLighthouseFresh, kShoreFresh},
        {"Kompotarna", leveltest::route::kompotarnaToStrojovna, "OdchodKompot", "Strojovna", {}, {4, 4},
         kAfterTheFall, kLighthouseFresh, kShoreFresh},
        {"Strojovna", leveltest::route::strojovnaToKompotarna, "OdchodLednicka", "Kompotarna", {"Kompotarna"},
         {4, 4}, kAfterTheBattery, kLighthouseFresh, kShoreFresh},
        {"Kompotarna", leveltest::route::kompotarnaToKanalizace, "OdchodKanal", "Kanalizace", {"Kanalizace"},
         {5, 5}, kAfterTheBattery, kLighthouseFresh, kShoreFresh},
        {"Kanalizace", leveltest::route::kanalizaceToStrojovna, "OdchodStrojovna", "Strojovna", {}, {5, 5},
         kAfterTheLitSewer, kLighthouseFresh, kShoreFresh},
        {"Strojovna", leveltest::route::strojovnaToKanalizace, "OdchodKanal", "Kanalizace", {}, {5, 5},
         kAfterTheMotor, kLighthouseFresh, kShoreFresh},
        // Up through the fridge room its chapter is marked again.
        {"Kanalizace", leveltest::route::kanalizaceToKompotarna, "OdchodLednicka", "Kompotarna", {"Kompotarna"},
         {5, 4}, kAfterTheMotor, kLighthouseFresh, kShoreFresh},
        {"Kompotarna", leveltest::route::kompotarnaBackToStrojovna, "OdchodKompot", "Strojovna", {}, {5, 4},
         kAfterTheMotor, kLighthouseFresh, kShoreFresh},
        {"Strojovna", leveltest::route::strojovnaToBudoar, "OdchodBudoar", "Budoar", {"Budoar"}, {6, 6},
         kAfterThePearRoom, kLighthouseFresh, kShoreFresh},
        {"Budoar", leveltest::route::budoarToPoklop, "Odchod", "Poklop", {}, {6, 6}, kAfterThePearRoom,
         kLighthouseFresh, kShoreFresh},
        {"Poklop", leveltest::route::poklopToPlanina, "Planina", "Planina", {"Planina"}, {7, 7}, kAfterThePearRoom,
         kLighthouseFresh, kShoreFresh},
        {"Planina", leveltest::route::planinaToLes, "Odchod", "Les", {"Les"}, {8, 8}, kAfterThePearRoom,
         kLighthouseFresh, kShoreFresh},
        {"Les", leveltest::route::lesToNora, "KorenVchazi", "Nora", {"Nora"}, {9, 9}, kAfterThePearRoom,
         kLighthouseFresh, kShoreFresh},
        // Back in the forest its chapter is marked again: slot 9 stays unlocked.
        {"Nora", leveltest::route::noraToLes, "PesOdchod", "Les", {"Les"}, {9, 8}, kAfterThePearRoom,
         kLighthouseFresh, kShoreFresh},
        {"Les", leveltest::route::lesToMajak, "SkretOdchazi", "Majak", {"Majak"}, {10, 10}, kAfterThePearRoom,
         kLighthouseFresh, kShoreFresh},
        {"Majak", leveltest::route::majakToTuleni, "OdchodTuleni", "Tuleni", {}, {10, 10}, kAfterThePearRoom,
         kBalloonTaken, kShoreFresh},
        {"Tuleni", leveltest::route::tuleniToMajak, "OdchodBal", "Majak", {"Tuleni"}, {11, 11}, kAfterThePearRoom,
         kBalloonTaken, kPitchforkDown},
        {"Majak", leveltest::route::majakToKonec, "OdletPryc", "Konec", {}, {11, 11}, kAfterThePearRoom,
         kShipRefuelled, kPitchforkDown},
        // The ending's resume slot (12) is no menu slot: the file keeps the seals' one.
        {"Konec", leveltest::route::konecToLogo, "Konec2", "Logo", {"Konec"}, {11, 11}, kAfterThePearRoom,
         kShipRefuelled, kPitchforkDown},
        // The title after the end leads to the intro, whose chapter mark saves slot 0 to resume.
        {"Logo", leveltest::route::logoToIntro, "LogoPryc", "Intro", {"Intro"}, {11, 0}, kAfterThePearRoom,
         kShipRefuelled, kPitchforkDown},
    };
    return route;
}

TEST(PlaythroughWholeGame, FromTheStartUpThroughEveryLevelToTheEndAndBackToTheIntro) {
    Harness h{scenetest::ThroughStartUp{}};
    ASSERT_TRUE(h.startUp());
    // A first start writes the save file with nothing unlocked.
    EXPECT_EQ(readSaveFile(h), (SaveRecord{-1, 0}));
    EXPECT_TRUE(h.record.chapterMarks.empty());

    for (const Change& change : theRoute()) {
        SCOPED_TRACE(std::string(change.from) + " -> " + change.to);
        const std::size_t marks = h.record.chapterMarks.size();
        ASSERT_TRUE(change.play(h));
        checkChange(h, change, marks);
        if (::testing::Test::HasFailure()) return;
    }
}

} // namespace
