/*
 * Sets up regions of a parent texture, works out their texture coordinates and recycles released
 * objects through one process-wide pool. Construction with arguments, taking from the pool and
 * giving back all go through reset, which counts the change and marks the cached coordinates
 * stale.
 */
#include "platform/gpu/SubTexture.h"

namespace platform {

namespace {
constexpr std::size_t kPoolLimit = 8192;
std::vector<std::shared_ptr<SubTexture>>& pool() {
    static std::vector<std::shared_ptr<SubTexture>> p;
    return p;
}
} // namespace

SubTexture::SubTexture(std::shared_ptr<Texture> parent, const Rectangle* region, const Rectangle* frame,
                       bool mipMapping) {
    reset(std::move(parent), region, frame, mipMapping);
}

void SubTexture::reset(std::shared_ptr<Texture> parent, const Rectangle* region, const Rectangle* frame,
                       bool mipMapping) {
    ++sChanges;
    mParent = std::move(parent);
    if (region)
        mRegion = *region;
    else if (mParent)
        mRegion.setTo(0, 0, mParent->width(), mParent->height());
    else
        mRegion = Rectangle{};
    mHasFrame = frame != nullptr;
    mFrame = frame ? *frame : Rectangle{};
    mMipMapping = mipMapping;
    // No texture has this size, so the next texCoords call works out the coordinates anew.
    mCachedWidth = mCachedHeight = -1;
}

void SubTexture::updateTexCoords(int w, int h) const {
    // The parent's size may change when new data is uploaded into it.
    mCachedWidth = w;
    mCachedHeight = h;
    // A size of zero divides by 1 instead. A region at x 64, 32 wide, in a parent 256 wide gets u
    // 0.25 to 0.375.
    double sw = w > 0 ? w : 1, sh = h > 0 ? h : 1;
    mUV[0] = static_cast<float>(mRegion.x / sw);
    mUV[1] = static_cast<float>(mRegion.y / sh);
    mUV[2] = static_cast<float>((mRegion.x + mRegion.width) / sw);
    mUV[3] = static_cast<float>((mRegion.y + mRegion.height) / sh);
}

std::shared_ptr<SubTexture> SubTexture::fromPool(std::shared_ptr<Texture> parent, const Rectangle* region,
                                                 const Rectangle* frame, bool mipMapping) {
    auto& p = pool();
    if (p.empty()) return std::make_shared<SubTexture>(std::move(parent), region, frame, mipMapping);
    std::shared_ptr<SubTexture> s = std::move(p.back());
    p.pop_back();
    s->mInPool = false;
    s->reset(std::move(parent), region, frame, mipMapping);
    return s;
}

void SubTexture::toPool(std::shared_ptr<SubTexture> subTexture) {
    if (!subTexture || subTexture->mInPool) return;
    // Comes before the limit check, so the parent texture is let go even when the pool is full.
    subTexture->reset(nullptr);
    auto& p = pool();
    if (p.size() >= kPoolLimit) return;
    // Turns a second release into a no-op; otherwise one object could be handed out to two users.
    subTexture->mInPool = true;
    p.push_back(std::move(subTexture));
}

std::size_t SubTexture::poolSize() {
    return pool().size();
}
void SubTexture::clearPool() {
    pool().clear();
}

} // namespace platform
