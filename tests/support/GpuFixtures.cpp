/*
 * Supplies GPU tests with a hidden context, a way to read back what was drawn, and small
 * compressed textures built in memory. The texture helpers build on each other: the block
 * functions append bytes to a vector, and makeKtx puts a header in front of them. Colours read
 * back are packed as one number so that a test can compare a pixel at once.
 */
#include "support/GpuFixtures.h"

#include "platform/gpu/SdlGlContext.h"
#include "platform/gpu/GlesBackend.h"

namespace testsupport {

std::unique_ptr<platform::GpuContext> makeGlContext(int width, int height, std::string& error,
                                                    platform::CompletionQueue* completions) {
    platform::SdlGlContext::Options o;
    o.width = width;
    o.height = height;
    o.hidden = true;
    auto gl = platform::SdlGlContext::createWindow(o, error);
    if (!gl) return nullptr;
    // The constructors report failure by throwing; here that becomes a null result with the reason
    // in error, the same as when the window cannot be made. Unique pointers free whatever was
    // built by then.
    try {
        auto backend = std::make_unique<platform::GlesBackend>(std::move(gl));
        return std::make_unique<platform::GpuContext>(std::move(backend), completions);
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
}

// x and y must lie inside the picture. In one 10 pixels wide, (3, 2) starts at byte (2 * 10 + 3) *
// 4 = 92; the red byte there becomes the top byte of the result.
std::uint32_t Pixels::at(int x, int y) const {
    const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

Pixels readPixels(platform::GpuContext& gpu) {
    Pixels px;
    px.width = gpu.drawableWidth();
    px.height = gpu.drawableHeight();
    gpu.readPixels(0, 0, px.width, px.height, px.rgba);
    return px;
}

namespace {
// Appends the low byte first whatever the host's byte order: 0x04030201 becomes 01 02 03 04.
void u32(std::vector<std::uint8_t>& o, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        o.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
} // namespace

std::vector<std::uint8_t> makeKtx(std::uint32_t glInternalFormat, int width, int height,
                                  const std::vector<std::uint8_t>& blocks) {
    std::vector<std::uint8_t> o = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
    u32(o, 0x04030201);
    u32(o, 0); // glType
    u32(o, 1); // glTypeSize
    u32(o, 0); // glFormat
    u32(o, glInternalFormat);
    u32(o, (glInternalFormat == 0x83F0 || glInternalFormat == 0x9274) ? 0x1907 : 0x1908);
    u32(o, static_cast<std::uint32_t>(width));
    u32(o, static_cast<std::uint32_t>(height));
    u32(o, 0); // depth
    u32(o, 0); // array elements
    u32(o, 1); // faces
    u32(o, 1); // mip levels
    u32(o, 0); // key-value bytes
    // The level's byte count has to come directly before its data. No padding follows, which suits
    // blocks of 8 or 16 bytes.
    u32(o, static_cast<std::uint32_t>(blocks.size()));
    o.insert(o.end(), blocks.begin(), blocks.end());
    return o;
}

// Appends 8 bytes: two colours of 2 bytes, low byte first, then 4 bytes of indices. 0x07E0 gives
// E0 07 and six zeros. For rgb565 0 the two colours are equal, but index 0 still picks colour0.
void appendDxt1Block(std::vector<std::uint8_t>& out, std::uint16_t rgb565) {
    // colour0 > colour1 selects the four-colour mode; every index 0 picks colour0.
    out.push_back(static_cast<std::uint8_t>(rgb565));
    out.push_back(static_cast<std::uint8_t>(rgb565 >> 8));
    out.push_back(0);
    out.push_back(0);
    for (int i = 0; i < 4; ++i)
        out.push_back(0);
}

// Appends 16 bytes: two alpha values and 6 bytes of alpha indices, then the 8 bytes of the colour
// block.
void appendDxt5Block(std::vector<std::uint8_t>& out, std::uint16_t rgb565, std::uint8_t alpha) {
    out.push_back(alpha); // alpha0, picked by index 0
    out.push_back(0);
    for (int i = 0; i < 6; ++i)
        out.push_back(0);
    appendDxt1Block(out, rgb565);
}

std::vector<std::uint8_t> greenDxt1Ktx(int width, int height) {
    std::vector<std::uint8_t> blocks;
    // One block covers 4 x 4 pixels, so 8 x 8 takes four blocks, 32 bytes. The division drops a
    // remainder, hence the need for multiples of 4.
    for (int i = 0; i < (width / 4) * (height / 4); ++i)
        appendDxt1Block(blocks, 0x07E0);
    return makeKtx(0x83F0, width, height, blocks);
}

} // namespace testsupport
