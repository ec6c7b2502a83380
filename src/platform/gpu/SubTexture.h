#pragma once
#include "platform/display/Rectangle.h"
#include "platform/gpu/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A region of a texture (an atlas entry). The optional frame describes a trimmed picture: the
// region shows inside a larger frame, frame.x and frame.y being the (negative) offset of the frame
// from the region's top left, frame.width and frame.height the picture's untrimmed size.
class SubTexture {
public:
    SubTexture() = default;
    // A null region means the whole parent texture.
    SubTexture(std::shared_ptr<Texture> parent, const Rectangle* region = nullptr,
               const Rectangle* frame = nullptr, bool mipMapping = false);

    // Pooled instances: the pool keeps released sub-textures for reuse.
    static std::shared_ptr<SubTexture> fromPool(std::shared_ptr<Texture> parent,
                                                const Rectangle* region = nullptr,
                                                const Rectangle* frame = nullptr, bool mipMapping = false);
    static void toPool(std::shared_ptr<SubTexture> subTexture);
    static std::size_t poolSize();
    static void clearPool();

    void reset(std::shared_ptr<Texture> parent, const Rectangle* region = nullptr,
               const Rectangle* frame = nullptr, bool mipMapping = false);

    const std::shared_ptr<Texture>& parent() const { return mParent; }
    Texture* root() const { return mParent.get(); }
    const Rectangle& region() const { return mRegion; }
    const Rectangle* frame() const { return mHasFrame ? &mFrame : nullptr; }
    // The picture's size: the frame's when trimmed, else the region's.
    double width() const { return mHasFrame ? mFrame.width : mRegion.width; }
    double height() const { return mHasFrame ? mFrame.height : mRegion.height; }
    bool mipMapping() const { return mMipMapping; }
    // Texture coordinates of the region in the parent (inline: every image asks each frame; they
    // are worked out again only when the parent's size changes).
    void texCoords(float& u0, float& v0, float& u1, float& v1) const {
        int w = mParent ? mParent->width() : 0, h = mParent ? mParent->height() : 0;
        if (w != mCachedWidth || h != mCachedHeight) updateTexCoords(w, h);
        u0 = mUV[0];
        v0 = mUV[1];
        u1 = mUV[2];
        v1 = mUV[3];
    }
    bool inPool() const { return mInPool; }
    // How many times any sub-texture has been reset (taken from or given back to the pool, or
    // set anew): a user that keeps what it read of one finds out cheaply whether to read again.
    static std::uint64_t changes() { return sChanges; }

private:
    inline static std::uint64_t sChanges = 0;

    void updateTexCoords(int parentWidth, int parentHeight) const;

    std::shared_ptr<Texture> mParent;
    Rectangle mRegion;
    Rectangle mFrame;
    bool mHasFrame = false;
    bool mMipMapping = false;
    bool mInPool = false;
    mutable int mCachedWidth = -1, mCachedHeight = -1;
    mutable float mUV[4] = {0, 0, 0, 0};
};

} // namespace platform
