// The storage permission asked for when the archive exists but cannot be opened.
#include "AssetsWorld.h"

#include <gtest/gtest.h>

using namespace pellimor;
using assetstest::packOf;
using assetstest::World;
using platform::ExtensionValue;
using platform::ScriptedExtensionHost;

namespace {

const std::string kPermissions(AndroidPermissions::EXTENSION_ID);
const std::string kCommon(AndroidCommon::EXTENSION_ID);

ScriptedExtensionHost::Answer answer(ExtensionValue v) {
    return {std::move(v), {}};
}

// The directory is made in the constructor so that each test starts with the obstacle in place
// before its first preload.
struct PermissionWorld : World {
    PermissionWorld() {
        // The archive's place holds a directory: it exists but cannot be opened.
        std::filesystem::create_directories(archivePath());
    }
    void putArchiveInPlace() {
        // The path must be cleared first, because a file cannot be written where a directory
        // stands. The removal works because that directory is empty.
        std::filesystem::remove(archivePath());
        packer::ArchiveWriter archive;
        archive.add("Univerzal_A", packOf("Univerzal").bytes());
        writeArchive(archive);
    }
    // The answer to the permission request carries this status text.
    void answerRequestsWith(const std::string& results) {
        host->reply(kPermissions, "requestPermissions", {"onRequestPermissionsResult", results}, true);
    }
};

} // namespace

TEST(StoragePermission, GrantedLoadsWithTheCallbackGivenBefore) {
    PermissionWorld w;
    // The answers are used in order: the first check says no and leads to the request, the second,
    // made after the player's answer, says yes and lets the load go on.
    w.host->script(kPermissions, "checkPermission", {answer(false), answer(true)});
    w.answerRequestsWith("android.permission.READ_EXTERNAL_STORAGE 1 ");
    int called = 0;
    Assets::addAssetFileToPreloadQue("Univerzal_A");
    // The callback is passed once, before the question is asked. It has to survive the wait and
    // run a single time when the load finally ends, which `called` counts.
    w.assets().preloadFiles([&] { ++called; });
    EXPECT_TRUE(w.sawLine("PERMISION READ: false"));
    // This must be an ASSERT, as the next statement indexes the first recorded call.
    ASSERT_EQ(w.host->callCount(kPermissions, "requestPermissions"), 1u);
    EXPECT_EQ(w.host->callsTo(kPermissions, "requestPermissions")[0].args.at(0),
              ExtensionValue(std::vector<std::string>{"android.permission.READ_EXTERNAL_STORAGE"}));
    EXPECT_TRUE(Main::bHoubaPaused) << "the loader figure stands still while the question is open";

    // The swap happens between the question and the frames that deliver its answer. Done before
    // the preload, the archive would open at once and nothing would be asked.
    w.putArchiveInPlace();
    w.runUntilIdle();
    EXPECT_TRUE(w.sawLine("event.results['android.permission.READ_EXTERNAL_STORAGE'] = true"));
    EXPECT_FALSE(Main::bHoubaPaused);
    EXPECT_TRUE(Assets::isFileLoaded("Univerzal"));
    EXPECT_EQ(called, 1);
    EXPECT_EQ(w.host->callCount(kPermissions, "requestPermissions"), 1u);
}

TEST(StoragePermission, RefusalWithRationaleAsksAgainAndTheCheckAloneDecides) {
    PermissionWorld w;
    // The check gives the same refusal every time, so the asking never ends by itself. The test
    // therefore advances frame by frame: the preload makes request 1, and each frame delivers an
    // answer and makes the next, giving 2 and then 3.
    w.host->answer(kPermissions, "checkPermission", false);
    w.host->answer(kPermissions, "shouldShowRequestPermissionRationale", true);
    // The answer claims the permission; checkPermission says otherwise and wins.
    w.answerRequestsWith("android.permission.READ_EXTERNAL_STORAGE 1 ");
    Assets::addAssetFileToPreloadQue("Univerzal_A");
    w.assets().preloadFiles();
    w.frame();
    EXPECT_TRUE(w.sawLine("shouldShowRequestPermissionRationale for STORAGE: true"));
    EXPECT_EQ(w.host->callCount(kPermissions, "requestPermissions"), 2u);
    w.frame();
    EXPECT_EQ(w.host->callCount(kPermissions, "requestPermissions"), 3u) << "as often as the player refuses";
    EXPECT_TRUE(Main::bHoubaPaused);
    // The archive was never opened, so the preload has left no file system behind.
    EXPECT_FALSE(Assets::fsOBB);
    EXPECT_EQ(w.host->callCount(kPermissions, "startInstalledAppDetails"), 0u);
}

