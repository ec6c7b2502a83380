#pragma once
#include "platform/gpu/TextureFormat.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// A KTX 1.1 container of one 2D texture in a compressed format (DXT1, DXT5, ETC2 RGB8 or RGBA8),
// read in place: the levels point into the caller's bytes.
struct KtxFile {
    static constexpr int kMaxLevels = 16;
    struct Level {
        const std::uint8_t* data = nullptr;
        std::size_t size = 0;
        int width = 0, height = 0;
    };

    TextureFormat format = TextureFormat::Dxt1;
    std::uint32_t glInternalFormat = 0;
    int width = 0, height = 0;
    int levelCount = 0;
    std::array<Level, kMaxLevels> levels{};

    // False with a reason for damaged, truncated or unsupported data.
    static bool parse(const void* bytes, std::size_t size, KtxFile& out, std::string& error);
};

} // namespace platform
