#pragma once
#include "Sdf.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace artgen {

// A colour, straight (not premultiplied), 0 to 1 a channel.
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;

    // 0xRRGGBB with the given alpha.
    static Colour rgb(std::uint32_t hex, float alpha = 1.0f);
    Colour withAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Colour mix(Colour from, Colour to, float t);
};

// An RGBA picture drawn from distance fields: each pixel takes the coverage of its centre,
// 0.5 - distance clamped to 0..1, so that edges are smooth at one pixel. Pixels are kept
// premultiplied while drawing and written straight.
class Canvas {
public:
    using Field = std::function<float(Vec2)>;
    using Paint = std::function<Colour(Vec2)>;

    Canvas(int width, int height);

    int width() const { return mWidth; }
    int height() const { return mHeight; }

    // Draws the inside of `field` over what is there.
    void fill(const Field& field, Colour colour);
    void fill(const Field& field, const Paint& paint);
    // The field grown by `line` in `lineColour`, then the field itself in `colour`.
    void outlined(const Field& field, Colour colour, Colour lineColour, float line);

    // The rectangle as a canvas of its own; parts outside this canvas stay clear.
    Canvas crop(int x, int y, int width, int height) const;

    // Straight RGBA bytes, rows from the top.
    std::vector<std::uint8_t> rgba() const;
    // The picture as a PNG file.
    std::vector<std::uint8_t> png() const;

private:
    int mWidth, mHeight;
    std::vector<float> mPixels; // premultiplied RGBA
};

} // namespace artgen
