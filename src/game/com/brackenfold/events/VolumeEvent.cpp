/*
 * Turns a volume text into a double in two passes: a scan by hand accepts only the plain decimal
 * form, then std::from_chars converts it. The scan is needed because from_chars alone would also
 * take words such as "inf".
 */
#include "com/brackenfold/events/VolumeEvent.h"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <string>

namespace pellimor {

namespace {
bool isSpace(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

double VolumeEvent::parseVolume(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (text.empty()) return 0;
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // Only a plain decimal form: [sign] digits [. digits] [e [sign] digits], at least one digit
    // before the exponent.
    std::size_t i = 0;
    if (text[i] == '+' || text[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < text.size() && isDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && isDigit(text[i]); ++i)
            ++digits;
    // One digit on either side of the point is enough: ".5" and "5." pass, "." and "-" do not.
    if (digits == 0) return nan;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < text.size() && isDigit(text[i]))
            ++i, ++expDigits;
        if (expDigits == 0) return nan;
    }
    if (i != text.size()) return nan;
    const bool negative = text.front() == '-';
    // from_chars takes no plus sign, so the sign is cut off here and a minus is applied to the
    // result.
    if (text.front() == '+' || text.front() == '-') text.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars leaves value untouched in this case, so strtod supplies it: "1e999" gives
    // infinity, "1e-999" gives 0. The copy adds the terminating zero that strtod needs.
    if (ec == std::errc::result_out_of_range) // beyond a double's range: infinity or (underflow) 0
        value = std::strtod(std::string(text).c_str(), nullptr);
    else if (ec != std::errc() || end != text.data() + text.size())
        return nan;
    return negative ? -value : value;
}

} // namespace pellimor
