#pragma once
#include <string_view>

namespace platform {

// Storage formats of a texture. The compressed ones are uploaded as they come (KTX payloads).
enum class TextureFormat { Rgba8, Dxt1, Dxt5, Etc2Rgb8, Etc2Rgba8 };

constexpr bool isCompressed(TextureFormat f) {
    return f != TextureFormat::Rgba8;
}
// Whether a compressed format carries alpha (DXT1 here is the opaque RGB form).
constexpr bool formatHasAlpha(TextureFormat f) {
    return f == TextureFormat::Rgba8 || f == TextureFormat::Dxt5 || f == TextureFormat::Etc2Rgba8;
}
// Bytes of one 4x4 block of a compressed format; 0 for uncompressed formats.
constexpr int blockBytes(TextureFormat f) {
    switch (f) {
    case TextureFormat::Dxt1:
    case TextureFormat::Etc2Rgb8:
        return 8;
    case TextureFormat::Dxt5:
    case TextureFormat::Etc2Rgba8:
        return 16;
    default:
        return 0;
    }
}
constexpr std::string_view formatName(TextureFormat f) {
    switch (f) {
    case TextureFormat::Rgba8:
        return "RGBA8";
    case TextureFormat::Dxt1:
        return "DXT1";
    case TextureFormat::Dxt5:
        return "DXT5";
    case TextureFormat::Etc2Rgb8:
        return "ETC2 RGB8";
    case TextureFormat::Etc2Rgba8:
        return "ETC2 RGBA8";
    }
    return "?";
}

} // namespace platform
