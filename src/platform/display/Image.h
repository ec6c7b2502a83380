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
        drawChanged();
    }
    TextureSmoothing smoothing() const { return mSmoothing; }
    void setSmoothing(TextureSmoothing s) {
        mSmoothing = s;
        drawChanged();
    }

    // The pool of images: an image taken out shows the given texture; one given back leaves its
    // parent, is disposed and reset, and drops its texture.
    static std::shared_ptr<Image> fromPool(std::shared_ptr<SubTexture> texture);
    static void toPool(const std::shared_ptr<Image>& image);
    static std::size_t poolSize();
    static void clearPool();

    Image* asImage() override { return this; }
    // Final: a container keeps the quads of its images between frames on what this draws.
    void render(Painter& painter, double parentAlpha) final;
    // What the last render drew: 1 for a quad, 0 for nothing (no texture), -1 when the texture has
    // no storage now (a quad may come when it gets some).
    int drawnQuads() const { return !mDraw.root ? 0 : (mDraw.root->hasStorage() ? 1 : -1); }
    // Reads the sub-texture again when it, or any, has been reset or the parent texture's size has
    // changed since the last read; true when what the image draws differs now.
    bool refreshDrawData();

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
        // Whether both draw the same quad.
        bool drawsAs(const DrawData& o) const {
            return root == o.root && rootWidth == o.rootWidth && rootHeight == o.rootHeight && x0 == o.x0 &&
                   y0 == o.y0 && x1 == o.x1 && y1 == o.y1 && u0 == o.u0 && v0 == o.v0 && u1 == o.u1 &&
                   v1 == o.v1 && mipMapping == o.mipMapping;
        }
    };
    bool drawDataStale() const {
        return mDraw.changes != SubTexture::changes() ||
               (mDraw.root && (mDraw.root->width() != mDraw.rootWidth || mDraw.root->height() != mDraw.rootHeight));
    }
    DrawData mDraw;
    TextureSmoothing mSmoothing = TextureSmoothing::Bilinear;
    std::shared_ptr<SubTexture> mTexture;
};

} // namespace platform
