#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace pellimor {

// The debug console: bare diagnostic lines, without the time stamp and tag of `log` and not on the
// on-screen debug text ("onStatusHandler: ...", "file already in QUE"). Lines go to stdout unless a
// sink is installed (tests capture them).
void trace(std::string_view line);

using TraceSink = std::function<void(const std::string& line)>;
// Installs a sink for every later line; an empty sink restores stdout.
void setTraceSink(TraceSink sink);

} // namespace pellimor
