#pragma once
#include "trace.h"

#include <string>

namespace pellimor {

// The loader's log lines, "[LOG] " and the message on the debug console.
inline void logMessage(const std::string& message) {
    if (!message.empty()) trace("[LOG] " + message);
}

} // namespace pellimor
