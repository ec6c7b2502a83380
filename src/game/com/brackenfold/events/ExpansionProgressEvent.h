#pragma once
#include "platform/events/Event.h"

#include <string>

namespace pellimor {

// Download progress of the expansion archive: `status` is the raw text, amount done, total amount
// and a text for the player, joined by ";".
class ExpansionProgressEvent : public platform::Event {
public:
    static constexpr std::string_view EXPANSION_PROGRESS = "EXPANSION_PROGRESS";

    ExpansionProgressEvent(std::string_view type, std::string status)
        : Event(type, false), status(std::move(status)) {}

    std::string status;
};

} // namespace pellimor
