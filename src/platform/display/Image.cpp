/*
 * Draws a sub-texture as one textured quad and recycles image objects through a shared pool.
 * Drawing works from mDraw, a copy of the texture's values that render rereads when it is stale;
 * setTexture only marks it so. Images pass through fromPool and toPool, where the inPool flag
 * tracks which side they are on.
 */
#include "platform/display/Image.h"

#include "platform/gpu/Painter.h"

#include <vector>

namespace platform {

namespace {
constexpr std::size_t kPoolLimit = 8192;
std::vector<std::shared_ptr<Image>>& pool() {
    static std::vector<std::shared_ptr<Image>> p;
    return p;
}
} // namespace

Image::Image(std::shared_ptr<SubTexture> texture) : mTexture(std::move(texture)) {}

void Image::localBounds(Rectangle& out) const {
    if (!mTexture) {
        out = Rectangle{};
        return;
    }
    out.setTo(0, 0, mTexture->width(), mTexture->height());
}

void Image::takeDrawData() {
    mDraw = DrawData{};
    // The counter is stored even when there is no texture, so an empty image isn't read again on
    // every frame.
    mDraw.changes = SubTexture::changes();
    if (!mTexture || !mTexture->root()) return;
    const Texture* root = mTexture->root();
    const Rectangle& region = mTexture->region();
    if (const Rectangle* frame = mTexture->frame()) {
        // A frame x of -5 with a region 20 wide puts the quad from 5 to 25, which leaves the
        // trimmed margin empty.
        mDraw.x0 = static_cast<float>(-frame->x);
        mDraw.y0 = static_cast<float>(-frame->y);
    }
    mDraw.x1 = mDraw.x0 + static_cast<float>(region.width);
    mDraw.y1 = mDraw.y0 + static_cast<float>(region.height);
    mTexture->texCoords(mDraw.u0, mDraw.v0, mDraw.u1, mDraw.v1);
    mDraw.root = root;
    mDraw.rootWidth = root->width();
    mDraw.rootHeight = root->height();
    mDraw.mipMapping = mTexture->mipMapping();
}

bool Image::refreshDrawData() {
    if (!drawDataStale()) return false;
    const DrawData before = mDraw;
    takeDrawData();
    // The change counter is not part of this comparison, so a reset of some other sub-texture
    // makes the data stale but still gives false here.
    return !mDraw.drawsAs(before);
}

void Image::render(Painter& painter, double parentAlpha) {
    if (drawDataStale()) takeDrawData();
    if (!mDraw.root) return;
    painter.batchTexturedQuad(*mDraw.root, mSmoothing, mDraw.mipMapping, mDraw.x0, mDraw.y0, mDraw.x1, mDraw.y1,
                              mDraw.u0, mDraw.v0, mDraw.u1, mDraw.v1, parentAlpha * alpha());
}

std::shared_ptr<Image> Image::fromPool(std::shared_ptr<SubTexture> texture) {
    auto& p = pool();
    if (p.empty()) return std::make_shared<Image>(std::move(texture));
    std::shared_ptr<Image> img = std::move(p.back());
    p.pop_back();
    img->setInPool(false);
    img->setTexture(std::move(texture));
    return img;
}

void Image::toPool(const std::shared_ptr<Image>& image) {
    // Pooling an image twice would later hand the same object to two users.
    if (!image || image->inPool()) return;
    image->removeFromParent(false);
    image->dispose();
    image->resetForReuse();
    image->setTexture(nullptr);
    image->mSmoothing = TextureSmoothing::Bilinear;
    auto& p = pool();
    // A full pool doesn't keep the image: it is already reset, stays unmarked and is freed when
    // its last holder lets go.
    if (p.size() >= kPoolLimit) return;
    image->setInPool(true);
    p.push_back(image);
}

std::size_t Image::poolSize() {
    return pool().size();
}
void Image::clearPool() {
    pool().clear();
}

} // namespace platform
