/*
 * Rasterises distance fields into a float pixel buffer and exports it as bytes or PNG. Both solid
 * fills and outlines end in the fill that takes a paint function, which blends over earlier
 * drawing, so call order decides what lies on top. Blending and cropping work on premultiplied
 * values; rgba() divides the alpha out again, and png() encodes its result.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <stb_image_write.h>

namespace artgen {

// 0xff8000 gives r = 1, g = 128/255 (about 0.502) and b = 0.
Colour Colour::rgb(std::uint32_t hex, float alpha) {
    return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
            static_cast<float>(hex & 0xff) / 255.0f, alpha};
}

Colour Colour::mix(Colour from, Colour to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

Canvas::Canvas(int width, int height)
    : mWidth(width), mHeight(height), mPixels(static_cast<std::size_t>(width) * height * 4, 0.0f) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("a canvas needs a size");
}

void Canvas::fill(const Field& field, Colour colour) {
    fill(field, [colour](Vec2) { return colour; });
}

void Canvas::fill(const Field& field, const Paint& paint) {
    for (int y = 0; y < mHeight; ++y)
        for (int x = 0; x < mWidth; ++x) {
            Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            // Distances are negative inside: -0.5 or less covers the pixel fully, 0 covers half,
            // 0.5 or more leaves it untouched and the paint uncalled.
            float coverage = std::clamp(0.5f - field(p), 0.0f, 1.0f);
            if (coverage <= 0) continue;
            Colour c = paint(p);
            float a = std::clamp(c.a, 0.0f, 1.0f) * coverage;
            float* px = &mPixels[(static_cast<std::size_t>(y) * mWidth + x) * 4];
            // Source-over with the new colour premultiplied here. Half-covered opaque white on a
            // clear pixel stores 0.5 in all four channels, which rgba() turns into 255, 255, 255,
            // 128.
            px[0] = c.r * a + px[0] * (1 - a);
            px[1] = c.g * a + px[1] * (1 - a);
            px[2] = c.b * a + px[2] * (1 - a);
            px[3] = a + px[3] * (1 - a);
        }
}

void Canvas::outlined(const Field& field, Colour colour, Colour lineColour, float line) {
    // The grown shape must come first: the second fill covers its middle and leaves a rim `line`
    // pixels wide. A translucent `colour` lets the line colour show through.
    fill([&field, line](Vec2 p) { return field(p) - line; }, lineColour);
    fill(field, colour);
}

Canvas Canvas::crop(int x, int y, int width, int height) const {
    Canvas out(width, height);
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col) {
            // The origin may be negative: with x = -1, column 0 stays clear and column 1 takes
            // source column 0.
            int sx = x + col, sy = y + row;
            if (sx < 0 || sy < 0 || sx >= mWidth || sy >= mHeight) continue;
            const float* from = &mPixels[(static_cast<std::size_t>(sy) * mWidth + sx) * 4];
            std::copy(from, from + 4, &out.mPixels[(static_cast<std::size_t>(row) * width + col) * 4]);
        }
    return out;
}

std::vector<std::uint8_t> Canvas::rgba() const {
    std::vector<std::uint8_t> out(mPixels.size());
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    for (std::size_t i = 0; i < mPixels.size(); i += 4) {
        float a = mPixels[i + 3];
        // Also keeps the division below from dividing by zero.
        if (a <= 0) continue; // fully clear pixels stay 0, 0, 0, 0
        for (int c = 0; c < 3; ++c)
            out[i + c] = byte(mPixels[i + c] / a);
        out[i + 3] = byte(a);
    }
    return out;
}

std::vector<std::uint8_t> Canvas::png() const {
    std::vector<std::uint8_t> pixels = rgba();
    std::vector<std::uint8_t> file;
    // stb takes a plain function pointer, so the lambda captures nothing and reaches the vector
    // through the context argument.
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
    };
    // The last argument is the row stride in bytes; rows are packed without padding.
    if (!stbi_write_png_to_func(append, &file, mWidth, mHeight, 4, pixels.data(), mWidth * 4))
        throw std::runtime_error("PNG encoding failed");
    return file;
}

} // namespace artgen
