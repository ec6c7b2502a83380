/*
 * Hands the game's log messages straight to the static debug logger.
 */
#include "log.h"

#include "display/Debug.h"

namespace pellimor {

void log(std::string_view messages) {
    Debug::staticLogMessage(messages);
}

} // namespace pellimor
