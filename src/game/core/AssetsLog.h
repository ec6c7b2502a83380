#pragma once
#include "log.h"

#include <string>

namespace pellimor {

// The game's log for code that still writes through this name; lines go to `log`.
inline void logMessage(const std::string& message) {
    log(message);
}

} // namespace pellimor
