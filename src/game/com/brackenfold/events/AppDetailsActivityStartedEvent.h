#pragma once
#include "platform/events/Event.h"

#include <string_view>

namespace pellimor {

// The system's details screen of the application has opened. It carries nothing: the status text
// it was made from is not kept.
class AppDetailsActivityStartedEvent : public platform::Event {
public:
    static constexpr std::string_view ON_APP_DETAILS_ACTIVITY_STARTED = "onAppDetailsActivityStarted";

    explicit AppDetailsActivityStartedEvent(std::string_view type, std::string_view /*value*/ = {},
                                            bool bubbles = false)
        : Event(type, bubbles) {}
};

} // namespace pellimor