TEST(StoragePermission, RefusedForGoodOpensTheDetailsScreenOnceThenExits) {
    PermissionWorld w;
    w.host->answer(kPermissions, "checkPermission", false);
    // Without a rationale to show, a refusal counts as final; this one answer separates this path
    // from the repeated asking in the test above.
    w.host->answer(kPermissions, "shouldShowRequestPermissionRationale", false);
    w.host->answer(kCommon, "getResourceString", std::string("Allow storage, please"));
    w.host->reply(kPermissions, "startInstalledAppDetails", {"onAppDetailsActivityStarted", "", 0, true},
                  true);
    // An empty status text names no permission at all, which is why the logged result is undefined
    // rather than false.
    w.answerRequestsWith("");
    Assets::addAssetFileToPreloadQue("Univerzal_A");
    w.assets().preloadFiles();
    w.frame();
    EXPECT_TRUE(w.sawLine("event.results['android.permission.READ_EXTERNAL_STORAGE'] = undefined"));
    ASSERT_EQ(w.host->callCount(kPermissions, "startInstalledAppDetails"), 1u);
    const auto call = w.host->callsTo(kPermissions, "startInstalledAppDetails")[0];
    EXPECT_EQ(call.args.at(0), ExtensionValue(std::string("Allow storage, please")));
    EXPECT_TRUE(call.args.at(1).isNone()) << "no OK text";
    EXPECT_EQ(w.host->callsTo(kCommon, "getResourceString")[0].args.at(0),
              ExtensionValue(std::string("storagePermission")));
    EXPECT_TRUE(w.sawLine("startInstalledAppDetails: true"));
    EXPECT_FALSE(w.rt.exitRequested()) << "the exit waits until the screen has opened";

    // The reply saying that the details screen has started is held back until here. This lets the
    // test see both states: no exit while the reply is outstanding, and the exit once a frame has
    // delivered it.
    w.host->releaseHeld();
    w.frame();
    EXPECT_TRUE(w.sawLine("onAppDetailsActivityStarted"));
    EXPECT_TRUE(w.rt.exitRequested());
    EXPECT_EQ(w.host->callCount(kPermissions, "startInstalledAppDetails"), 1u);
}

TEST(StoragePermission, HeldButUnopenableArchiveShowsTheReasonOnTheFatalScreen) {
    PermissionWorld w;
    // With the permission already granted, asking for it could not help, so the failure to open is
    // reported as an error and no request is made.
    w.host->answer(kPermissions, "checkPermission", true);
    Assets::addAssetFileToPreloadQue("Univerzal_A");
    EXPECT_ANY_THROW(w.assets().preloadFiles());
    // The frames after the exception show that nothing starts late: no permission request and no
    // sign-in follow the failed load.
    w.frames(3);
    EXPECT_TRUE(w.sawLine("PERMISION READ: true"));
    EXPECT_EQ(w.host->callCount(kPermissions, "requestPermissions"), 0u);
    EXPECT_FALSE(Main::bHoubaPaused);
    EXPECT_FALSE(Assets::fsOBB);
    // The reason comes from the directory the world's constructor put in the archive's place.
    EXPECT_NE(w.fatal().find("it is a directory"), std::string::npos) << w.fatal();
    EXPECT_NE(w.fatal().find("while opening the expansion archive"), std::string::npos) << w.fatal();
    EXPECT_TRUE(AssetsTestAccess::stopped(w.assets()));
    EXPECT_EQ(w.host->callCount(GoogleExtension::EXTENSION_ID, "silentSignIn"), 0u);
}
