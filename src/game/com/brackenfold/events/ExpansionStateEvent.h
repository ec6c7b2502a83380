#pragma once
#include "platform/events/Event.h"

#include <cstdint>
#include <string_view>

namespace pellimor {

// A state of the expansion downloader. `state` is whatever number arrives; the constants name the
// values the downloader sends.
class ExpansionStateEvent : public platform::Event {
public:
    static constexpr std::string_view EXPANSION_STATE = "EXPANSION_STATE";

    static constexpr std::int32_t STATE_IDLE = 1;
    static constexpr std::int32_t STATE_FETCHING_URL = 2;
    static constexpr std::int32_t STATE_CONNECTING = 3;
    static constexpr std::int32_t STATE_DOWNLOADING = 4;
    static constexpr std::int32_t STATE_COMPLETED = 5;
    static constexpr std::int32_t STATE_PAUSED_NETWORK_UNAVAILABLE = 6;
    static constexpr std::int32_t STATE_PAUSED_BY_REQUEST = 7;
    static constexpr std::int32_t STATE_PAUSED_WIFI_DISABLED_NEED_CELLULAR_PERMISSION = 8;
    static constexpr std::int32_t STATE_PAUSED_NEED_CELLULAR_PERMISSION = 9;
    static constexpr std::int32_t STATE_PAUSED_WIFI_DISABLED = 10;
    static constexpr std::int32_t STATE_PAUSED_NEED_WIFI = 11;
    static constexpr std::int32_t STATE_PAUSED_ROAMING = 12;
    static constexpr std::int32_t STATE_PAUSED_NETWORK_SETUP_FAILURE = 13;
    static constexpr std::int32_t STATE_PAUSED_SDCARD_UNAVAILABLE = 14;
    static constexpr std::int32_t STATE_FAILED_FETCHING_URL = 16;
    static constexpr std::int32_t STATE_FAILED_SDCARD_FULL = 17;
    static constexpr std::int32_t STATE_FAILED_CANCELED = 18;
    static constexpr std::int32_t STATE_FAILED = 19;

    ExpansionStateEvent(std::string_view type, std::string_view state)
        : Event(type, false), state(parseState(state)) {}

    // The integer the text begins with: leading white space skipped, an optional sign, then
    // decimal digits up to the first other character; 0 when it does not begin with a number.
    // Values beyond 32 bits stop at the nearest bound.
    static std::int32_t parseState(std::string_view text);

    std::int32_t state;
};

} // namespace pellimor
