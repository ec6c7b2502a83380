#pragma once
#include "platform/events/Event.h"

#include <string>

namespace platform {

// A status message of a native extension: the code says what happened, the level carries the
// payload as plain text. Dispatched by an ExtensionContext with the type "status".
class StatusEvent : public Event {
public:
    static constexpr std::string_view STATUS = "status";

    StatusEvent(std::string code, std::string level)
        : Event(STATUS, false), mCode(std::move(code)), mLevel(std::move(level)) {}
    const std::string& code() const { return mCode; }
    const std::string& level() const { return mLevel; }
    // "[StatusEvent code="..." level="..."]", the form diagnostics print.
    std::string toString() const { return "[StatusEvent code=\"" + mCode + "\" level=\"" + mLevel + "\"]"; }

private:
    std::string mCode;
    std::string mLevel;
};

} // namespace platform
