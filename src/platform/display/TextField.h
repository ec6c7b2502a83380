#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/display/TextRenderer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

class Texture;

// A box of text. The text is set through SDL_ttf into a texture whenever the text or its format
// changes (and again after a GPU context loss), at the next draw. Width and height set the box,
// not the scale.
class TextField : public DisplayObject {
public:
    TextField(double width, double height, std::string_view text = {}, std::string_view fontName = "sans",
              double fontSize = 12, std::uint32_t color = 0x000000, bool bold = false);
    ~TextField() override;

    const std::string& text() const { return mText; }
    void setText(std::string_view text);
    const std::string& fontName() const { return mFontName; }
    void setFontName(std::string_view name);
    double fontSize() const { return mFontSize; }
    void setFontSize(double size);
    std::uint32_t color() const { return mColor; }
    void setColor(std::uint32_t rgb);
    bool bold() const { return mBold; }
    void setBold(bool bold);
    HAlign hAlign() const { return mHAlign; }
    void setHAlign(HAlign a);
    VAlign vAlign() const { return mVAlign; }
    void setVAlign(VAlign a);

    double boxWidth() const { return mBoxWidth; }
    double boxHeight() const { return mBoxHeight; }
    void setWidth(double value) override;
    void setHeight(double value) override;

    void render(Painter& painter, double parentAlpha) override;
    // Times the text was set into a texture (for tests: shows that unchanged text is not set again).
    int renderCount() const { return mRenderCount; }

protected:
    void localBounds(Rectangle& out) const override { out.setTo(0, 0, mBoxWidth, mBoxHeight); }

private:
    void changed() { mDirty = true; }
    void redraw(Painter& painter);

    double mBoxWidth, mBoxHeight;
    std::string mText, mFontName;
    double mFontSize;
    std::uint32_t mColor;
    bool mBold;
    HAlign mHAlign = HAlign::Left;
    VAlign mVAlign = VAlign::Top;
    bool mDirty = true;
    std::shared_ptr<Texture> mTexture;
    int mOffsetX = 0, mOffsetY = 0;
    int mRenderCount = 0;
};

} // namespace platform
