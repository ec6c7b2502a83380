#pragma once
#include "packer/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace packer {

// A colour of a picture, 8 bits a channel, not premultiplied.
struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba8&) const = default;
    // "#rrggbb" or "#rrggbbaa" (alpha 255 when left out); none for anything else.
    static std::optional<Rgba8> parse(std::string_view text);
};

// An RGBA picture in memory, rows top to bottom, not premultiplied. Atlases are composed of them
// and compressed or written as PNG; the generators give fixture pictures without image files.
class Picture {
public:
    static constexpr int maxSide = 16384;

    Picture() = default;
    // Raises Error for a side outside 1 to maxSide.
    Picture(int width, int height, Rgba8 fill = Rgba8{0, 0, 0, 0});

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    bool empty() const { return mWidth == 0; }
    Rgba8 at(int x, int y) const;
    void set(int x, int y, Rgba8 colour);
    const Bytes& pixels() const { return mPixels; } // width * height * 4 bytes
    // Copies `source` with its top-left corner at (x, y); what falls outside is cut off.
    void blit(const Picture& source, int x, int y);
    // The rectangle (x, y, width, height) as a picture of its own; raises Error when it leaves this one.
    Picture crop(int x, int y, int width, int height) const;

    static Picture solid(int width, int height, Rgba8 colour);
    // From `from` in the first column (row when vertical) to `to` in the last, linearly per channel.
    static Picture gradient(int width, int height, Rgba8 from, Rgba8 to, bool vertical = false);
    // A checkerboard of light and dark grey cells with a red top-left, green top-right, blue
    // bottom-left and yellow bottom-right cell, so that the orientation shows; no text.
    static Picture testPattern(int width, int height, int cell = 8);
    // Decodes a PNG (or another format stb_image reads); raises Error with the decoder's reason.
    static Picture decode(ByteSpan file);
    static Picture load(const std::filesystem::path& path);

    bool operator==(const Picture&) const = default;

private:
    int mWidth = 0;
    int mHeight = 0;
    Bytes mPixels;
};

} // namespace packer
