/*
 * Multiplies a picture's colour bytes by their alpha in place and reads single pixels from its
 * row-major RGBA bytes.
 */
#include "platform/gpu/Picture.h"

namespace platform {

void Picture::premultiply() {
    if (premultiplied) return;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        unsigned a = rgba[i + 3];
        // Adding 127 rounds to nearest: colour 3 at alpha 128 gives 511 / 255 = 2 instead of 1.
        for (int c = 0; c < 3; ++c)
            rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 127) / 255);
    }
    premultiplied = true;
}

std::uint32_t Picture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

} // namespace platform
