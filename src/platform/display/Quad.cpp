/*
 * Draws a rectangle of one colour from its own origin, with its alpha multiplied by that of its
 * parents.
 */
#include "platform/display/Quad.h"

#include "platform/gpu/Painter.h"

namespace platform {

// Negative and NaN sizes both fail the comparison and become 0.
Quad::Quad(double width, double height, std::uint32_t color)
    : mWidth(width > 0 ? width : 0), mHeight(height > 0 ? height : 0), mColor(color & 0xFFFFFF) {}

void Quad::setQuadSize(double width, double height) {
    mWidth = width > 0 ? width : 0;
    mHeight = height > 0 ? height : 0;
}

void Quad::render(Painter& painter, double parentAlpha) {
    painter.batchColoredQuad(0, 0, static_cast<float>(mWidth), static_cast<float>(mHeight), mColor,
                             parentAlpha * alpha());
}

} // namespace platform
