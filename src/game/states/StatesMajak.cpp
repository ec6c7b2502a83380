/*
 * Resets by assignment, so balonek and konev return to 1, not 0.
 */
#include "states/StatesMajak.h"

namespace pellimor {

void StatesMajak::reset() {
    *this = StatesMajak{};
}

} // namespace pellimor
