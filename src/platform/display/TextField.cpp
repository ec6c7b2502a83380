/*
 * Shows text as a textured quad whose picture is made late. A setter that really changes a value
 * only marks the field dirty, and the next render sets the text once through redraw, however many
 * setters ran before it. The texture is kept between draws; when there is none, nothing is drawn.
 */
#include "platform/display/TextField.h"

#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Texture.h"
#include "platform/runtime/Diagnostics.h"

namespace platform {

TextField::TextField(double width, double height, std::string_view text, std::string_view fontName,
                     double fontSize, std::uint32_t color, bool bold)
    : mBoxWidth(width > 0 ? width : 0), mBoxHeight(height > 0 ? height : 0), mText(text), mFontName(fontName),
      mFontSize(fontSize > 0 ? fontSize : 12), mColor(color & 0xFFFFFF), mBold(bold) {}

TextField::~TextField() = default;

void TextField::setText(std::string_view text) {
    if (text == mText) return;
    mText = text;
    changed();
}
void TextField::setFontName(std::string_view name) {
    if (name == mFontName) return;
    mFontName = name;
    changed();
}
void TextField::setFontSize(double size) {
    if (size <= 0 || size == mFontSize) return;
    mFontSize = size;
    changed();
}
void TextField::setColor(std::uint32_t rgb) {
    // Masked before the comparison, so bits above the colour cannot cause a needless redraw.
    rgb &= 0xFFFFFF;
    if (rgb == mColor) return;
    mColor = rgb;
    changed();
}
void TextField::setBold(bool bold) {
    if (bold == mBold) return;
    mBold = bold;
    changed();
}
void TextField::setHAlign(HAlign a) {
    if (a == mHAlign) return;
    mHAlign = a;
    changed();
}
void TextField::setVAlign(VAlign a) {
    if (a == mVAlign) return;
    mVAlign = a;
    changed();
}
void TextField::setWidth(double value) {
    // Negative values and NaN both fail the test and become 0, which leaves the text unwrapped and
    // the box as wide as the text when it is set.
    value = value > 0 ? value : 0;
    if (value == mBoxWidth) return;
    mBoxWidth = value;
    changed();
}
void TextField::setHeight(double value) {
    value = value > 0 ? value : 0;
    if (value == mBoxHeight) return;
    mBoxHeight = value;
    changed();
}

void TextField::redraw(Painter& painter) {
    // Cleared before the steps that can fail, so a text that cannot be set is reported once and
    // not at every draw. The next change tries again.
    mDirty = false;
    ++mRenderCount;
    TextRenderer::Result r;
    std::string error;
    if (!TextRenderer::render(mText, mFontSize, mBold, mColor, mBoxWidth, mBoxHeight, mHAlign, mVAlign, r,
                              error)) {
        diagnostics::reportError("text", error);
        mTexture.reset();
        return;
    }
    if (r.picture.width == 0) {
        mTexture.reset();
        return;
    }
    mOffsetX = r.offsetX;
    mOffsetY = r.offsetY;
    GpuContext& ctx = painter.context();
    // A texture of the same size and context is refilled in place; otherwise a new one replaces
    // it.
    if (!mTexture || mTexture->width() != r.picture.width || mTexture->height() != r.picture.height ||
        mTexture->context() != &ctx) {
        mTexture = Texture::create(ctx, r.picture.width, r.picture.height);
        // Set again from the text after a loss; no copy of the pixels is kept.
        mTexture->setRestoreExcluded(true);
    }
    std::string uploadError;
    if (!mTexture->uploadPicture(r.picture, &uploadError)) {
        diagnostics::reportError("text", uploadError);
        mTexture.reset();
    }
}

void TextField::render(Painter& painter, double parentAlpha) {
    // Returning before the dirty flag is read keeps a pending change for the first draw with a
    // context.
    if (!painter.context().hasContext()) return;
    // A texture without content is filled again even though the text is unchanged. A null texture
    // with a clean flag stays null, as for an empty text.
    if (mDirty || (mTexture && !mTexture->hasContent())) redraw(painter);
    if (!mTexture) return;
    float x0 = static_cast<float>(mOffsetX), y0 = static_cast<float>(mOffsetY);
    painter.batchTexturedQuad(*mTexture, TextureSmoothing::Bilinear, false, x0, y0, x0 + mTexture->width(),
                              y0 + mTexture->height(), 0, 0, 1, 1, parentAlpha * alpha());
}

} // namespace platform
