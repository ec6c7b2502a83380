/*
 * Reads a KTX 1.1 container holding one compressed 2D texture and lists its mip levels. parse()
 * checks the identifier, settles the byte order, validates the header and then walks the levels,
 * comparing each stored size with the one its dimensions call for. The first problem stops it with
 * false and a message in `error`; `out` may be partly filled by then, so it is meaningful only
 * after true.
 */
#include "platform/gpu/KtxFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {
constexpr std::uint8_t kIdentifier[12] = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
constexpr std::size_t kHeaderSize = 64;
constexpr int kMaxSide = 16384;

// Builds the value from bytes in little-endian order, so the result does not depend on the host
// and `p` needs no alignment. `swap` reverses it for files written the other way round: 0x01020304
// becomes 0x04030201.
std::uint32_t readU32(const std::uint8_t* p, bool swap) {
    std::uint32_t v = std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
                      (std::uint32_t(p[3]) << 24);
    if (swap) v = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
    return v;
}

// Writes `out` only on a match. The sRGB variants of these formats have other GL numbers and are
// refused.
bool formatFor(std::uint32_t internalFormat, TextureFormat& out) {
    switch (internalFormat) {
    case 0x83F0:
        out = TextureFormat::Dxt1;
        return true; // COMPRESSED_RGB_S3TC_DXT1
    case 0x83F3:
        out = TextureFormat::Dxt5;
        return true;
    case 0x9274:
        out = TextureFormat::Etc2Rgb8;
        return true;
    case 0x9278:
        out = TextureFormat::Etc2Rgba8;
        return true;
    default:
        return false;
    }
}

std::string hex(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%X", v);
    return buf;
}
} // namespace

bool KtxFile::parse(const void* bytes, std::size_t size, KtxFile& out, std::string& error) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    // The size is tested before the memcmp, and it also covers each fixed header read below.
    if (!p || size < kHeaderSize || std::memcmp(p, kIdentifier, sizeof kIdentifier) != 0) {
        error = "not a KTX 1.1 file";
        return false;
    }
    // Read unswapped, because this field is what decides the swap: bytes 01 02 03 04 give
    // 0x04030201 and mean little-endian. The swap applies to header words and level sizes; block
    // data is passed on as stored.
    std::uint32_t endianness = readU32(p + 12, false);
    bool swap;
    if (endianness == 0x04030201u)
        swap = false;
    else if (endianness == 0x01020304u)
        swap = true;
    else {
        error = "KTX file with a bad byte-order mark";
        return false;
    }
    std::uint32_t glType = readU32(p + 16, swap);
    std::uint32_t glFormat = readU32(p + 24, swap);
    std::uint32_t internalFormat = readU32(p + 28, swap);
    std::uint32_t w = readU32(p + 36, swap), h = readU32(p + 40, swap), depth = readU32(p + 44, swap);
    std::uint32_t arrayElements = readU32(p + 48, swap), faces = readU32(p + 52, swap);
    std::uint32_t mipLevels = readU32(p + 56, swap), keyValueBytes = readU32(p + 60, swap);

    // KTX sets both type and format to 0 for compressed data, so anything else is uncompressed
    // pixels.
    if (glType != 0 || glFormat != 0 || !formatFor(internalFormat, out.format)) {
        error = "unsupported KTX texture format " + hex(internalFormat) +
                " (compressed DXT1, DXT5 or ETC2 expected)";
        return false;
    }
    // A plain 2D texture has depth 0, no array elements and one face; a depth of 1 is accepted as
    // well.
    if (depth > 1 || arrayElements > 0 || faces != 1) {
        error = "unsupported KTX texture: array, cube or volume";
        return false;
    }
    if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
        error = "KTX texture size out of range";
        return false;
    }
    // A count of 0 is read as a single stored level.
    if (mipLevels == 0) mipLevels = 1;
    if (mipLevels > static_cast<std::uint32_t>(kMaxLevels)) {
        error = "KTX texture with too many levels";
        return false;
    }
    // The size is at least kHeaderSize here, so the subtraction cannot wrap. The key/value block
    // is skipped unread.
    if (keyValueBytes > size - kHeaderSize) {
        error = "truncated KTX data";
        return false;
    }
    out.glInternalFormat = internalFormat;
    out.width = static_cast<int>(w);
    out.height = static_cast<int>(h);
    out.levelCount = 0;
    const int block = blockBytes(out.format);
    std::size_t pos = kHeaderSize + keyValueBytes;
    for (std::uint32_t level = 0; level < mipLevels; ++level) {
        // Each side halves per level and stops at 1: 8 by 2 goes to 4 by 1, then 2 by 1, then 1 by
        // 1.
        int lw = std::max(1, out.width >> level), lh = std::max(1, out.height >> level);
        // `pos` never exceeds `size` here, thanks to the key/value check and the clamp at the end
        // of the loop; otherwise this unsigned difference would wrap and pass.
        if (size - pos < 4) {
            error = "truncated KTX data";
            return false;
        }
        std::uint32_t imageSize = readU32(p + pos, swap);
        pos += 4;
        // Counts 4 by 4 blocks, rounded up: a 10 by 6 level has 3 * 2 = 6 blocks, 48 bytes at 8
        // bytes a block. Even a 1 by 1 level takes a whole block.
        std::size_t expected = static_cast<std::size_t>((lw + 3) / 4) * ((lh + 3) / 4) * block;
        if (imageSize != expected) {
            error = "KTX level " + std::to_string(level) + " holds " + std::to_string(imageSize) +
                    " bytes where " + std::to_string(expected) + " are expected";
            return false;
        }
        if (size - pos < imageSize) {
            error = "truncated KTX data";
            return false;
        }
        // Nothing is copied in this step: the level is given an address inside the caller's bytes.
        out.levels[level] = Level{p + pos, imageSize, lw, lh};
        ++out.levelCount;
        pos += imageSize;
        // The outer remainder turns a padding of 4 into 0, so a size of 48 skips nothing.
        pos += (4 - (imageSize % 4)) % 4; // mip padding
        if (pos > size) pos = size;       // padding after the last level may be missing
    }
    return true;
}

} // namespace platform
