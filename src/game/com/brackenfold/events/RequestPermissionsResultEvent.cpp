/*
 * Splits the answer at blanks, then reads the pieces in pairs of name and flag.
 */
#include "com/brackenfold/events/RequestPermissionsResultEvent.h"

#include <vector>

namespace pellimor {

std::map<std::string, bool, std::less<>> RequestPermissionsResultEvent::parseResults(std::string_view value) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = value.find(' ', start);
        pieces.push_back(
            value.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    std::map<std::string, bool, std::less<>> results;
    // The closing blank of "a 1 b 0 " leaves a fifth, empty piece; it has no flag and enters the
    // map as an empty name, not granted.
    for (std::size_t i = 0; i < pieces.size(); i += 2) {
        const bool granted = i + 1 < pieces.size() && pieces[i + 1] == "1";
        results.insert_or_assign(std::string(pieces[i]), granted);
    }
    return results;
}

} // namespace pellimor
