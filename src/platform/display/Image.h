#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/TextureSmoothing.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

// A picture: a sub-texture (or a whole texture) drawn at its size, its frame when trimmed.
class Image : public DisplayObject {
public:
    explicit Image(std::shared_ptr<SubTexture> texture = nullptr);

    const std::shared_ptr<SubTexture>& texture() const { return mTexture; }
    // A new texture; the image takes its size.
    void setTexture(std::shared_ptr<SubTexture> texture) {
        mTexture = std::move(texture);
        mDraw.changes = kStale;
    }
    TextureSmoothing smoothing() const { return mSmoothing; }
    void setSmoothing(TextureSmoothing s) { mSmoothing = s; }

    // The pool of images: an image taken out shows the given texture; one given back leaves its
    // parent, is disposed and reset, and drops its texture.
    static std::shared_ptr<Image> fromPool(std::shared_ptr<SubTexture> texture);
    static void toPool(const std::shared_ptr<Image>& image);
    static std::size_t poolSize();
    static void clearPool();

    void render(Painter& painter, double parentAlpha) override;

protected:
    void localBounds(Rectangle& out) const override;

private:
    static constexpr std::uint64_t kStale = ~std::uint64_t{0};
    // Reads mDraw from the sub-texture again.
    void takeDrawData();

    // What drawing reads of the sub-texture, kept in the image so that a frame touches neither
    // the sub-texture nor its pointer: read again when the texture is set, when any sub-texture
    // has been reset since (SubTexture::changes()) and when the parent texture's size changes
    // (the texture coordinates depend on it). First among the image's fields, so that it follows
    // the display object's drawing fields and arrives with the prefetch of a container's walk.
    struct DrawData {
        std::uint64_t changes = kStale; // SubTexture::changes() when read; kStale: not read yet
        const Texture* root = nullptr;  // null: nothing to draw
        int rootWidth = 0, rootHeight = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the quad, the frame's offset applied
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool mipMapping = false;
    };
    DrawData mDraw;
    TextureSmoothing mSmoothing = TextureSmoothing::Bilinear;
    std::shared_ptr<SubTexture> mTexture;
};

} // namespace platform
