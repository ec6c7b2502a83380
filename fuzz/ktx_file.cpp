// KTX containers come from level packs: parsing damaged bytes must fail cleanly.
#include "platform/gpu/KtxFile.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::KtxFile k;
    std::string error;
    if (platform::KtxFile::parse(data, size, k, error)) {
        // Every level lies inside the input.
        for (int i = 0; i < k.levelCount; ++i) {
            const auto& l = k.levels[static_cast<std::size_t>(i)];
            if (l.data < data || l.data + l.size > data + size) __builtin_trap();
        }
    }
    return 0;
}
