#pragma once
#include "platform/events/Event.h"

#include <string_view>

namespace pellimor {

// Whether the expansion files are on the device. The status text is "missing" or
// "found,<main>,<patch>" with "true" for a file that is there; anything else means neither.
class ExpansionStatusEvent : public platform::Event {
public:
    static constexpr std::string_view EXPANSION_STATUS = "EXPANSION_STATUS";

    // Writes "ExpansionStatusEvent... " and the status text to the debug console.
    ExpansionStatusEvent(std::string_view type, std::string_view status);

    bool main = false;
    bool patch = false;
};

} // namespace pellimor
