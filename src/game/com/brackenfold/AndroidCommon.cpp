/*
 * Passes calls to the Android extension and turns its status messages into typed events. Calls go
 * out through the ExtensionFacade helpers, and answers that come later return through
 * dispatchStatus to the listeners. One shared instance, made on demand, carries both directions.
 */
#include "com/brackenfold/AndroidCommon.h"

#include "com/brackenfold/events/AlertDialogEvent.h"
#include "com/brackenfold/events/StateChangedEvent.h"

namespace pellimor {

// Only instance() can name it, so only instance() constructs the facade.
struct AndroidCommon::SingletonEnforcer {};

std::shared_ptr<AndroidCommon> AndroidCommon::sInstance;

AndroidCommon::AndroidCommon(const SingletonEnforcer&)
    : ExtensionFacade(EXTENSION_ID, "AndroidCommon extension is not supported on this platform.") {}

AndroidCommon& AndroidCommon::instance() {
    if (!sInstance) {
        // The constructor throws before the assignment when the extension is missing, so sInstance
        // stays empty and the next call tries again.
        sInstance = std::make_shared<AndroidCommon>(SingletonEnforcer{});
        sInstance->callVoid("init");
    }
    return *sInstance;
}

void AndroidCommon::resetForTests() {
    sInstance.reset();
}

bool AndroidCommon::dispatchStatus(const std::string& code, const std::string& level) {
    if (code == AlertDialogEvent::ON_ALERT_DIALOG) {
        // The event lives on the stack and is gone after dispatchEvent, so a listener must copy
        // what it wants to keep.
        AlertDialogEvent e(code, level);
        dispatchEvent(e);
    } else if (code == StateChangedEvent::ON_STATE_CHANGED) {
        StateChangedEvent e(code, level);
        dispatchEvent(e);
    } else {
        return false;
    }
    return true;
}

void AndroidCommon::keepAwake(bool state) {
    callVoid("keepAwake", {state});
}

std::optional<std::string> AndroidCommon::getResourceString(const std::string& id) {
    return callText("getResourceString", {id});
}

bool AndroidCommon::showToast(const std::optional<std::string>& message, std::int32_t duration) {
    // optionalText sends a missing message as an empty value, distinct from a text of length zero.
    return callBool("showToast", {optionalText(message), duration});
}

bool AndroidCommon::showAlertDialog(const std::optional<std::string>& title,
                                    const std::optional<std::string>& message) {
    return callBool("showAlertDialog", {optionalText(title), optionalText(message)});
}

} // namespace pellimor
