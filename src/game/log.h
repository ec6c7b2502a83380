#pragma once
#include <string_view>

namespace pellimor {

// The game's log: one time-stamped line on the debug console and the newest line of the hidden
// on-screen debug text. An empty message only clears that text.
void log(std::string_view messages = {});

} // namespace pellimor
