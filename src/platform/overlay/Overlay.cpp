/*
 * Builds images from encoded bytes in memory and draws the sprite tree that holds them. Textures
 * are cached by the address of their bytes, so images of one picture share a texture, and a frame
 * is drawn only while the GPU has a context.
 */
#include "platform/overlay/Overlay.h"

#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Picture.h"
#include "platform/gpu/Texture.h"

#include <stdexcept>

namespace platform {

Overlay::Overlay(Runtime& runtime, GpuContext& gpu)
    : mRuntime(runtime), mGpu(gpu), mRoot(std::make_shared<Sprite>()) {}

Overlay::~Overlay() = default;

std::shared_ptr<Image> Overlay::imageFromBytes(const void* bytes, std::size_t size,
                                               TextureSmoothing smoothing) {
    std::shared_ptr<Texture>& tex = mPictures[bytes];
    if (!tex) {
        Picture pic;
        std::string error;
        if (!Picture::decode(bytes, size, pic, error)) {
            // Drops the empty entry that the lookup above inserted; `tex` refers into it and must
            // not be used afterwards.
            mPictures.erase(bytes);
            throw std::runtime_error("built-in picture: " + error);
        }
        tex = Texture::fromPicture(mGpu, pic);
    }
    auto img = std::make_shared<Image>(std::make_shared<SubTexture>(tex));
    img->setSmoothing(smoothing);
    return img;
}

void Overlay::render() {
    if (!mGpu.hasContext()) return;
    mGpu.beginFrame(0, 0, 0);
    // An empty or invisible tree skips only the drawing: the frame is still begun and, if
    // mPresents is set, ended.
    if (mRoot->hasVisibleArea() && mRoot->numChildren() > 0) {
        Painter& p = mGpu.painter();
        p.setProjection(mRuntime.nativeStage().stageWidth(), mRuntime.nativeStage().stageHeight(), 0, 0,
                        mGpu.drawableWidth(), mGpu.drawableHeight());
        p.setModelViewMatrix(mRoot->transformationMatrix());
        mRoot->render(p, 1.0);
        p.flush();
    }
    if (mPresents) mGpu.endFrame();
}

} // namespace platform
