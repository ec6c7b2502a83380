#pragma once
#include "platform/events/Event.h"

#include <string>

namespace pellimor {

// An answer of the Play Games services. `value`: on "ON_SIGN_IN_FAIL" "CANCEL" when the player
// cancelled, another text for an error; on the snapshot answers the snapshot's name.
class PlayGamesEvent : public platform::Event {
public:
    static constexpr std::string_view ON_SIGN_IN_SUCCESS = "ON_SIGN_IN_SUCCESS";
    static constexpr std::string_view ON_SIGN_IN_FAIL = "ON_SIGN_IN_FAIL";
    static constexpr std::string_view ON_SIGN_OUT_SUCCESS = "ON_SIGN_OUT_SUCCESS";
    static constexpr std::string_view ON_OPEN_SNAPSHOT_READY = "openSnapshotReady";
    static constexpr std::string_view ON_OPEN_SNAPSHOT_FAILED = "openSnapshotFailed";

    explicit PlayGamesEvent(std::string_view type, std::string value = {}, bool bubbles = false)
        : Event(type, bubbles), value(std::move(value)) {}

    std::string value;
};

} // namespace pellimor
