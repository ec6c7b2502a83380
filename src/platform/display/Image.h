#pragma once
#include "platform/display/DisplayObject.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/TextureSmoothing.h"

#include <cstddef>
#include <memory>

namespace platform {

// A picture: a sub-texture (or a whole texture) drawn at its size, its frame when trimmed.
class Image : public DisplayObject {
public:
    explicit Image(std::shared_ptr<SubTexture> texture = nullptr);

    const std::shared_ptr<SubTexture>& texture() const { return mTexture; }
    // A new texture; the image takes its size.
    void setTexture(std::shared_ptr<SubTexture> texture) { mTexture = std::move(texture); }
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
    std::shared_ptr<SubTexture> mTexture;
    TextureSmoothing mSmoothing = TextureSmoothing::Bilinear;
};

} // namespace platform
