/*
 * Connects a facade to its native extension: calls go out through call and are converted by result
 * type, and status messages come in through onStatus to the subclass's dispatchStatus.
 */
#include "com/brackenfold/ExtensionFacade.h"

#include "trace.h"

#include <stdexcept>

namespace pellimor {

ExtensionFacade::ExtensionFacade(std::string_view extensionId, const std::string& missingMessage)
    : mContext(platform::ExtensionContext::createExtensionContext(extensionId, "")) {
    // A throw here means the destructor never runs, so the destructor can use mContext without a
    // null test.
    if (!mContext) throw std::runtime_error(missingMessage);
    mContext->addEventListener(platform::StatusEvent::STATUS, this, &ExtensionFacade::onStatus);
}

ExtensionFacade::~ExtensionFacade() {
    // The listener goes before dispose, so a status raised while closing cannot reach a facade
    // whose derived part is already destroyed.
    mContext->removeEventListener(platform::StatusEvent::STATUS, this, &ExtensionFacade::onStatus);
    mContext->dispose();
}

void ExtensionFacade::onStatus(platform::StatusEvent& event) {
    trace("onStatusHandler: " + event.toString());
    // The result is not used: an unknown code leaves only its trace line.
    dispatchStatus(event.code(), event.level());
}

platform::ExtensionValue ExtensionFacade::call(std::string_view function, Args args) {
    return mContext->call(function, args);
}

void ExtensionFacade::callVoid(std::string_view function, Args args) {
    call(function, args);
}

bool ExtensionFacade::callBool(std::string_view function, Args args) {
    const platform::ExtensionValue result = call(function, args);
    const bool* b = result.asBool();
    return b && *b;
}

std::optional<std::string> ExtensionFacade::callText(std::string_view function, Args args) {
    platform::ExtensionValue result = call(function, args);
    // The pointer is tied to the local result, so the text is copied out before returning.
    if (const std::string* t = result.asText()) return *t;
    return std::nullopt;
}

std::optional<platform::ExtensionBytes> ExtensionFacade::callBytes(std::string_view function, Args args) {
    platform::ExtensionValue result = call(function, args);
    if (const platform::ExtensionBytes* b = result.asBytes()) return *b;
    return std::nullopt;
}

} // namespace pellimor
