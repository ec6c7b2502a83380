#include "platform/native/DesktopExtensionHost.h"
#include "platform/runtime/HeadlessRuntime.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
namespace fs = std::filesystem;

namespace {

// The application the host stands in for in these tests.
constexpr const char* kPackage = "com.brackenfold.pellimor2";
constexpr const char* kCommon = "com.brackenfold.AndroidCommon";
constexpr const char* kPermissions = "com.brackenfold.AndroidPermissions";
constexpr const char* kGames = "com.brackenfold.GoogleExtension";

constexpr const char* kKey = "MIIBIjANBgkqhkiG9w0BAQEFAAOCAQ8AMIIBCgKCAQEAsecretKEY";

std::vector<char> fileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::vector<char>& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class DesktopHost : public ::testing::Test {
protected:
    HeadlessRuntime rt;
    TempDir dir;
    std::vector<std::string> logs;
    std::vector<std::pair<std::string, double>> toasts;
    std::vector<bool> screenSaver;
    std::vector<std::pair<std::string, std::string>> questions;
    bool answerYes = true;
    std::function<void()> insideBox;
    std::unique_ptr<DesktopExtensionHost> host;
    std::vector<std::string> statuses; // "code:level" of every context made by open()

    DesktopExtensionSettings settings() {
        DesktopExtensionSettings s;
        s.packageName = kPackage;
        s.commonExtension = kCommon;
        s.permissionsExtension = kPermissions;
        s.gamesExtension = kGames;
        s.expansionVersion = 2033000;
        s.dialogTitle = "Pellimor 2";
        s.externalRoot = dir.path / "external";
        s.toast = [this](const std::string& t, double sec) { toasts.emplace_back(t, sec); };
        s.messageBox = [this](const std::string& title, const std::string& message) {
            questions.emplace_back(title, message);
            if (insideBox) insideBox();
            return answerYes;
        };
        s.screenSaver = [this](bool awake) { screenSaver.push_back(awake); };
        s.log = [this](const std::string& line) { logs.push_back(line); };
        return s;
    }
    void makeHost(DesktopExtensionSettings s) {
        host = std::make_unique<DesktopExtensionHost>(rt, std::move(s));
    }
    void SetUp() override { makeHost(settings()); }
    void TearDown() override { host.reset(); }

    std::shared_ptr<ExtensionContext> open(std::string_view id) {
        auto c = host->createContext(id, "");
        if (c)
            c->addEventListener(StatusEvent::STATUS, ListenerId{this}, [this](Event& e) {
                auto& s = static_cast<StatusEvent&>(e);
                statuses.push_back(s.code() + ":" + s.level());
            });
        return c;
    }
    fs::path archivePath() const {
        return dir.path /
               "external/Android/obb/com.brackenfold.pellimor2/main.2033000.com.brackenfold.pellimor2.obb";
    }
    bool anyLineHolds(const std::string& needle) const {
        for (const auto& l : logs)
            if (l.find(needle) != std::string::npos) return true;
        for (const auto& s : statuses)
            if (s.find(needle) != std::string::npos) return true;
        return false;
    }
};

} // namespace

TEST_F(DesktopHost, HasTheThreeExtensionsAndNothingElse) {
    EXPECT_TRUE(open(kCommon));
    EXPECT_TRUE(open(kPermissions));
    EXPECT_TRUE(open(kGames));
    EXPECT_FALSE(open("com.brackenfold.Other"));
    EXPECT_EQ(host->manufacturer(), "Linux");
    auto c = open(kCommon);
    EXPECT_TRUE(c->call("noSuchFunction").isNone());
    EXPECT_EQ(logs.back(), "[NATIVE] com.brackenfold.AndroidCommon has no function \"noSuchFunction\"");
}

