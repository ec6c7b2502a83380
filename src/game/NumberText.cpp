/*
 * Turns a double into log text: NaN, infinities and zero have fixed answers, and std::to_chars
 * writes the rest.
 */
#include "NumberText.h"

#include <charconv>
#include <cmath>

namespace pellimor {

std::string numberText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) return "0"; // also -0
    // The shortest form of a double takes at most 24 characters. to_chars adds no terminator, so
    // result.ptr marks the end.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

} // namespace pellimor
