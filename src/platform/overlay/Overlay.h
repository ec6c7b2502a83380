#pragma once
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/runtime/Runtime.h"

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace platform {

class GpuContext;
class Texture;

// The runtime's own display list, drawn above the framework in the native stage's pixels: sprites
// in child order, images of pictures built into the program, alpha, position, scale, rectangular
// masks and text fields (the display classes serve). It takes no input and draws also while the
// framework is stopped or not made yet. It ends the frame.
class Overlay : public FrameClient {
public:
    Overlay(Runtime& runtime, GpuContext& gpu);
    ~Overlay() override;
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    Sprite& root() { return *mRoot; }
    const std::shared_ptr<Sprite>& rootPtr() const { return mRoot; }

    // An image of a picture built into the program (PNG or JPEG bytes that live for the run, as
    // embedded data does); one texture per picture, kept for restores after a context loss.
    // Raises std::runtime_error for bytes that do not decode.
    std::shared_ptr<Image> imageFromBytes(const void* bytes, std::size_t size,
                                          TextureSmoothing smoothing = TextureSmoothing::Bilinear);

    void setPresentsFrame(bool on) { mPresents = on; }
    void advanceFrame(double) override {}
    void render() override;

private:
    Runtime& mRuntime;
    GpuContext& mGpu;
    std::shared_ptr<Sprite> mRoot;
    std::unordered_map<const void*, std::shared_ptr<Texture>> mPictures;
    bool mPresents = true;
};

} // namespace platform
