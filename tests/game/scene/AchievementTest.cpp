// The chapter mark and the save record: addAchievement of Global, enableSlot of the menu.
#include "SceneWorld.h"

#include "States.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace pellimor;
using scenetest::World;

namespace {

// The same id is used to script the store extension's answers and to count the calls made to it,
// so both sides refer to one extension.
constexpr std::string_view kGoogle = GoogleExtension::EXTENSION_ID;

class Achievements : public ::testing::Test {
protected:
    World w{false};

    // Signed in, with this run's snapshot answer taken in: the cloud copy goes out with each save.
    void SetUp() override {
        w.host->answer(kGoogle, "isSignedIn", true);
        Menu::sCloudAnswered = true;
    }

    std::filesystem::path saveFile() const { return w.dir.path / "app" / "q7save.bin"; }
    // A missing file gives an empty vector, because a stream that failed to open yields
    // end-of-file at once. Comparing the result with a record then simply fails, without an
    // exception.
    std::vector<std::uint8_t> saved() const {
        std::ifstream in(saveFile(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    std::vector<platform::ScriptedExtensionHost::Call> snapshots() const {
        return w.host->callsTo(kGoogle, "writeSnapshot");
    }
    std::size_t reports() const { return w.host->callCount(kGoogle, "reportAchievement"); }
    // The reports a supported device makes for a level: one when the build gives it an id.
    static std::size_t reportsFor(const std::string& level) {
        // The lookup uses at(), so a level with no entry in the table throws here instead of
        // passing as a level with an empty id.
        return Global::sGooglePlayIDs.at(level).empty() ? 0 : 1;
    }
};

// Builds the eight bytes expected in the save file: maxLevel first, then resumeLevel, high byte
// first. The shifts work on unsigned values, and each cast keeps the low eight bits: bigEndian(8,
// 1) gives 0 0 0 8 0 0 0 1.
std::vector<std::uint8_t> bigEndian(std::int32_t a, std::int32_t b) {
    const auto u = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
    return {static_cast<std::uint8_t>(u(a) >> 24), static_cast<std::uint8_t>(u(a) >> 16),
            static_cast<std::uint8_t>(u(a) >> 8),  static_cast<std::uint8_t>(u(a)),
            static_cast<std::uint8_t>(u(b) >> 24), static_cast<std::uint8_t>(u(b) >> 16),
            static_cast<std::uint8_t>(u(b) >> 8),  static_cast<std::uint8_t>(u(b))};
}

} // namespace

// Kompotarna is slot 4, and maxLevel starts at -1, so one call raises both numbers to 4. The local
// file and the snapshot carry the same pair in opposite byte orders.
TEST_F(Achievements, SlotLevelBecomesTheResumeSlotAndIsSaved) {
    Global::addAchievement("Kompotarna");
    EXPECT_EQ(States::resumeLevel, 4);
    EXPECT_EQ(States::maxLevel, 4);
    EXPECT_EQ(saved(), bigEndian(4, 4));
    const auto calls = snapshots();
    ASSERT_EQ(calls.size(), 1u);
    const auto& args = calls[0].args;
    ASSERT_EQ(args.size(), 3u);
    // The values are dereferenced below, so a wrong argument type has to end the test here.
    ASSERT_TRUE(args[0].asText() && args[2].asReal());
    EXPECT_EQ(*args[0].asText(), "q7save.bin");
    ASSERT_TRUE(args[1].asBytes());
    EXPECT_EQ(args[1].asBytes()->bytes(), (std::vector<std::uint8_t>{4, 0, 0, 0, 4, 0, 0, 0}))
        << "little-endian";
    // The position must be back at the start after the two numbers are written, so that a read
    // from it begins with the first one.
    EXPECT_EQ(args[1].asBytes()->position(), 0u);
    EXPECT_EQ(*args[2].asReal(), 4) << "maxLevel is the snapshot's time";
    EXPECT_EQ(w.countTrace("SAVING 4 4"), 1u);
}

// Poklop is slot 1, below the 8 already reached. The unequal pair also pins the order in the file:
// maxLevel 8, then resumeLevel 1.
TEST_F(Achievements, LowerSlotKeepsMaxLevelButStillSaves) {
    States::maxLevel = 8;
    Global::addAchievement("Poklop");
    EXPECT_EQ(States::maxLevel, 8);
    EXPECT_EQ(saved(), bigEndian(8, 1));
    Global::addAchievement("Poklop");
    EXPECT_EQ(snapshots().size(), 2u) << "reaching a level twice saves twice";
}

// Slot 12 lies one past the last menu slot, 11, so only the resume number in memory changes;
// maxLevel keeps its starting -1.
TEST_F(Achievements, EndingSetsResumeSlot12AndSavesNothing) {
    Global::addAchievement("Konec");
    EXPECT_EQ(States::resumeLevel, 12);
    EXPECT_EQ(States::maxLevel, -1);
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
    EXPECT_TRUE(snapshots().empty());
    // The next save of any kind carries it.
    Global::addAchievement("Intro");
    EXPECT_EQ(saved(), bigEndian(0, 0));
    // Intro is slot 0 and has just replaced the 12 with 0, so the 12 is put back by hand. The menu
    // then saves it although maxLevel is already 0 and is not raised.
    States::resumeLevel = 12;
    w.menu->enableSlot(0);
    EXPECT_EQ(saved(), bigEndian(0, 12));
}

TEST_F(Achievements, NameWithoutSlotChangesNothing) {
    // Both numbers start at 7 instead of the default -1, so that a reset would show as well as a
    // raise.
    States::resumeLevel = 7;
    States::maxLevel = 7;
    for (const char* name : {"Logo", "Strojovna", "Unknown"}) {
        Global::addAchievement(name);
        EXPECT_EQ(States::resumeLevel, 7) << name;
        EXPECT_EQ(w.countLog(std::string("addAchievement: no slot for ") + name), 1u) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
    EXPECT_EQ(reports(), 0u);
}

TEST_F(Achievements, ReportGoesOutOnlyWhereTheGameServiceIsSupported) {
    w.host->setManufacturer("Desktop");
    Global::addAchievement("Les");
    EXPECT_EQ(reports(), 0u);
    EXPECT_EQ(States::resumeLevel, 8) << "the rest happens as usual";
    EXPECT_EQ(saved(), bigEndian(8, 8));

    w.host->setManufacturer("Android");
    Global::addAchievement("Les");
    Global::addAchievement("Konec");
    // The expected number depends on the ids the build supplies, from 0 to 2. The Desktop call
    // above added none, so the count needs no offset.
    EXPECT_EQ(reports(), reportsFor("Les") + reportsFor("Konec"));
    const auto calls = w.host->callsTo(kGoogle, "reportAchievement");
    // When neither level has an id the list is empty and the loop checks nothing; the count above
    // still holds.
    for (const auto& call : calls) {
        ASSERT_EQ(call.args.size(), 2u);
        EXPECT_FALSE(call.args[0].asText()->empty()) << "an empty id is never reported";
        EXPECT_EQ(*call.args[1].asReal(), 0);
    }
}

// The resume slot is set without the menu's help, while maxLevel, the file and the snapshot depend
// on it. Nora therefore gives resume slot 9 and leaves maxLevel at -1.
TEST_F(Achievements, WithoutMenuOnlyTheResumeSlotChanges) {
    Global::instance().guiMenu.reset();
    Global::addAchievement("Nora");
    EXPECT_EQ(States::resumeLevel, 9);
    EXPECT_EQ(States::maxLevel, -1);
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
}

TEST_F(Achievements, EnableSlotRules) {
    // Each row gives the call's arguments, maxLevel before and after, and whether a file must
    // appear. For {5, false, 3, 5, true}, slot 5 is above 3, so maxLevel becomes 5 and the file
    // holds 5 and 1 despite save being false.
    const struct {
        std::int32_t num;
        bool save;
        std::int32_t maxBefore;
        std::int32_t maxAfter;
        bool saves;
    } cases[] = {
        {-1, true, 3, 3, false},                         // outside the slots: nothing at all
        {12, true, 3, 3, false}, {5, false, 3, 5, true}, // a raise forces the save
        {2, false, 3, 3, false}, {2, true, 3, 3, true},  {0, true, -1, 0, true},
    };
    for (const auto& c : cases) {
        // The file left by the row before would hide a missing save, so it goes first. The resume
        // slot is fixed at 1 because enableSlot must write it unchanged.
        std::filesystem::remove(saveFile());
        States::maxLevel = c.maxBefore;
        States::resumeLevel = 1;
        w.menu->enableSlot(c.num, c.save);
        EXPECT_EQ(States::maxLevel, c.maxAfter) << c.num;
        EXPECT_EQ(std::filesystem::exists(saveFile()), c.saves) << c.num;
        if (c.saves) {
            EXPECT_EQ(saved(), bigEndian(c.maxAfter, 1)) << c.num;
        }
    }
}

TEST_F(Achievements, FailedWriteKeepsTheOldRecordAndIsTraced) {
    Global::addAchievement("Sopouch");
    ASSERT_EQ(saved(), bigEndian(3, 3));
    // A directory where the file should be: the replace cannot take its place.
    const std::filesystem::path blocked = w.dir.path / "blocked";
    // The inner directory keeps the blocking one from being empty, so a plain remove cannot clear
    // the way for the new file.
    std::filesystem::create_directories(blocked / "q7save.bin" / "inside");
    Menu::saveDirectory = blocked;
    Global::addAchievement("Budoar");
    // These checks are EXPECT, not ASSERT, so a failure still reaches the reset of saveDirectory
    // below. Budoar, slot 6, raises maxLevel in memory even though its record never reaches the
    // disk.
    EXPECT_EQ(w.countLog("[SAVE] "), 1u);
    EXPECT_EQ(States::maxLevel, 6);
    EXPECT_EQ(snapshots().size(), 2u) << "the cloud copy is still sent";
    // The override is static and would outlast this test. The comparison after it does not depend
    // on the reset, since saved() reads from the world's own app directory.
    Menu::saveDirectory.reset();
    EXPECT_EQ(saved(), bigEndian(3, 3));
}

// Planina is slot 7. The local record must be complete even though the cloud copy fails, and that
// failure must leave exactly one log line.
TEST_F(Achievements, MissingStoreExtensionDoesNotStopTheLocalSave) {
    GoogleExtension::resetForTests();
    w.host->removeExtension(kGoogle);
    Global::addAchievement("Planina");
    EXPECT_EQ(saved(), bigEndian(7, 7));
    EXPECT_EQ(w.countLog("[SAVE] cloud copy not sent: GoogleExtension extension is not supported on this platform."),
              1u);
}
