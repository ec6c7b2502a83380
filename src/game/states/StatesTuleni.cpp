/*
 * Resets by assignment: balonek and vidle return to 1, fukNavic to 0.
 */
#include "states/StatesTuleni.h"

namespace pellimor {

void StatesTuleni::reset() {
    *this = StatesTuleni{};
}

} // namespace pellimor
