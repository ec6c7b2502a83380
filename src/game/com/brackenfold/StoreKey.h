#pragma once
#include <string_view>

namespace pellimor {

// The application's key for the store's download service, which startExpansionDownload passes on.
// It is a setting of the build (the CMake cache variable PELLIMOR_STORE_KEY, empty unless given),
// never written in the sources; nothing may log or store it.
std::string_view storeDownloadKey();

} // namespace pellimor
