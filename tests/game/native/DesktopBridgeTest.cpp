// The three facades against the desktop stand-in, every operation once, and the expansion download
// as the shell drives it.
#include "app/Identity.h"
#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/AndroidPermissions.h"
#include "com/brackenfold/GoogleExtension.h"
#include "com/brackenfold/StoreKey.h"
#include "com/brackenfold/events/AlertDialogEvent.h"
#include "com/brackenfold/events/AppDetailsActivityStartedEvent.h"
#include "com/brackenfold/events/ExpansionProgressEvent.h"
#include "com/brackenfold/events/ExpansionStateEvent.h"
#include "com/brackenfold/events/ExpansionStatusEvent.h"
#include "com/brackenfold/events/PlayGamesEvent.h"
#include "com/brackenfold/events/RequestPermissionsResultEvent.h"
#include "com/brackenfold/events/StateChangedEvent.h"
#include "platform/native/DesktopExtensionHost.h"
#include "platform/runtime/HeadlessRuntime.h"
#include "trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace pellimor;
namespace fs = std::filesystem;

namespace {

// Runs the AndroidCommon, AndroidPermissions and GoogleExtension facades against a
// DesktopExtensionHost whose toasts, message boxes and log go to hooks in the fixture. Calls go
// from a facade to the host, and the answers come back as events only when the runtime steps.
// record() writes each event down as one line of text, so a test compares the whole sequence,
// order included. Listeners must be added before the step that delivers their events.
class DesktopBridge : public ::testing::Test {
protected:
    // Declared before the host, which is built on it, and so destroyed after it.
    platform::HeadlessRuntime rt;
    fs::path root;
    fs::path archive;
    std::vector<std::string> logs;
    std::vector<std::string> toasts;
    std::vector<std::string> events; // "type value" in arrival order
    std::unique_ptr<platform::DesktopExtensionHost> host;

    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable string and not a
        // temporary path's text.
        std::string tmpl = (fs::temp_directory_path() / "pellimor-bridge-XXXXXX").string();
        root = ::mkdtemp(tmpl.data());
        archive = root / "given.obb";
        // The temporary stream closes at the end of the statement, so the 3000 bytes are on disk
        // before the host is created.
        std::ofstream(archive, std::ios::binary) << std::string(3000, 'p');
        platform::DesktopExtensionSettings s;
        pellimor::Identity::apply(s);
        s.externalRoot = root / "sdcard";
        s.archiveSource = archive;
        // Smaller than the archive on purpose: 3000 bytes are copied as 2048 and then 952, which
        // makes an intermediate progress event visible.
        s.copyChunkBytes = 2048;
        s.toast = [this](const std::string& t, double) { toasts.push_back(t); };
        // Stands for the player agreeing, and is what turns the alert dialog's answer into "yes".
        s.messageBox = [](const std::string&, const std::string&) { return true; };
        s.screenSaver = [](bool) {};
        s.log = [this](const std::string& l) { logs.push_back(l); };
        host = std::make_unique<platform::DesktopExtensionHost>(rt, std::move(s));
        setTraceSink([](const std::string&) {});
    }
    void TearDown() override {
        // The facades are shared by the whole process, and the listeners from record() capture
        // this fixture, so they are reset before the host and the fixture go away.
        AndroidCommon::resetForTests();
        AndroidPermissions::resetForTests();
        GoogleExtension::resetForTests();
        host.reset();
        setTraceSink({});
        std::error_code ec;
        // The error_code overload does not throw, so a failed cleanup cannot fail the test.
        fs::remove_all(root, ec);
    }
    void record(platform::EventDispatcher& d, std::string_view type) {
        // The fixture's address identifies the listener, and the same lambda serves every event
        // type. The casts pick the value that fits the event at hand; an event that matches none
        // keeps an empty value and is recorded as its type with a trailing space.
        d.addEventListener(type, platform::ListenerId{this}, [this](platform::Event& e) {
            std::string v;
            if (auto* x = dynamic_cast<AlertDialogEvent*>(&e)) v = x->value();
            if (auto* x = dynamic_cast<StateChangedEvent*>(&e)) v = x->value();
            if (auto* x = dynamic_cast<PlayGamesEvent*>(&e)) v = x->value;
            if (auto* x = dynamic_cast<ExpansionStatusEvent*>(&e)) v = x->main ? "main" : "no main";
            if (auto* x = dynamic_cast<ExpansionStateEvent*>(&e)) v = std::to_string(x->state);
            if (auto* x = dynamic_cast<ExpansionProgressEvent*>(&e)) v = x->status;
            if (auto* x = dynamic_cast<RequestPermissionsResultEvent*>(&e))
                v = x->results().at("android.permission.READ_EXTERNAL_STORAGE") ? "granted" : "refused";
            events.push_back(e.type() + " " + v);
        });
    }
};

} // namespace

