#pragma once
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Picture.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A GPU context on a hidden window through SDL's offscreen driver (OpenGL ES 3.0 on Mesa), or
// null with the reason when none can be made.
std::unique_ptr<platform::GpuContext> makeGlContext(int width, int height, std::string& error,
                                                    platform::CompletionQueue* completions = nullptr);

// The drawn picture of a context (RGBA, rows from the top).
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // 0xRRGGBBAA
    std::uint32_t at(int x, int y) const;
    std::uint8_t channel(int x, int y, int c) const {
        return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c];
    }
};
Pixels readPixels(platform::GpuContext& gpu);

// A picture of w x h pixels, each from fn(x, y) as 0xRRGGBBAA.
template <class F> platform::Picture makePicture(int w, int h, F fn) {
    platform::Picture p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint32_t c = fn(x, y);
            std::uint8_t* px = p.rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            px[0] = static_cast<std::uint8_t>(c >> 24);
            px[1] = static_cast<std::uint8_t>(c >> 16);
            px[2] = static_cast<std::uint8_t>(c >> 8);
            px[3] = static_cast<std::uint8_t>(c);
        }
    return p;
}

// A KTX 1.1 container of one level. `blocks` are the compressed blocks, row by row.
std::vector<std::uint8_t> makeKtx(std::uint32_t glInternalFormat, int width, int height,
                                  const std::vector<std::uint8_t>& blocks);
// One DXT1 block of a single colour (RGB565).
void appendDxt1Block(std::vector<std::uint8_t>& out, std::uint16_t rgb565);
// One DXT5 block of a single colour and alpha.
void appendDxt5Block(std::vector<std::uint8_t>& out, std::uint16_t rgb565, std::uint8_t alpha);
// A KTX container of one level of green DXT1 blocks, width x height pixels (multiples of 4).
std::vector<std::uint8_t> greenDxt1Ktx(int width, int height);

} // namespace testsupport