TEST_F(DesktopHost, CommonKeepsAwakeAnswersResourceStringsAndShowsToasts) {
    auto c = open(kCommon);
    c->call("keepAwake", {true});
    c->call("keepAwake", {false});
    EXPECT_EQ(screenSaver, (std::vector<bool>{true, false}));

    std::vector<std::string> texts;
    for (const char* id : {"quitQuestion", "GPSignOut", "loginFailed", "storagePermission"}) {
        const ExtensionValue v = c->call("getResourceString", {id});
        ASSERT_TRUE(v.asText()) << id;
        EXPECT_NE(*v.asText(), id);
        texts.push_back(*v.asText());
    }
    EXPECT_EQ(texts[0], "Do you want to quit the game?");
    EXPECT_EQ(c->call("getResourceString", {"noSuchId"}), ExtensionValue("noSuchId"));

    EXPECT_EQ(c->call("showToast", {"Hello there", std::int32_t(0)}), ExtensionValue(true));
    EXPECT_EQ(logs.back(), "[TOAST] Hello there");
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], (std::pair<std::string, double>{"Hello there", 2.0}));
    c->call("showToast", {std::int32_t(3)}); // a message of the wrong kind shows an empty toast
    EXPECT_EQ(logs.back(), "[TOAST] ");
}

TEST_F(DesktopHost, AlertDialogAsksOneQuestionAtATimeAndAnswersAfterTheCall) {
    auto c = open(kCommon);
    ExtensionValue nested;
    insideBox = [&] { nested = c->call("showAlertDialog", {"again?", ExtensionValue()}); };
    EXPECT_EQ(c->call("showAlertDialog", {"Quit?", ExtensionValue()}), ExtensionValue(true));
    EXPECT_EQ(nested, ExtensionValue(false)); // not shown while the first is open
    EXPECT_EQ(questions, (std::vector<std::pair<std::string, std::string>>{{"Quit?", ""}}));
    EXPECT_TRUE(statuses.empty());
    rt.step();
    EXPECT_EQ(statuses, (std::vector<std::string>{"onAlertDialog:yes"}));

    insideBox = nullptr;
    answerYes = false;
    c->call("showAlertDialog", {"Sign out?", "really"});
    rt.step();
    EXPECT_EQ(questions.back(), (std::pair<std::string, std::string>{"Sign out?", "really"}));
    EXPECT_EQ(statuses.back(), "onAlertDialog:no");
}

TEST_F(DesktopHost, WindowVisibilityBecomesLifecycleStates) {
    auto c = open(kCommon);
    rt.nativeStage().windowVisibilityChanged(false);
    rt.nativeStage().windowVisibilityChanged(true);
    rt.step();
    EXPECT_EQ(statuses, (std::vector<std::string>{"onStateChanged:STOPPED", "onStateChanged:RESUMED"}));
    // The connection's end takes the window listeners with it.
    c.reset();
    EXPECT_FALSE(rt.nativeStage().hasEventListener(NativeStage::DEACTIVATE));
    EXPECT_FALSE(rt.nativeStage().hasEventListener(NativeStage::ACTIVATE));
}

TEST_F(DesktopHost, PermissionsAreAllGranted) {
    auto c = open(kPermissions);
    EXPECT_EQ(c->call("checkPermission", {"android.permission.READ_EXTERNAL_STORAGE"}), ExtensionValue(true));
    EXPECT_EQ(c->call("shouldShowRequestPermissionRationale", {"x"}), ExtensionValue(false));
    EXPECT_EQ(c->call("requestPermissions", {std::vector<std::string>{"a.READ", "a.WRITE"}}),
              ExtensionValue(true));
    EXPECT_EQ(c->call("startInstalledAppDetails", {"why", ExtensionValue()}), ExtensionValue(true));
    rt.step();
    EXPECT_EQ(statuses, (std::vector<std::string>{"onRequestPermissionsResult:a.READ 1 a.WRITE 1",
                                                  "onAppDetailsActivityStarted:"}));
}

