#pragma once
#include "platform/events/EventDispatcher.h"
#include "platform/native/ExtensionContext.h"

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pellimor {

// What the three native facades share: the connection to their extension, opened at construction
// and held for the facade's life; calls with the result converted to the declared type (a result of
// another kind gives false, no text or no bytes); and the status handler, which writes every
// message to the debug console and turns the codes of the facade's own table into events that the
// facade dispatches at once. A message nobody listens for is lost.
class ExtensionFacade : public platform::EventDispatcher {
public:
    ~ExtensionFacade() override;

protected:
    // Throws std::runtime_error with `missingMessage` when the platform has no such extension.
    ExtensionFacade(std::string_view extensionId, const std::string& missingMessage);

    using Args = std::initializer_list<platform::ExtensionValue>;
    void callVoid(std::string_view function, Args args = {});
    bool callBool(std::string_view function, Args args = {});
    std::optional<std::string> callText(std::string_view function, Args args = {});
    std::optional<platform::ExtensionBytes> callBytes(std::string_view function, Args args = {});

    // The facade's table of status codes: makes and dispatches the event of a code it handles and
    // answers true; answers false for any other code, which is then dropped.
    virtual bool dispatchStatus(const std::string& code, const std::string& level) = 0;

    // A text argument that may be none.
    static platform::ExtensionValue optionalText(const std::optional<std::string>& text) {
        return text ? platform::ExtensionValue(*text) : platform::ExtensionValue();
    }

private:
    void onStatus(platform::StatusEvent& event);
    platform::ExtensionValue call(std::string_view function, Args args);

    std::shared_ptr<platform::ExtensionContext> mContext;
};

} // namespace pellimor
