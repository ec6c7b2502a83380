#include "Main.h"

#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/GoogleExtension.h"
#include "com/brackenfold/StoreKey.h"
#include "com/brackenfold/events/ExpansionStateEvent.h"
#include "com/brackenfold/events/ExpansionStatusEvent.h"
#include "com/brackenfold/events/PlayGamesEvent.h"
#include "core/Assets.h"
#include "core/Global.h"
#include "display/TimelineShape2.h"
#include "log.h"
#include "platform/display/Framework.h"
#include "platform/gpu/GpuContext.h"
#include "platform/io/LocalStore.h"
#include "platform/runtime/Runtime.h"
#include "trace.h"

#include <algorithm>
#include <system_error>

namespace pellimor {

namespace {

// A package name is dot-separated identifiers: letters, digits and underscores, no segment empty
// or starting with a digit. Anything else would let the native side steer the archive's path.
bool isPlainPackageName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    bool segmentStart = true;
    for (char c : name) {
        if (c == '.') {
            if (segmentStart) return false;
            segmentStart = true;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && !segmentStart)) return false;
        segmentStart = false;
    }
    return !segmentStart;
}

} // namespace

double Main::mScaleFactor = 1;
bool Main::bHoubaPaused = false;
std::optional<std::filesystem::path> Main::GPMainOBB;

Main::Main(platform::Runtime& runtime)
    : mRuntime(runtime), mPrevious(Global::main), mEnterFrame(platform::Event::ENTER_FRAME) {
    Global::main = this;
    mScaleFactor = runtime.nativeStage().contentScaleFactor();
    runtime.nativeStage().addEventListener(platform::Event::ENTER_FRAME, this, &Main::onNativeEnterFrame);
}

Main::~Main() {
    mRuntime.nativeStage().removeEventListener(platform::Event::ENTER_FRAME, this, &Main::onNativeEnterFrame);
    if (Global::main == this) Global::main = mPrevious;
}

Main* Main::current() {
    return Global::main;
}

void Main::resetForTests() {
    GPMainOBB.reset();
    bHoubaPaused = false;
    mScaleFactor = 1;
}

platform::NativeStage& Main::stage() {
    return mRuntime.nativeStage();
}

void Main::onNativeEnterFrame(platform::Event&) {
    mEnterFrame.resetPropagation();
    dispatchEvent(mEnterFrame);
}

std::optional<std::filesystem::path> Main::getGPMainOBB() {
    if (GPMainOBB) return GPMainOBB;
    GoogleExtension& google = GoogleExtension::instance();
    const std::optional<std::string> package = google.getPackageName();
    if (!package || !isPlainPackageName(*package)) {
        log("[MAIN] package name refused: " + package.value_or(std::string()));
        return std::nullopt;
    }
    const std::filesystem::path file =
        google.getExternalStorageDirectory() / "Android" / "obb" / *package /
        ("main." + std::to_string(kMainExpansionVersion) + "." + *package + ".obb");
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        GPMainOBB = file;
        return GPMainOBB;
    }
    if (!google.hasEventListener(ExpansionStatusEvent::EXPANSION_STATUS))
        google.addEventListener(
            ExpansionStatusEvent::EXPANSION_STATUS, platform::ListenerId{&GPMainOBB, 1},
            [](platform::Event& e) { expansionFilesStatusHandler(static_cast<ExpansionStatusEvent&>(e)); });
    try {
        google.getExpansionStatus(kMainExpansionVersion);
    } catch (const std::exception& e) {
        log(std::string("beginHandler getStatus E!!!!! ") + e.what());
    }
    return std::nullopt;
}

void Main::expansionFilesStatusHandler(ExpansionStatusEvent& event) {
    log(std::string("Status:  main: ") + (event.main ? "true" : "false") +
        " patch: " + (event.patch ? "true" : "false"));
    GoogleExtension& google = GoogleExtension::instance();
    google.removeEventListener(ExpansionStatusEvent::EXPANSION_STATUS, platform::ListenerId{&GPMainOBB, 1});
    if (event.main) return;
    log("start dl");
    google.addEventListener(
        ExpansionStateEvent::EXPANSION_STATE, platform::ListenerId{&GPMainOBB, 2},
        [](platform::Event& e) { expansionFilesStateHandler(static_cast<ExpansionStateEvent&>(e)); });
    google.startExpansionDownload(std::string(storeDownloadKey()));
}

void Main::expansionFilesStateHandler(ExpansionStateEvent& event) {
    log("expansionFilesStateHandler info.state:" + std::to_string(event.state));
    if (event.state == ExpansionStateEvent::STATE_COMPLETED) {
        log("EXPANSION DOWNLOAD COMPLETED");
        GoogleExtension::instance().removeEventListener(ExpansionStateEvent::EXPANSION_STATE,
                                                        platform::ListenerId{&GPMainOBB, 2});
        Assets::instance().preloadFiles();
        return;
    }
    bHoubaPaused = event.state > ExpansionStateEvent::STATE_COMPLETED;
}

void Main::GPSignIn(bool force) {
    platform::LocalStore login("login", mRuntime.directories());
    if (!force && !login.getBool("wantLogin")) return;
    login.setBool("wantLogin", true);
    GoogleExtension& google = GoogleExtension::instance();
    if (!google.isGameHelperAvailable()) {
        AndroidCommon::instance().showToast(std::string("Play Games services unavailable!"));
        return;
    }
    google.addEventListener(PlayGamesEvent::ON_SIGN_IN_SUCCESS, this, &Main::onSignInAnswer);
    google.addEventListener(PlayGamesEvent::ON_SIGN_IN_FAIL, this, &Main::onSignInAnswer);
    bSignInPending = true;
    google.silentSignIn();
}

void Main::onSignInAnswer(PlayGamesEvent&) {
    GoogleExtension& google = GoogleExtension::instance();
    google.removeEventListener(PlayGamesEvent::ON_SIGN_IN_SUCCESS, this, &Main::onSignInAnswer);
    google.removeEventListener(PlayGamesEvent::ON_SIGN_IN_FAIL, this, &Main::onSignInAnswer);
    bSignInPending = false;
    onReadyToStart();
}

void Main::setCoverLogoProgress(double value) {
    mCoverLogoProgress = std::clamp(value + 0.1, 0.0, 1.0);
}

void Main::onReadyToStart() {
    bool contextLost = false;
    if (platform::Framework* framework = platform::Framework::current()) {
        const std::string driver = framework->gpu().driverInfo();
        contextLost = driver.empty() || driver == "Disposed";
    }
    const bool ready = !bSignInPending && Assets::hasInstance() && Assets::instance().isNotPreloading() &&
                       Assets::isFileLoaded("Univerzal") && !contextLost;
    if (!ready) {
        trace("GP: not yet ready to start!");
        return;
    }
    // The shape program exists before the first scene is made.
    TimelineShape2::registerPrograms();
    ++mStartsAllowed;
}

} // namespace pellimor
