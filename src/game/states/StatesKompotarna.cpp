/*
 * Resets by assignment, taking the start values from the header's initialisers.
 */
#include "states/StatesKompotarna.h"

namespace pellimor {

void StatesKompotarna::reset() {
    *this = StatesKompotarna{};
}

} // namespace pellimor
