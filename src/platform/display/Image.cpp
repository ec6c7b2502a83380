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

void Image::render(Painter& painter, double parentAlpha) {
    if (!mTexture || !mTexture->root()) return;
    const Rectangle& region = mTexture->region();
    float x0 = 0, y0 = 0;
    if (const Rectangle* frame = mTexture->frame()) {
        x0 = static_cast<float>(-frame->x);
        y0 = static_cast<float>(-frame->y);
    }
    float u0, v0, u1, v1;
    mTexture->texCoords(u0, v0, u1, v1);
    painter.batchTexturedQuad(*mTexture->root(), mSmoothing, mTexture->mipMapping(), x0, y0,
                              x0 + static_cast<float>(region.width), y0 + static_cast<float>(region.height),
                              u0, v0, u1, v1, parentAlpha * alpha());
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
    if (!image || image->inPool()) return;
    image->removeFromParent(false);
    image->dispose();
    image->resetForReuse();
    image->mTexture.reset();
    image->mSmoothing = TextureSmoothing::Bilinear;
    auto& p = pool();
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
