/*
 * Hands out the build's key macro as a view without copying it.
 */
#include "com/brackenfold/StoreKey.h"

#ifndef PELLIMOR_STORE_KEY
#define PELLIMOR_STORE_KEY ""
#endif

namespace pellimor {

std::string_view storeDownloadKey() {
    return PELLIMOR_STORE_KEY;
}

} // namespace pellimor
