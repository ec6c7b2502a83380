/*
 * Reads the leading integer of a status text by hand, so that no text throws or overflows.
 */
#include "com/brackenfold/events/ExpansionStateEvent.h"

#include <limits>

namespace pellimor {

std::int32_t ExpansionStateEvent::parseState(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    constexpr std::int64_t limit = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1;
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping after each digit keeps the next multiplication far inside 64 bits, however long
        // the text is.
        if (value > limit) value = limit;
    }
    if (negative) return static_cast<std::int32_t>(-value);
    // The limit is 2147483648, which fits only when negated; a positive value there becomes
    // 2147483647.
    return static_cast<std::int32_t>(value == limit ? limit - 1 : value);
}

} // namespace pellimor
