#pragma once
#include "platform/display/DisplayObject.h"

#include <cstdint>

namespace platform {

// A rectangle of one colour (0xRRGGBB), from (0, 0) to its size in its own space. Setting width or
// height changes the scale, as for every display object.
class Quad : public DisplayObject {
public:
    explicit Quad(double width = 32, double height = 32, std::uint32_t color = 0xFFFFFF);

    std::uint32_t color() const { return mColor; }
    void setColor(std::uint32_t rgb) { mColor = rgb & 0xFFFFFF; }
    // The size before scaling.
    double quadWidth() const { return mWidth; }
    double quadHeight() const { return mHeight; }
    void setQuadSize(double width, double height);

    void render(Painter& painter, double parentAlpha) override;

protected:
    void localBounds(Rectangle& out) const override { out.setTo(0, 0, mWidth, mHeight); }

private:
    double mWidth, mHeight;
    std::uint32_t mColor;
};

} // namespace platform
