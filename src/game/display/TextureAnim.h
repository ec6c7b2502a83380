#pragma once
#include "platform/display/Image.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pellimor {

// A flip-book: a named sequence of sub-textures of one atlas with frame labels, built from a packed
// assets block. Construction shows the first frame; the animation is made looping and stopped at
// frame 0. The game builds and releases flip-books but never shows or plays one.
class TextureAnim : public platform::Image {
public:
    using FrameLabelCallback = std::function<void(TextureAnim& anim, const std::string& label)>;

    // Throws "Empty texture array" without frames and "Invalid fps: <fps>" for fps at or below 0.
    TextureAnim(std::string_view id, const std::vector<std::shared_ptr<platform::SubTexture>>& textures,
                double fps = 12);

    // Enters the label in both label tables; a later label for the same frame or text overwrites.
    void addLabel(std::int32_t frame, const std::string& label);
    // Stops, drops the label callback, leaves the parent and releases the per-object state.
    void dispose() override;

    const std::string& animationId() const { return mId; }
    const std::vector<std::shared_ptr<platform::SubTexture>>& textures() const { return mTextures; }
    unsigned fps() const { return mFps; }
    double frameDuration() const { return mFrameDuration; }
    double totalTime() const { return mTotalTime; }
    double currentTime() const { return mCurrentTime; }
    std::int32_t currentFrame() const { return mCurrentFrame; }
    std::int32_t previousFrame() const { return mPreviousFrame; }
    bool loop() const { return mLoop; }
    bool isPlaying() const { return mPlaying; }
    const std::map<std::int32_t, std::string>& labelNames() const { return mLabelNames; }
    const std::map<std::string, std::int32_t, std::less<>>& labelNumbers() const { return mLabelNumbers; }

    FrameLabelCallback onFrameLabel;

private:
    std::string mId;
    std::vector<std::shared_ptr<platform::SubTexture>> mTextures;
    unsigned mFps = 0;
    double mFrameDuration = 0;
    double mTotalTime = 0;
    double mCurrentTime = 0;
    std::int32_t mCurrentFrame = 0;
    std::int32_t mPreviousFrame = 0;
    bool mLoop = true;
    bool mPlaying = false;
    std::map<std::int32_t, std::string> mLabelNames;
    std::map<std::string, std::int32_t, std::less<>> mLabelNumbers;
    std::string mPreviousLabel;
};

} // namespace pellimor