TEST_F(DesktopHost, GameServicesAreUnavailableAndKeepNothing) {
    auto c = open(kGames);
    EXPECT_EQ(c->call("getExternalStorageDirectory"), ExtensionValue((dir.path / "external").string()));
    EXPECT_EQ(c->call("getPackageName"), ExtensionValue("com.brackenfold.pellimor2"));
    EXPECT_EQ(c->call("isGameHelperAvailable"), ExtensionValue(false));
    EXPECT_EQ(c->call("isSignedIn"), ExtensionValue(false));
    c->call("writeSnapshot", {"q7save.bin", ExtensionBytes({1, 0, 0, 0}), 1.0});
    EXPECT_TRUE(c->call("readSnapshot", {"q7save.bin"}).isNone());
    c->call("reportAchievement", {"CgkI0123456789abcd", 0.0});
    c->call("showStandardAchievements");
    c->call("silentSignIn");
    c->call("signIn");
    c->call("signOut");
    c->call("openSnapshot", {"q7save.bin"});
    rt.step();
    // Each sign-in still gets the one answer its caller waits for.
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"ON_SIGN_IN_FAIL:UNAVAILABLE", "ON_SIGN_IN_FAIL:UNAVAILABLE",
                                        "ON_SIGN_OUT_SUCCESS:", "openSnapshotFailed:q7save.bin"}));
    EXPECT_TRUE(c->call("isSignedIn") == ExtensionValue(false));
    EXPECT_TRUE(fs::is_empty(dir.path)); // nothing written anywhere
}

TEST_F(DesktopHost, ExpansionStatusFollowsTheArchiveAtItsPath) {
    auto c = open(kGames);
    EXPECT_EQ(host->expansionPath(2033000), archivePath());
    c->call("getExpansionStatus", {std::int32_t(2033000), std::int32_t(1)});
    fs::create_directories(archivePath()); // a directory there is no archive
    c->call("getExpansionStatus", {std::int32_t(2033000), std::int32_t(1)});
    fs::remove(archivePath());
    writeFile(archivePath(), {'A'});
    c->call("getExpansionStatus", {std::int32_t(2033000), std::int32_t(1)});
    c->call("getExpansionStatus", {std::int32_t(7), std::int32_t(1)}); // another version's name
    rt.step();
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"EXPANSION_STATUS:missing", "EXPANSION_STATUS:missing",
                                        "EXPANSION_STATUS:found,true,false", "EXPANSION_STATUS:missing"}));
}

TEST_F(DesktopHost, DownloadWithoutAnArchiveFailsAndSaysWhy) {
    auto c = open(kGames);
    c->call("startExpansionDownload", {kKey});
    rt.step();
    EXPECT_EQ(statuses, (std::vector<std::string>{"EXPANSION_STATE:16"}));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("--archive FILE"), std::string::npos);
    EXPECT_FALSE(anyLineHolds(kKey));
    EXPECT_FALSE(fs::exists(archivePath()));
}

