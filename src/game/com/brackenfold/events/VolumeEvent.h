#pragma once
#include "platform/events/Event.h"

#include <string_view>

namespace pellimor {

// The device's media volume changed.
class VolumeEvent : public platform::Event {
public:
    static constexpr std::string_view STATUS = "volumeChanged";

    explicit VolumeEvent(std::string_view type, double volume = 0, bool bubbles = false)
        : Event(type, bubbles), volume(volume) {}

    // The status text as a decimal real number, white space around it ignored: empty or blank gives
    // 0, anything that is not a number NaN.
    static double parseVolume(std::string_view text);

    double volume;
};

} // namespace pellimor
