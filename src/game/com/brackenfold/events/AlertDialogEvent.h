#pragma once
#include "platform/events/Event.h"

#include <string>

namespace pellimor {

// The answer to a native Yes/No dialog: `value` is "yes" when the player confirmed.
class AlertDialogEvent : public platform::Event {
public:
    static constexpr std::string_view ON_ALERT_DIALOG = "onAlertDialog";

    explicit AlertDialogEvent(std::string_view type, std::string value = {}, bool bubbles = false)
        : Event(type, bubbles), mValue(std::move(value)) {}
    const std::string& value() const { return mValue; }

private:
    std::string mValue;
};

} // namespace pellimor
