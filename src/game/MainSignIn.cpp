// The silent sign-in at start and the answers to it.
#include "Main.h"
#include "MainSupport.h"

#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/GoogleExtension.h"
#include "com/brackenfold/events/PlayGamesEvent.h"
#include "core/Global.h"
#include "gui/Menu.h"
#include "log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/LocalStore.h"
#include "platform/runtime/Runtime.h"
#include "trace.h"

#include <cstdint>
#include <exception>

namespace pellimor {

using maindetail::boolText;

// Without force, an attempt is made only if an earlier call stored wantLogin. A forced call stores
// it before the helper check, so the wish outlasts a start without Play Games services.
void Main::GPSignIn(bool force) {
    GoogleExtension& google = GoogleExtension::instance();
    trace("GPSignIn-> IS SIGNED: " + boolText(google.isSignedIn()));
    platform::LocalStore login = GPSO();
    if (!force && !login.getBool("wantLogin")) return;
    login.setBool("wantLogin", true);
    if (!google.isGameHelperAvailable()) {
        AndroidCommon::instance().showToast(std::string("Play Games services unavailable!"));
        return;
    }
    // Both answers are listened for before silentSignIn is called, so one dispatched during the
    // call would still find its handler.
    listenTo(google, PlayGamesEvent::ON_SIGN_IN_SUCCESS, &Main::GPSonSignInSuccess);
    listenTo(google, PlayGamesEvent::ON_SIGN_IN_FAIL, &Main::GPSonSignInFail);
    // removeSignInHandlers leaves the snapshot listeners in place, so a second sign-in would add
    // them again without this test. The pair is added together, so asking for one type is enough.
    if (!google.hasEventListener(PlayGamesEvent::ON_OPEN_SNAPSHOT_READY)) {
        listenTo(google, PlayGamesEvent::ON_OPEN_SNAPSHOT_READY, &Main::GPSonSnapshotOpen);
        listenTo(google, PlayGamesEvent::ON_OPEN_SNAPSHOT_FAILED, &Main::GPSonSnapshotOpen);
    }
    GPSigning = true;
    google.silentSignIn();
}

// Takes off only the sign-in pair. The snapshot listeners must stay, because GPSonSignInSuccess
// requests the snapshot right after this call.
void Main::removeSignInHandlers() {
    GoogleExtension& google = GoogleExtension::instance();
    google.removeEventListener(PlayGamesEvent::ON_SIGN_IN_SUCCESS, this, &Main::GPSonSignInSuccess);
    google.removeEventListener(PlayGamesEvent::ON_SIGN_IN_FAIL, this, &Main::GPSonSignInFail);
}

void Main::GPSonSignInSuccess(PlayGamesEvent& event) {
    trace("GPSonSignInSuccess: " + event.type() + " GPSigning: " + boolText(GPSigning));
    GPSigning = false;
    onReadyToStart();
    removeSignInHandlers();
    GoogleExtension::instance().openSnapshot(Global::saveFileName);
}

// A failed sign-in lets the game start just as a successful one does; only the follow-up differs.
void Main::GPSonSignInFail(PlayGamesEvent& event) {
    trace("GPSonSignInFail: " + event.type() + " " + event.value);
    GPSigning = false;
    onReadyToStart();
    // "CANCEL" leaves a one-byte .noLogin file and shows no message; any other value shows the
    // loginFailed toast.
    if (event.value == "CANCEL") {
        // A failed write is only logged, so the handlers below are still removed.
        try {
            const std::uint8_t one = 1;
            platform::atomicReplace(mRuntime.directories().applicationStorage() / ".noLogin",
                                    std::span<const std::uint8_t>(&one, 1));
        } catch (const std::exception& e) {
            log(std::string("[MAIN] .noLogin: ") + e.what());
        }
    } else {
        AndroidCommon& common = AndroidCommon::instance();
        common.showToast(common.getResourceString("loginFailed"));
    }
    removeSignInHandlers();
}

void Main::GPSonSnapshotOpen(PlayGamesEvent& event) {
    trace("GPSonSnapshotOpen: " + event.type() + " " + event.value + " GPSigning: " + boolText(GPSigning));
    // One rule for every reader of the cloud copy: the save record's answer only, its first number
    // merged into the menu's slots, or into maxLevel while there is no menu yet.
    Menu::onSnapshotAnswer(event);
}

} // namespace pellimor
