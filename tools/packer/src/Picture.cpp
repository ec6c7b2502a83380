/*
 * Holds an RGBA image, four bytes a pixel in rows from the top, and makes such images by filling,
 * drawing patterns, cropping or decoding a file through stb_image. The constructor enforces the
 * side limits, and the functions that return a new picture go through it. Pixel access runs
 * through at() and set(), which leave range checks to their callers: blit clips, while crop
 * refuses.
 */
#include "packer/Picture.h"

#include "packer/Error.h"
#include "packer/FileIo.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

namespace packer {

// Accepts "#" with six or eight hex digits of either case, and returns nothing for other text.
// Without the last pair, alpha stays 255.
std::optional<Rgba8> Rgba8::parse(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::uint8_t v[4] = {0, 0, 0, 255};
    // Here `i` steps over digit pairs and the +1 skips the "#". In "#ff8000", i = 2 reads "80", 8
    // * 16 + 0 = 128, into v[1], green.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = nibble(text[i + 1]), lo = i + 2 < text.size() ? nibble(text[i + 2]) : -1;
        if (hi < 0 || lo < 0) return std::nullopt;
        v[i / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return Rgba8{v[0], v[1], v[2], v[3]};
}

Picture::Picture(int width, int height, Rgba8 fill) : mWidth(width), mHeight(height) {
    if (width < 1 || height < 1 || width > maxSide || height > maxSide)
        throw Error("a picture of " + std::to_string(width) + "x" + std::to_string(height) +
                    " pixels: each side must be 1 to " + std::to_string(maxSide));
    mPixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < mPixels.size(); i += 4) {
        mPixels[i] = fill.r;
        mPixels[i + 1] = fill.g;
        mPixels[i + 2] = fill.b;
        mPixels[i + 3] = fill.a;
    }
}

// The coordinates must lie inside the picture, as nothing is checked here. In a picture 10 wide,
// (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
Rgba8 Picture::at(int x, int y) const {
    std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x)) * 4;
    return Rgba8{mPixels[i], mPixels[i + 1], mPixels[i + 2], mPixels[i + 3]};
}

void Picture::set(int x, int y, Rgba8 c) {
    std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x)) * 4;
    mPixels[i] = c.r;
    mPixels[i + 1] = c.g;
    mPixels[i + 2] = c.b;
    mPixels[i + 3] = c.a;
}

// Copies pixels over the target, alpha included, without blending. Parts outside the target are
// dropped, so x and y may be negative: at x = -2 the first two source columns are skipped.
void Picture::blit(const Picture& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy) {
        int ty = y + sy;
        if (ty < 0 || ty >= mHeight) continue;
        for (int sx = 0; sx < source.width(); ++sx) {
            int tx = x + sx;
            if (tx >= 0 && tx < mWidth) set(tx, ty, source.at(sx, sy));
        }
    }
}

Picture Picture::crop(int x, int y, int width, int height) const {
    if (x < 0 || y < 0 || width < 1 || height < 1 || x + width > mWidth || y + height > mHeight)
        throw Error("the rectangle (" + std::to_string(x) + ", " + std::to_string(y) + ", " +
                    std::to_string(width) + ", " + std::to_string(height) + ") leaves the " +
                    std::to_string(mWidth) + "x" + std::to_string(mHeight) + " picture");
    Picture result(width, height);
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
            result.set(px, py, at(x + px, y + py));
    return result;
}

Picture Picture::solid(int width, int height, Rgba8 colour) {
    return Picture(width, height, colour);
}

Picture Picture::gradient(int width, int height, Rgba8 from, Rgba8 to, bool vertical) {
    Picture p(width, height);
    // One less than the pixel count, so that the last pixel reaches `to` exactly: 5 pixels from 0
    // to 200 give 0, 50, 100, 150, 200.
    int steps = (vertical ? height : width) - 1;
    auto mix = [&](std::uint8_t a, std::uint8_t b, int i) {
        // A gradient one pixel long has no steps to divide by and takes the `from` colour.
        if (steps == 0) return a;
        // The cast is needed for the lambda too: both returns must have the same type for it to be
        // deduced.
        return static_cast<std::uint8_t>(std::lround(a + (static_cast<double>(b) - a) * i / steps));
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int i = vertical ? y : x;
            p.set(x, y,
                  Rgba8{mix(from.r, to.r, i), mix(from.g, to.g, i), mix(from.b, to.b, i),
                        mix(from.a, to.a, i)});
        }
    return p;
}

Picture Picture::testPattern(int width, int height, int cell) {
    if (cell < 1) throw Error("a test pattern needs cells of at least 1 pixel");
    Picture p(width, height);
    // Index of the last cell, which may be cut short: width 10 with cells of 4 gives column 2, two
    // pixels wide.
    int lastColumn = (width - 1) / cell, lastRow = (height - 1) / cell;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int cx = x / cell, cy = y / cell;
            Rgba8 c = ((cx + cy) % 2 == 0) ? Rgba8{200, 200, 200, 255} : Rgba8{60, 60, 60, 255};
            // Marks the corner cells in different colours, so a flipped or turned picture shows.
            // The order matters when corners coincide: with a single column or row, the earlier
            // test wins, and red comes first.
            if (cx == 0 && cy == 0)
                c = Rgba8{255, 0, 0, 255};
            else if (cx == lastColumn && cy == 0)
                c = Rgba8{0, 255, 0, 255};
            else if (cx == 0 && cy == lastRow)
                c = Rgba8{0, 0, 255, 255};
            else if (cx == lastColumn && cy == lastRow)
                c = Rgba8{255, 255, 0, 255};
            p.set(x, y, c);
        }
    return p;
}

Picture Picture::decode(ByteSpan file) {
    // stb_image takes the length as an int, so a larger size could not be passed on.
    if (file.size() > static_cast<std::size_t>(INT32_MAX)) throw Error("image file too large");
    int w = 0, h = 0, channels = 0;
    // Reads just the header, to refuse an oversized image before its pixels are decoded. If the
    // header can't be read, the full decode below reports the reason.
    if (stbi_info_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels) &&
        (w > maxSide || h > maxSide))
        throw Error("image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large");
    // The final 4 asks for RGBA whatever the file holds; `channels` still receives the file's own
    // count.
    stbi_uc* data = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        throw Error(std::string("cannot decode image: ") + (reason ? reason : "unknown reason"));
    }
    // Runs before the constructor, whose own size check would otherwise throw while `data` is
    // still held.
    if (w < 1 || h < 1 || w > maxSide || h > maxSide) {
        stbi_image_free(data);
        throw Error("image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large");
    }
    Picture p(w, h);
    std::copy(data, data + p.mPixels.size(), p.mPixels.begin());
    stbi_image_free(data);
    return p;
}

Picture Picture::load(const std::filesystem::path& path) {
    // Stays outside the try, so errors from readFile pass through unchanged and only decoding
    // errors get the path put in front.
    Bytes data = readFile(path);
    try {
        return decode(data);
    } catch (const Error& e) {
        throw Error(path.string() + ": " + e.what());
    }
}

} // namespace packer
