/*
 * Sends requests to the native extension by method name and turns the status messages that come
 * back into typed events. instance() builds the one shared facade on first use, and the wrappers
 * pass their arguments on through callVoid, callBool, callText or callBytes. Plain questions such
 * as isSignedIn() are answered by the return value. Requests such as silentSignIn() or
 * openSnapshot() return nothing; their answer arrives as a code and a level text in
 * dispatchStatus, which chooses the event class by the code. Listeners should therefore be in
 * place before such a request is made.
 */
#include "com/brackenfold/GoogleExtension.h"

#include "com/brackenfold/events/ExpansionProgressEvent.h"
#include "com/brackenfold/events/ExpansionStateEvent.h"
#include "com/brackenfold/events/ExpansionStatusEvent.h"
#include "com/brackenfold/events/PlayGamesEvent.h"
#include "com/brackenfold/events/VolumeEvent.h"
#include "platform/native/ExtensionHost.h"

namespace pellimor {

// Only instance() can name it, so only instance() constructs the facade.
struct GoogleExtension::SingletonEnforcer {};

std::shared_ptr<GoogleExtension> GoogleExtension::sInstance;

GoogleExtension::GoogleExtension(const SingletonEnforcer&)
    : ExtensionFacade(EXTENSION_ID, "GoogleExtension extension is not supported on this platform.") {}

GoogleExtension& GoogleExtension::instance() {
    if (!sInstance) {
        // The pointer is set before "init" is sent, so a call to instance() made while "init" runs
        // finds this facade and does not build a second one.
        sInstance = std::make_shared<GoogleExtension>(SingletonEnforcer{});
        sInstance->callVoid("init");
    }
    return *sInstance;
}

void GoogleExtension::resetForTests() {
    // References handed out by instance() must not be used after this. The next instance() builds
    // a new facade and sends "init" again.
    sInstance.reset();
}

bool GoogleExtension::isSupported() {
    return platform::ExtensionHost::deviceManufacturer().find("Android") != std::string::npos;
}

// The result says whether the code was recognised: false means that no event was dispatched.
bool GoogleExtension::dispatchStatus(const std::string& code, const std::string& level) {
    if (code == VolumeEvent::STATUS) {
        // The level becomes a number here, so "0.5" arrives as 0.5. A text that is not a number
        // still gives an event, with NaN as its volume.
        VolumeEvent e(code, VolumeEvent::parseVolume(level));
        dispatchEvent(e);
    } else if (code == PlayGamesEvent::ON_SIGN_IN_SUCCESS || code == PlayGamesEvent::ON_SIGN_IN_FAIL ||
               code == PlayGamesEvent::ON_SIGN_OUT_SUCCESS ||
               code == PlayGamesEvent::ON_OPEN_SNAPSHOT_READY ||
               code == PlayGamesEvent::ON_OPEN_SNAPSHOT_FAILED) {
        // The code itself becomes the event's type, so the five answers share one class and
        // listeners still tell them apart.
        PlayGamesEvent e(code, level);
        dispatchEvent(e);
    } else if (code == ExpansionStatusEvent::EXPANSION_STATUS) {
        ExpansionStatusEvent e(code, level);
        dispatchEvent(e);
    } else if (code == ExpansionStateEvent::EXPANSION_STATE) {
        ExpansionStateEvent e(code, level);
        dispatchEvent(e);
    } else if (code == ExpansionProgressEvent::EXPANSION_PROGRESS) {
        ExpansionProgressEvent e(code, level);
        dispatchEvent(e);
    } else {
        return false;
    }
    return true;
}

std::filesystem::path GoogleExtension::getExternalStorageDirectory() {
    return std::filesystem::path(callText("getExternalStorageDirectory").value_or(std::string()));
}

std::optional<std::string> GoogleExtension::getPackageName() {
    return callText("getPackageName");
}

bool GoogleExtension::isGameHelperAvailable() {
    return callBool("isGameHelperAvailable");
}

bool GoogleExtension::isSignedIn() {
    return callBool("isSignedIn");
}

void GoogleExtension::silentSignIn() {
    callVoid("silentSignIn");
}

void GoogleExtension::signIn() {
    callVoid("signIn");
}

void GoogleExtension::signOut() {
    callVoid("signOut");
}

void GoogleExtension::reportAchievement(const std::string& id, double percent) {
    callVoid("reportAchievement", {id, percent});
}

void GoogleExtension::showStandardAchievements() {
    callVoid("showStandardAchievements");
}

void GoogleExtension::openSnapshot(const std::string& name) {
    callVoid("openSnapshot", {name});
}

std::optional<platform::ExtensionBytes> GoogleExtension::readSnapshot(const std::string& name) {
    return callBytes("readSnapshot", {name});
}

void GoogleExtension::writeSnapshot(const std::string& name, const platform::ExtensionBytes& data,
                                    double time) {
    callVoid("writeSnapshot", {name, data, time});
}

void GoogleExtension::getExpansionStatus(std::int32_t mainVersion, std::int32_t patchVersion) {
    callVoid("getExpansionStatus", {mainVersion, patchVersion});
}

void GoogleExtension::startExpansionDownload(const std::string& key) {
    callVoid("startExpansionDownload", {key});
}

} // namespace pellimor
