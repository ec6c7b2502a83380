#pragma once
#include <string>

namespace pellimor {

// A number as the game's log lines show it: the shortest text that reads back to the same value,
// without a fraction for whole numbers ("1280", "0.9", "-850"); "NaN", "Infinity", "-Infinity".
std::string numberText(double value);

} // namespace pellimor
