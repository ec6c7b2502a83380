// Save slots, the save file "q7save.bin" and its cloud copy.
#include "MenuWorld.h"

#include "gui/SaveFile.h"
#include "platform/io/IoError.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <limits>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace menutest;
using pellimor::Global;
using pellimor::Menu;
using pellimor::States;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Lowers the largest file this process may write, so that writes fail as on a full device.
struct FileSizeLimit {
    // The previous limit and signal handler are kept here, because both belong to the whole
    // process and would otherwise affect the tests that follow.
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old);
        // Exceeding the limit raises SIGXFSZ, which ends the process by default. Once ignored, the
        // write fails with an error instead, so this has to come before the limit is lowered.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit goes down. A process without privileges cannot raise its hard limit
        // again, so lowering that one would make the restore impossible.
        rlimit lim{bytes, old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    // Undone in reverse: the limit is lifted first, so no write can meet the low limit with the
    // default handler back in place.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
};

} // namespace

// ---------------------------------------------------------------------------- reading at start

struct FileCase {
    const char* name;
    std::optional<Bytes> file; // none: no file
    // The count is one more than the record, since slots start at 0: a maxLevel of 4 opens slots 0
    // to 4, five tiles, and -1 opens none.
    int unlocked;
    std::int32_t maxLevel, resumeLevel;
    // It can differ from the two values above: in the negative case memory holds -1 while the file
    // keeps its -9.
    Bytes fileAfter;
    std::optional<Bytes> cloud; // the one cloud copy, if any
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuSaveFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(MenuSaveFile, UnlocksRewritesAndMirrors) {
    const FileCase& c = GetParam();
    MenuWorld w;
    if (c.file) writeFile(w.saveFile(), *c.file);
    // Signed in, and the start-up snapshot answer has come: the cloud copy may go out.
    w.signedIn(true);
    // Without an answer the copy would stay pending even when signed in, and the cases that expect
    // a cloud write would find none.
    w.cloudAnswered();
    w.build();

    EXPECT_TRUE(w.menu->bSavesReady);
    EXPECT_EQ(w.unlockedTiles(), c.unlocked);
    // A locked tile stands on frame 1 and does not yet carry its slot name; unlocking gives it the
    // name.
    for (int n = c.unlocked; n < 12; ++n) {
        EXPECT_EQ(w.tile(n)->currentFrame(), 1) << n;
        EXPECT_NE(w.tile(n)->name(), "Slot" + std::to_string(n)) << n;
    }
    EXPECT_EQ(States::maxLevel, c.maxLevel);
    EXPECT_EQ(States::resumeLevel, c.resumeLevel);
    // The file is big-endian and the cloud copy little-endian, with the same two integers in the
    // same order: highest slot, then resume slot.
    EXPECT_EQ(readFile(w.saveFile()), c.fileAfter);
    const auto writes = w.cloudWrites();
    if (c.cloud) {
        ASSERT_EQ(writes.size(), 1u);
        EXPECT_EQ(writes[0].bytes, *c.cloud);
        // The time sent with a snapshot is the highest slot itself, not a clock reading.
        EXPECT_DOUBLE_EQ(writes[0].time, c.maxLevel);
        EXPECT_TRUE(w.host->callsTo(kGoogle, "writeSnapshot")[0].args[0] ==
                    platform::ExtensionValue("q7save.bin"));
    } else {
        EXPECT_TRUE(writes.empty());
    }
}

// In the fiveBytes case the bytes 0, 0, 0, 2 read as 2, which opens three tiles. The lone 9 is too
// short for a second integer, so the resume slot stays 0 and the file is written back with eight
// full bytes.
INSTANTIATE_TEST_SUITE_P(
    Contents, MenuSaveFile,
    ::testing::Values(
        // First run: the file is made from the values in memory, not mirrored, nothing unlocked.
        FileCase{"none", std::nullopt, 0, -1, 0, bigEndian(-1, 0), std::nullopt},
        FileCase{"eightBytes", bigEndian(4, 3), 5, 4, 3, bigEndian(4, 3), littleEndian(4, 3)},
        // Under 4 bytes: nothing unlocked, nothing saved, the file stays as it is.
        FileCase{"threeBytes", Bytes{0, 0, 5}, 0, -1, 0, Bytes{0, 0, 5}, std::nullopt},
        // 4 to 7 bytes: only the first integer counts.
        FileCase{"fiveBytes", Bytes{0, 0, 0, 2, 9}, 3, 2, 0, bigEndian(2, 0), littleEndian(2, 0)},
        // Above 12: all twelve, saved as 11.
        FileCase{"forty", bigEndian(40, 1), 12, 11, 1, bigEndian(11, 1), littleEndian(11, 1)},
        // Bytes after the eighth are ignored, and dropped by the rewrite.
        FileCase{"longer", Bytes{0, 0, 0, 0, 0, 0, 0, 7, 1, 2, 3}, 1, 0, 7, bigEndian(0, 7),
                 littleEndian(0, 7)},
        // Below -1 acts as -1.
        FileCase{"negative", bigEndian(-9, 2), 0, -1, 2, bigEndian(-9, 2), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuSaves, TheFirstChapterMarkSavesAndTheResumeSlotFollowsLevels) {
    MenuWorld w;
    w.signedIn(true);
    w.cloudAnswered();
    w.build();
    // A chapter mark sets the resume slot to its own slot and raises maxLevel if that slot is
    // higher. "Intro" is slot 0, so the record goes from -1, 0 to 0, 0.
    Global::addAchievement("Intro");
    EXPECT_EQ(w.unlockedTiles(), 1);
    EXPECT_EQ(readFile(w.saveFile()), bigEndian(0, 0));
    ASSERT_EQ(w.cloudWrites().size(), 1u);
    EXPECT_EQ(w.cloudWrites()[0].bytes, littleEndian(0, 0));

    Global::addAchievement("Sopouch");
    EXPECT_EQ(readFile(w.saveFile()), bigEndian(3, 3));
    // Slot 3 is unlocked; a chapter mark does not fill in the slots below it.
    EXPECT_EQ(w.tile(3)->name(), "Slot3");
    EXPECT_NE(w.tile(1)->name(), "Slot1");

    // The ending keeps its resume slot in memory until the next save of any kind.
    Global::addAchievement("Konec");
    EXPECT_EQ(States::resumeLevel, 12);
    EXPECT_EQ(readFile(w.saveFile()), bigEndian(3, 3));
    Global::addAchievement("Intro");
    // The new mark replaces the 12 in memory with 0 before it saves, so 12 does not reach the
    // file. Going back to slot 0 leaves the highest slot at 3.
    EXPECT_EQ(readFile(w.saveFile()), bigEndian(3, 0));
    EXPECT_EQ(States::maxLevel, 3);
}

// ---------------------------------------------------------------------------- the cloud's record

TEST(MenuSaves, ACloudRecordIsMergedByMaximum) {
    struct Case {
        const char* name;
        Bytes cloud;
        std::string snapshot = "q7save.bin";
        const char* answer = "openSnapshotReady";
        int unlocked;
        Bytes fileAfter;
        std::size_t cloudWrites;
    };
    // The local record is 3, 5 in each case. A cloud value of 7 raises it to 7 and opens eight
    // tiles; a value of 1 leaves it at 3, and the one write then brings the cloud up to date. The
    // resume slot in the cloud is ignored, so the 9 of the lower case appears nowhere. A short
    // record counts as -1 and is answered with a write, while an empty one or a value below -1 is
    // not.
    const Case cases[] = {
        {"higher", littleEndian(7, 0), "q7save.bin", "openSnapshotReady", 8, bigEndian(7, 5), 1},
        {"lower", littleEndian(1, 9), "q7save.bin", "openSnapshotReady", 4, bigEndian(3, 5), 1},
        {"aboveEleven", littleEndian(99, 0), "q7save.bin", "openSnapshotReady", 12, bigEndian(11, 5), 1},
        {"shortIsMinusOne", Bytes{7, 0}, "q7save.bin", "openSnapshotReady", 4, bigEndian(3, 5), 1},
        {"negativeIgnored", littleEndian(-5, 0), "q7save.bin", "openSnapshotReady", 4, bigEndian(3, 5), 0},
        {"empty", Bytes{}, "q7save.bin", "openSnapshotReady", 4, bigEndian(3, 5), 0},
        {"otherName", littleEndian(9, 0), "other.bin", "openSnapshotReady", 4, bigEndian(3, 5), 0},
        {"failed", littleEndian(9, 0), "q7save.bin", "openSnapshotFailed", 4, bigEndian(3, 5), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuWorld w;
        writeFile(w.saveFile(), bigEndian(3, 5));
        w.signedIn(true);
        w.cloudAnswered();
        w.build();
        // The build has already sent its own copy. Clearing the calls leaves only the writes
        // caused by the answer to be counted.
        w.host->clearCalls();
        // The menu listens as it does after its own sign-in.
        auto& google = pellimor::GoogleExtension::instance();
        // In this test nobody signs in through the menu, so the test attaches the handler itself,
        // once for success and once for failure.
        google.addEventListener(
            "openSnapshotReady", platform::ListenerId{&google, 99}, [](platform::Event& e) {
                pellimor::Menu::onSnapshotAnswer(static_cast<pellimor::PlayGamesEvent&>(e));
            });
        google.addEventListener(
            "openSnapshotFailed", platform::ListenerId{&google, 99}, [](platform::Event& e) {
                pellimor::Menu::onSnapshotAnswer(static_cast<pellimor::PlayGamesEvent&>(e));
            });
        // The bytes must be in place before the status goes out, because the handler reads the
        // snapshot while it deals with that event.
        w.host->answer(kGoogle, "readSnapshot", platform::ExtensionBytes(c.cloud));
        w.host->sendStatus(kGoogle, c.answer, c.snapshot);
        w.frame();
        EXPECT_EQ(w.unlockedTiles(), c.unlocked);
        EXPECT_EQ(readFile(w.saveFile()), c.fileAfter);
        // Whatever the cloud holds, the resume slot stays the local one.
        EXPECT_EQ(States::resumeLevel, 5);
        const auto writes = w.cloudWrites();
        ASSERT_EQ(writes.size(), c.cloudWrites);
        if (!writes.empty()) {
            EXPECT_EQ(writes[0].bytes, littleEndian(States::maxLevel, 5));
        }
    }
}

TEST(MenuSaves, ACloudRecordBeforeTheMenuRaisesTheProgressInMemory) {
    MenuWorld w;
    writeFile(w.saveFile(), bigEndian(2, 1));
    w.signedIn(true);
    w.host->answer(kGoogle, "readSnapshot", platform::ExtensionBytes(littleEndian(6, 0)));
    pellimor::PlayGamesEvent ready(pellimor::PlayGamesEvent::ON_OPEN_SNAPSHOT_READY, "q7save.bin");
    // With no menu registered the handler can only raise maxLevel in memory; it neither touches
    // tiles nor sends a copy.
    Global::instance().guiMenu.reset();
    Menu::onSnapshotAnswer(ready);
    EXPECT_EQ(States::maxLevel, 6);
    EXPECT_TRUE(w.cloudWrites().empty());

    Global::instance().guiMenu = w.menu;
    // The build reads 2, 1 from the file, but the 6 in memory is higher and wins; the resume slot
    // 1 still comes from the file. The copy goes out at once, since the snapshot answer has
    // already come.
    w.build();
    EXPECT_EQ(w.unlockedTiles(), 7);
    EXPECT_EQ(readFile(w.saveFile()), bigEndian(6, 1));
    ASSERT_EQ(w.cloudWrites().size(), 1u);
    EXPECT_EQ(w.cloudWrites()[0].bytes, littleEndian(6, 1));
}

TEST(MenuSaves, ACloudValueIsHeldToTheLastSlotBeforeAndAfterTheMenuExists) {
    struct Case {
        std::int32_t cloud;
        std::int32_t before; // maxLevel from the value alone, before the menu exists
        int unlocked;        // tiles with the menu built on a record of 3
    };
    // Values above 11 are held to 11, and those below -1 to -1. With a menu built on a record of
    // 3, a value of 10 gives eleven tiles, while 1 is lower and leaves the four tiles alone.
    const Case cases[] = {
        {99, 11, 12},
        {12, 11, 12},
        {11, 11, 12},
        {std::numeric_limits<std::int32_t>::max(), 11, 12},
        {10, 10, 11},
        {4, 4, 5},
        {1, 1, 4},
        {0, 0, 4},
        {-1, -1, 4},
        {-2, -1, 4},
        {std::numeric_limits<std::int32_t>::min(), -1, 4},
    };
    pellimor::PlayGamesEvent ready(pellimor::PlayGamesEvent::ON_OPEN_SNAPSHOT_READY, "q7save.bin");
    {
        // The inner block ends this world before the loop below makes its own, as both work on the
        // same global state.
        MenuWorld w;
        Global::instance().guiMenu.reset();
        for (const Case& c : cases) {
            // Merging only raises the value, so without this reset the first case's 11 would hide
            // the results of the later ones.
            States::maxLevel = -1;
            w.host->answer(kGoogle, "readSnapshot", platform::ExtensionBytes(littleEndian(c.cloud, 0)));
            Menu::onSnapshotAnswer(ready);
            EXPECT_EQ(States::maxLevel, c.before) << c.cloud << " before the menu";
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cloud);
        // A new world for each value, because progress merged in one case would carry over into
        // the next.
        MenuWorld w;
        writeFile(w.saveFile(), bigEndian(3, 2));
        w.build();
        w.host->answer(kGoogle, "readSnapshot", platform::ExtensionBytes(littleEndian(c.cloud, 0)));
        Menu::onSnapshotAnswer(ready);
        EXPECT_EQ(w.unlockedTiles(), c.unlocked);
        // The highest slot is one less than the number of open tiles, as the record of 3 had
        // already opened slots 0 to 3.
        EXPECT_EQ(States::maxLevel, c.unlocked - 1);
        EXPECT_EQ(readFile(w.saveFile()), bigEndian(c.unlocked - 1, 2));
    }
}

// A lower local record must not reach the cloud before the cloud's own has been taken in.
TEST(MenuSaves, TheCloudCopyWaitsForSignInAndTheSnapshotAnswer) {
    MenuWorld w;
    writeFile(w.saveFile(), bigEndian(2, 2));
    w.signedIn(true);
    w.build();
    Global::addAchievement("Sopouch");
    // The local save does not wait for the cloud; only the copy is held back, and sCloudPending
    // remembers that one is due.
    EXPECT_EQ(readFile(w.saveFile()), bigEndian(3, 3));
    EXPECT_TRUE(w.cloudWrites().empty());
    EXPECT_TRUE(Menu::sCloudPending);

    // The menu's own handler takes the answer after a sign-in from the menu.
    w.host->answer(kGoogle, "isGameHelperAvailable", true);
    w.host->reply(kGoogle, "signIn", {"ON_SIGN_IN_SUCCESS", "", 0});
    // Signed out for the tap, so that the button starts a sign-in; signed in again before the
    // frames run, so that the successful reply finds a session.
    w.signedIn(false);
    w.menu->open();
    w.tapAt(w.centre(*w.menu->btnGamePad));
    w.signedIn(true);
    w.frames(2);
    ASSERT_EQ(w.host->callCount(kGoogle, "openSnapshot"), 1u);
    EXPECT_TRUE(w.cloudWrites().empty());

    w.snapshotReady(littleEndian(8, 0));
    // Merged first, then sent once, with the merged record.
    const auto writes = w.cloudWrites();
    ASSERT_EQ(writes.size(), 1u);
    // The highest slot 8 comes from the cloud and the resume slot 3 from the local mark. Sending
    // before merging would have put 3, 3 over the cloud's 8.
    EXPECT_EQ(writes[0].bytes, littleEndian(8, 3));
    EXPECT_DOUBLE_EQ(writes[0].time, 8);
    EXPECT_EQ(readFile(w.saveFile()), bigEndian(8, 3));
    EXPECT_FALSE(Menu::sCloudPending);

    // Signed out: local saves only.
    w.signedIn(false);
    Global::addAchievement("Les");
    // "Les" is slot 8, so only the resume slot changes, from 3 to 8. The count below stays at one.
    EXPECT_EQ(readFile(w.saveFile()), bigEndian(8, 8));
    EXPECT_EQ(w.cloudWrites().size(), 1u);
}

TEST(MenuSaves, AFailedSnapshotAnswerReleasesTheWaitingCopy) {
    MenuWorld w;
    w.signedIn(true);
    w.build();
    Global::addAchievement("Poklop");
    EXPECT_TRUE(w.cloudWrites().empty());
    w.host->sendStatus(kGoogle, "openSnapshotFailed", "other.bin");
    pellimor::PlayGamesEvent otherName(pellimor::PlayGamesEvent::ON_OPEN_SNAPSHOT_FAILED, "other.bin");
    // An answer for another file name says nothing about this save, so the copy keeps waiting even
    // though the handler has run.
    Menu::onSnapshotAnswer(otherName);
    EXPECT_TRUE(w.cloudWrites().empty());
    w.cloudAnswered();
    ASSERT_EQ(w.cloudWrites().size(), 1u);
    EXPECT_EQ(w.cloudWrites()[0].bytes, littleEndian(1, 1));
}

// ---------------------------------------------------------------------------- file failures

TEST(MenuSaves, AFailedWriteKeepsTheOldFile) {
    MenuWorld w;
    writeFile(w.saveFile(), bigEndian(4, 4));
    w.build();
    ASSERT_EQ(readFile(w.saveFile()), bigEndian(4, 4));
    {
        // A record has eight bytes, so a limit of four stops the write halfway.
        FileSizeLimit limit(4);
        Global::addAchievement("Budoar");
    }
    // The old record is whole, which a rewrite in place would not have left: truncating the file
    // loses it before the new bytes are written.
    EXPECT_EQ(readFile(w.saveFile()), bigEndian(4, 4));
    // Progress stays in memory after the failed save, so a later save can still carry it.
    EXPECT_EQ(States::maxLevel, 6);
    EXPECT_EQ(w.countLog("[SAVE] "), 1u);
    // Nothing is left beside it, and the next save goes through.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(w.saveFile().parent_path()))
        if (e.path().filename().string().find("q7save") != std::string::npos)
            names.push_back(e.path().filename().string());
    // Comparing the whole list catches both a leftover partial file and a missing save.
    EXPECT_EQ(names, std::vector<std::string>{"q7save.bin"});
    Global::addAchievement("Planina");
    EXPECT_EQ(readFile(w.saveFile()), bigEndian(7, 7));
}

TEST(MenuSaves, AFileThatCannotBeReadIsKept) {
    MenuWorld w;
    std::filesystem::create_directories(w.saveFile().parent_path());
    // A FIFO exists but holds no record, and a plain blocking open for reading would wait for a
    // writer that does not come. The build has to notice this without hanging.
    ASSERT_EQ(mkfifo(w.saveFile().c_str(), 0600), 0);
    w.build();
    EXPECT_TRUE(w.menu->bSavesReady);
    // bSavesReady and bSaveFileLocked are separate: the slots work as usual, but saving to the
    // file is off for this menu.
    EXPECT_TRUE(w.menu->bSaveFileLocked);
    EXPECT_EQ(w.unlockedTiles(), 0);
    EXPECT_EQ(w.countLog("[SAVE] cannot read the save file"), 1u);

    // Progress of this run stays in memory; the file is not replaced.
    Global::addAchievement("Poklop");
    EXPECT_EQ(States::maxLevel, 1);
    EXPECT_EQ(w.unlockedTiles(), 1);
    // Replacing the path with a new save would have turned the FIFO into a regular file.
    EXPECT_TRUE(std::filesystem::is_fifo(w.saveFile()));
}

TEST(MenuSaves, AVanishedSaveDirectoryIsMadeAgain) {
    MenuWorld w;
    w.build();
    // Removed after the build, so the directory made at the start does not help: the save itself
    // has to create the path again.
    std::filesystem::remove_all(w.saveFile().parent_path());
    Global::addAchievement("Kompotarna");
    EXPECT_EQ(readFile(w.saveFile()), bigEndian(4, 4));
    EXPECT_EQ(w.countLog("[SAVE] "), 0u);
}

TEST(MenuSaves, NoSaveDirectoryStillBuildsTheMenu) {
    MenuWorld w;
    const std::filesystem::path notADirectory = w.dir.path / "home-file";
    // A regular file stands where the home directory should be, so no directory can be created
    // below it, even by a privileged user.
    writeFile(notADirectory, Bytes{1});
    Menu::sOperatingSystem = "Mac OS X";
    Menu::sHomeDirectory = notADirectory;
    w.build();
    EXPECT_TRUE(w.menu->isBuilt());
    EXPECT_TRUE(w.menu->bSavesReady);
    // At least one, because the failure may be logged both when the file is looked for and when it
    // is written.
    EXPECT_GE(w.countLog("[SAVE] "), 1u);
    Global::addAchievement("Snekoun");
    EXPECT_EQ(States::maxLevel, 2);
    EXPECT_EQ(w.unlockedTiles(), 1);
}

TEST(MenuSaves, TheSaveDirectoryByOperatingSystem) {
    struct Case {
        const char* os;
        bool mac;
    };
    for (const Case c : {Case{"Mac OS X", true}, Case{"Linux", false}, Case{"Android", false}}) {
        SCOPED_TRACE(c.os);
        MenuWorld w;
        // Both values are set before the build, which works out the path and writes the first file
        // there.
        Menu::sOperatingSystem = c.os;
        Menu::sHomeDirectory = w.dir.path / "home";
        w.build();
        const std::filesystem::path mac = w.dir.path / "home" / "Library" / "Application Support" /
                                          "Brackenfold" / "Pellimor 2" / "q7save.bin";
        EXPECT_EQ(std::filesystem::exists(mac), c.mac);
        // Checking the other place as well shows that the file is made in one location, not in
        // both.
        EXPECT_EQ(std::filesystem::exists(w.saveFile()), !c.mac);
        EXPECT_EQ(readFile(c.mac ? mac : w.saveFile()), bigEndian(-1, 0));
    }
}

// ---------------------------------------------------------------------------- loading a slot

TEST(MenuLoad, ASlotLoadsThroughTheFade) {
    MenuWorld w;
    w.build();
    ASSERT_TRUE(w.enter("LevelA")) << w.dump();
    // Opens this tile alone, without the slots below it, so that it reacts to the tap.
    w.menu->enableSlot(1);
    w.menu->open();
    // A zoom other than 0 gives the later check of lastSceneZoom its meaning: the new level must
    // not start with the zoom of the one being left.
    cameraOf(*w.scene())._focusZoom = 0.4;
    w.tapAt(w.centre(*w.tile(1)));
    // Stage 1: the fade to black with the marker, the ambience fading, the slot remembered.
    EXPECT_EQ(w.menu->slotToLoad, 1);
    EXPECT_EQ(w.global().lastScenePosition, "Load");
    EXPECT_TRUE(w.quadInRoot());
    EXPECT_EQ(Global::currentLevel, "LevelA");
    EXPECT_EQ(w.countLog("LOAD SLOT: 1"), 1u);
    EXPECT_TRUE(w.menu->isOpen());

    // Stage 2 at the fade's end: the menu slides shut, the marker is cleared, the level changes.
    ASSERT_TRUE(w.runUntil([&] { return w.countLog("LOAD SLOT: 1") == 2; }, 40)) << w.dump();
    // The second log line marks the start of stage 2, so the state is checked in that frame,
    // before the new scene appears.
    EXPECT_FALSE(w.menu->isOpen());
    EXPECT_TRUE(w.global().lastScenePosition.empty());
    EXPECT_EQ(pellimor::States::lastSceneZoom, 0);
    ASSERT_TRUE(w.runUntilSceneShown("Poklop")) << w.dump();
    EXPECT_EQ(w.logPoklop.inits, 1);
    EXPECT_EQ(w.logA.disposals, 1);
    EXPECT_DOUBLE_EQ(w.menu->y(), 0);
    EXPECT_DOUBLE_EQ(Global::globalVolume(), 1);
    // Loading changes neither record.
    EXPECT_EQ(States::maxLevel, 1);
}

TEST(MenuLoad, ASecondTapDuringTheFadeLoadsTheLaterSlot) {
    MenuWorld w;
    w.build();
    ASSERT_TRUE(w.enter("LevelA")) << w.dump();
    // Unlike enableSlot, this opens the slots up to and including the given one, so tiles 0 and 1
    // can both be tapped.
    w.menu->enableSaveSlots(1);
    w.menu->open();
    w.tapAt(w.centre(*w.tile(1)));
    // Ten frames are still inside the fade. The second tap only replaces slotToLoad, which is read
    // when the fade ends, so "Poklop" is not started at all.
    w.frames(10);
    w.tapAt(w.centre(*w.tile(0)));
    EXPECT_EQ(w.menu->slotToLoad, 0);
    ASSERT_TRUE(w.runUntilSceneShown("Intro")) << w.dump();
    EXPECT_EQ(w.logIntro.inits, 1);
    EXPECT_EQ(w.logPoklop.inits, 0);
}

TEST(MenuLoad, RefusedWhileALevelLoadsOrOutsideTheSlots) {
    MenuWorld w;
    w.build();
    // The values lie on both sides of the valid range 0 to 11: -1 just below it, 12 just above it
    // and 40 well beyond.
    for (int bad : {-1, 12, 40}) {
        EXPECT_FALSE(w.menu->loadFromSlot(bad, true)) << bad;
        EXPECT_FALSE(w.menu->loadFromSlot(bad, false)) << bad;
    }
    Global::isLoadingScene = true;
    EXPECT_FALSE(w.menu->loadFromSlot(1, true));
    EXPECT_FALSE(w.menu->loadFromSlot(1, false));
    Global::isLoadingScene = false;
    // A refused call leaves no slot behind, so a later fade has nothing to pick up by mistake.
    EXPECT_EQ(w.menu->slotToLoad, -1);
    EXPECT_TRUE(w.global().lastScenePosition.empty());
    // Refused calls are logged too: three bad slots with two calls each make six, and the two
    // calls during a load make eight.
    EXPECT_EQ(w.countLog("LOAD SLOT: "), 8u);
}
