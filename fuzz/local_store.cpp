// The local key-value store's file, as read back from the application storage.
#include "platform/io/IoError.h"
#include "platform/io/LocalStore.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const platform::LocalStore::Entries entries = platform::LocalStore::parse({data, size});
        // What was read is written back in one form, which reads back to the same bytes.
        const auto bytes = platform::LocalStore::serialize(entries);
        if (platform::LocalStore::serialize(platform::LocalStore::parse(bytes)) != bytes) std::abort();
    } catch (const platform::IoError&) {
    }
    return 0;
}