TEST_F(DesktopBridge, AndroidCommonAndPermissions) {
    AndroidCommon& common = AndroidCommon::instance();
    record(common, AlertDialogEvent::ON_ALERT_DIALOG);
    record(common, StateChangedEvent::ON_STATE_CHANGED);
    common.keepAwake(true);
    EXPECT_EQ(common.getResourceString("quitQuestion"),
              std::optional<std::string>("Do you want to quit the game?"));
    EXPECT_TRUE(common.showToast("Play Games services unavailable!"));
    EXPECT_EQ(toasts, (std::vector<std::string>{"Play Games services unavailable!"}));
    EXPECT_TRUE(common.showAlertDialog(common.getResourceString("quitQuestion")));
    // Hiding the window and showing it again produces the STOPPED and RESUMED pair expected below.
    rt.nativeStage().windowVisibilityChanged(false);
    rt.nativeStage().windowVisibilityChanged(true);

    AndroidPermissions& permissions = AndroidPermissions::instance();
    record(permissions, RequestPermissionsResultEvent::ON_REQUEST_PERMISSIONS_RESULT);
    record(permissions, AppDetailsActivityStartedEvent::ON_APP_DETAILS_ACTIVITY_STARTED);
    const std::string read = "android.permission.READ_EXTERNAL_STORAGE";
    EXPECT_TRUE(permissions.checkPermission(read));
    EXPECT_TRUE(permissions.checkPermission("android.permission.WRITE_EXTERNAL_STORAGE"));
    EXPECT_FALSE(permissions.shouldShowRequestPermissionRationale(read));
    EXPECT_TRUE(permissions.requestPermissions({read}));
    EXPECT_TRUE(permissions.startInstalledAppDetails(common.getResourceString("storagePermission")));
    EXPECT_TRUE(events.empty()); // answers come at the frame's completion step
    rt.step();
    // The events come in the order of the calls that caused them, across both facades.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "onAlertDialog yes", "onStateChanged STOPPED", "onStateChanged RESUMED",
                          "onRequestPermissionsResult granted", "onAppDetailsActivityStarted "}));
}

TEST_F(DesktopBridge, GoogleExtensionServicesAndTheExpansionDownload) {
    EXPECT_FALSE(GoogleExtension::isSupported());
    GoogleExtension& g = GoogleExtension::instance();
    for (auto type : {PlayGamesEvent::ON_SIGN_IN_SUCCESS, PlayGamesEvent::ON_SIGN_IN_FAIL,
                      PlayGamesEvent::ON_SIGN_OUT_SUCCESS, PlayGamesEvent::ON_OPEN_SNAPSHOT_READY,
                      PlayGamesEvent::ON_OPEN_SNAPSHOT_FAILED, ExpansionStatusEvent::EXPANSION_STATUS,
                      ExpansionStateEvent::EXPANSION_STATE, ExpansionProgressEvent::EXPANSION_PROGRESS})
        record(g, type);

    EXPECT_FALSE(g.isGameHelperAvailable());
    EXPECT_FALSE(g.isSignedIn());
    // Each of the two sign-in calls gets its own failure event, hence the doubled entry in the
    // expected list. Signing out reports success even though nobody was signed in.
    g.silentSignIn();
    g.signIn();
    g.signOut();
    g.reportAchievement("CgkIach000000000ab");
    g.showStandardAchievements();
    g.openSnapshot("q7save.bin");
    // No snapshot can be opened on the desktop, so reading one yields no value instead of empty
    // bytes.
    EXPECT_EQ(g.readSnapshot("q7save.bin"), std::nullopt);
    platform::ExtensionBytes record;
    record.writeInt(0);
    record.writeInt(0);
    // Writing leaves the position at the end of the eight bytes; it is set back so that the record
    // can be read from its start.
    record.setPosition(0);
    // Neither this call nor the achievement calls above produce an event, as the complete list
    // below shows.
    g.writeSnapshot("q7save.bin", record, 0);
    rt.step();
    EXPECT_EQ(events, (std::vector<std::string>{"ON_SIGN_IN_FAIL UNAVAILABLE", "ON_SIGN_IN_FAIL UNAVAILABLE",
                                                "ON_SIGN_OUT_SUCCESS ", "openSnapshotFailed q7save.bin"}));
    // Starts an empty list, so that the expectations from here on hold only the expansion events.
    events.clear();

    // The archive's place as the shell builds it.
    const std::string package = g.getPackageName().value_or("");
    EXPECT_EQ(package, "com.brackenfold.pellimor2");
    // The version number appears in the file name and again in the status queries, and the two
    // must agree for the archive to be found.
    const fs::path place =
        g.getExternalStorageDirectory() /
        ("Android/obb/" + package + "/main." + std::to_string(2033000) + "." + package + ".obb");
    EXPECT_EQ(g.getExternalStorageDirectory(), root / "sdcard");
    EXPECT_FALSE(fs::exists(place));
    // Asked before any download, while the file is absent, to get the "no main" answer that the
    // last query is compared with.
    g.getExpansionStatus(2033000);
    rt.step();
    EXPECT_EQ(events, (std::vector<std::string>{"EXPANSION_STATUS no main"}));
    g.startExpansionDownload(std::string(storeDownloadKey()));
    // Enough steps for the whole download. Each progress value reads done;total;text and starts at
    // 0 before the first chunk: 0, 2048, then 2048 + 952 = 3000.
    rt.step(5);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "EXPANSION_STATUS no main", "EXPANSION_STATE 3", "EXPANSION_STATE 4",
                          "EXPANSION_PROGRESS 0;3000;Downloading", "EXPANSION_PROGRESS 2048;3000;Downloading",
                          "EXPANSION_PROGRESS 3000;3000;Downloading", "EXPANSION_STATE 5"}));
    // The copy has arrived in full at the place built above, so the same status query now answers
    // "main".
    EXPECT_EQ(fs::file_size(place), 3000u);
    g.getExpansionStatus(2033000);
    rt.step();
    EXPECT_EQ(events.back(), "EXPANSION_STATUS main");
}
