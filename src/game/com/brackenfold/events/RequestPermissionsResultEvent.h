#pragma once
#include "platform/events/Event.h"

#include <map>
#include <string>
#include <string_view>

namespace pellimor {

// The answer to a permission request: `results` maps each permission the answer names to whether
// it was granted.
class RequestPermissionsResultEvent : public platform::Event {
public:
    static constexpr std::string_view ON_REQUEST_PERMISSIONS_RESULT = "onRequestPermissionsResult";

    explicit RequestPermissionsResultEvent(std::string_view type, std::string_view value = {},
                                           bool bubbles = false)
        : Event(type, bubbles), mResults(parseResults(value)) {}
    const std::map<std::string, bool, std::less<>>& results() const { return mResults; }

    // The status text is names and flags, each followed by one blank: "name 1 other 0". Every blank
    // separates (two in a row give an empty piece); a name is granted exactly when its flag is "1";
    // a name without a flag is not; a later pair for the same name wins.
    static std::map<std::string, bool, std::less<>> parseResults(std::string_view value);

private:
    std::map<std::string, bool, std::less<>> mResults;
};

} // namespace pellimor