TEST_F(DesktopHost, DownloadCopiesTheArchiveSoThatItAppearsOnlyComplete) {
    std::vector<char> archive(2500);
    for (size_t i = 0; i < archive.size(); ++i)
        archive[i] = static_cast<char>(i * 7);
    const fs::path source = dir.path / "given.obb";
    writeFile(source, archive);
    DesktopExtensionSettings s = settings();
    s.archiveSource = source;
    s.copyChunkBytes = 1000;
    makeHost(std::move(s));
    auto c = open(kGames);
    c->call("getExpansionStatus", {std::int32_t(2033000), std::int32_t(1)});
    c->call("startExpansionDownload", {kKey});
    c->call("startExpansionDownload", {kKey}); // one download at a time
    EXPECT_TRUE(host->isDownloading());
    for (int frame = 0; frame < 20 && (statuses.empty() || statuses.back() != "EXPANSION_STATE:5"); ++frame) {
        rt.step();
        if (fs::exists(archivePath())) {
            EXPECT_EQ(fileBytes(archivePath()), archive) << "a partial archive at frame " << frame;
        }
    }
    EXPECT_EQ(statuses,
              (std::vector<std::string>{"EXPANSION_STATUS:missing", "EXPANSION_STATE:3", "EXPANSION_STATE:4",
                                        "EXPANSION_PROGRESS:0;2500;Downloading",
                                        "EXPANSION_PROGRESS:1000;2500;Downloading",
                                        "EXPANSION_PROGRESS:2000;2500;Downloading",
                                        "EXPANSION_PROGRESS:2500;2500;Downloading", "EXPANSION_STATE:5"}));
    EXPECT_EQ(fileBytes(archivePath()), archive);
    EXPECT_FALSE(host->isDownloading());
    EXPECT_EQ(std::distance(fs::directory_iterator(archivePath().parent_path()), fs::directory_iterator{}),
              1);
    EXPECT_FALSE(anyLineHolds(kKey));
    for (const auto& st : statuses)
        EXPECT_EQ(st.find(dir.path.string()), std::string::npos) << st;
    c->call("getExpansionStatus", {std::int32_t(2033000), std::int32_t(1)});
    rt.step();
    EXPECT_EQ(statuses.back(), "EXPANSION_STATUS:found,true,false");
}

TEST_F(DesktopHost, DownloadFailuresLeaveNoArchive) {
    struct Case {
        const char* name;
        bool sourceExists;
        bool rootIsAFile;
        const char* state;
    };
    const Case cases[] = {
        {"unreadable source", false, false, "EXPANSION_STATE:16"},
        {"unwritable storage", true, true, "EXPANSION_STATE:19"},
    };
    for (const Case& k : cases) {
        TempDir d;
        const fs::path source = d.path / "given.obb";
        if (k.sourceExists) writeFile(source, std::vector<char>(10, 'x'));
        DesktopExtensionSettings s = settings();
        s.externalRoot = d.path / "root";
        if (k.rootIsAFile) writeFile(s.externalRoot, {'f'});
        s.archiveSource = source;
        makeHost(std::move(s));
        statuses.clear();
        logs.clear();
        auto c = open(kGames);
        c->call("startExpansionDownload", {kKey});
        rt.step(3);
        EXPECT_EQ(statuses, (std::vector<std::string>{k.state})) << k.name;
        ASSERT_FALSE(logs.empty()) << k.name;
        EXPECT_NE(logs.back().find("cannot install the archive"), std::string::npos) << k.name;
        EXPECT_FALSE(host->isDownloading()) << k.name;
        EXPECT_FALSE(anyLineHolds(kKey)) << k.name;
        c.reset();
        host.reset();
    }
}

TEST_F(DesktopHost, DroppingTheHostMidDownloadRemovesThePartialFile) {
    const fs::path source = dir.path / "given.obb";
    writeFile(source, std::vector<char>(5000, 'z'));
    DesktopExtensionSettings s = settings();
    s.archiveSource = source;
    s.copyChunkBytes = 1000;
    makeHost(std::move(s));
    auto c = open(kGames);
    c->call("startExpansionDownload", {""});
    rt.step(2);
    const fs::path dirOfArchive = archivePath().parent_path();
    EXPECT_EQ(std::distance(fs::directory_iterator(dirOfArchive), fs::directory_iterator{}), 1); // the .part
    host.reset();
    rt.step(2); // queued copy steps find nothing to do
    EXPECT_TRUE(fs::is_empty(dirOfArchive));
}

TEST_F(DesktopHost, ContextLetGoWhileItsDialogIsOpenSurvivesTheCall) {
    auto c = open(kCommon);
    ExtensionContext* raw = c.get();
    insideBox = [&] { c.reset(); }; // the only owner goes while the call runs
    EXPECT_EQ(raw->call("showAlertDialog", {"Quit?", ExtensionValue()}), ExtensionValue(true));
    rt.step();
    EXPECT_TRUE(statuses.empty()); // the answer has nobody to go to
}
