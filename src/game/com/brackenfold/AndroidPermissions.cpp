/*
 * Asks the Android extension about permissions and reports its later answers as events. The
 * request methods return at once with a bool, while the outcome comes as a status message that
 * dispatchStatus turns into an event. Listeners should therefore be added before a request is
 * made.
 */
#include "com/brackenfold/AndroidPermissions.h"

#include "com/brackenfold/events/AppDetailsActivityStartedEvent.h"
#include "com/brackenfold/events/RequestPermissionsResultEvent.h"

namespace pellimor {

// Only instance() can name it, so only instance() constructs the facade.
struct AndroidPermissions::SingletonEnforcer {};

std::shared_ptr<AndroidPermissions> AndroidPermissions::sInstance;

AndroidPermissions::AndroidPermissions(const SingletonEnforcer&)
    : ExtensionFacade(EXTENSION_ID, "AndroidPermissions extension is not supported on this platform.") {}

AndroidPermissions& AndroidPermissions::instance() {
    if (!sInstance) {
        // Assigned only if construction succeeds; a missing extension throws and leaves the
        // pointer empty for another try.
        sInstance = std::make_shared<AndroidPermissions>(SingletonEnforcer{});
        sInstance->callVoid("init");
    }
    return *sInstance;
}

void AndroidPermissions::resetForTests() {
    sInstance.reset();
}

bool AndroidPermissions::dispatchStatus(const std::string& code, const std::string& level) {
    // The code picks the event class and level carries its content. An unlisted code gives false
    // and reaches no listener.
    if (code == RequestPermissionsResultEvent::ON_REQUEST_PERMISSIONS_RESULT) {
        RequestPermissionsResultEvent e(code, level);
        dispatchEvent(e);
    } else if (code == AppDetailsActivityStartedEvent::ON_APP_DETAILS_ACTIVITY_STARTED) {
        AppDetailsActivityStartedEvent e(code, level);
        dispatchEvent(e);
    } else {
        return false;
    }
    return true;
}

bool AndroidPermissions::checkPermission(const std::string& permission) {
    // callBool also gives false for a result that is not a bool, so false does not prove that the
    // permission was denied.
    return callBool("checkPermission", {permission});
}

bool AndroidPermissions::shouldShowRequestPermissionRationale(const std::string& permission) {
    return callBool("shouldShowRequestPermissionRationale", {permission});
}

bool AndroidPermissions::requestPermissions(const std::vector<std::string>& permissions) {
    // The whole list travels as one argument, not as one argument for each permission.
    return callBool("requestPermissions", {permissions});
}

bool AndroidPermissions::startInstalledAppDetails(const std::optional<std::string>& message,
                                                  const std::optional<std::string>& ok) {
    return callBool("startInstalledAppDetails", {optionalText(message), optionalText(ok)});
}

} // namespace pellimor
