#pragma once
#include "platform/events/Event.h"

#include <string>

namespace pellimor {

// A lifecycle change of the application: `value` is "STOPPED" or "RESUMED".
class StateChangedEvent : public platform::Event {
public:
    static constexpr std::string_view ON_STATE_CHANGED = "onStateChanged";

    explicit StateChangedEvent(std::string_view type, std::string value = {}, bool bubbles = false)
        : Event(type, bubbles), mValue(std::move(value)) {}
    const std::string& value() const { return mValue; }

private:
    std::string mValue;
};

} // namespace pellimor
