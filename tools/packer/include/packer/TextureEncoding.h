#pragma once
#include "packer/Bytes.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace packer {

class Picture;

// How an atlas is stored by cmdTextureData: a KTX 1.1 container of S3TC blocks (format byte 1) or a
// PNG image file (format byte 0).
enum class TextureFormat { Dxt5, Dxt1, Png };

std::string_view textureFormatName(TextureFormat format); // "dxt5", "dxt1", "png"
std::optional<TextureFormat> textureFormatFromName(std::string_view name);

// The GL internal formats written into the KTX header.
inline constexpr std::uint32_t glCompressedRgbS3tcDxt1 = 0x83F0;
inline constexpr std::uint32_t glCompressedRgbaS3tcDxt5 = 0x83F3;
inline constexpr std::uint32_t glRgb = 0x1907;
inline constexpr std::uint32_t glRgba = 0x1908;

// A KTX 1.1 file (little-endian, one mip level, one face, no key-value data) holding the picture as
// DXT5 (alpha kept) or DXT1 (alpha dropped) blocks, compressed with stb_dxt. Blocks cover the
// picture in rows of 4x4 pixels; a side that is no multiple of 4 is padded by repeating the last
// row or column inside the block, and the header carries the picture's own size.
Bytes encodeKtx(const Picture& picture, TextureFormat format);
// A PNG file of the RGBA picture (stb_image_write).
Bytes encodePng(const Picture& picture);
// encodeKtx or encodePng by format.
Bytes encodeTexture(const Picture& picture, TextureFormat format);

} // namespace packer
