/*
 * Checks how the texture-strip animation is built, how it refuses bad input and how it is taken
 * down. A small fixture cuts frames from one atlas on a null graphics backend, and the tests hand
 * those frames to the animation and read its state back. Nothing here advances time, so the timing
 * checks concern only values derived from the frame rate and frame count.
 */
#include "display/TextureAnim.h"

#include "platform/display/Sprite.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/NullBackend.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/Texture.h"

#include <gtest/gtest.h>

using namespace pellimor;

namespace {

struct Frames {
    platform::GpuContext gpu{std::make_unique<platform::NullBackend>(64, 64)};
    // The atlas is created from gpu, so gpu must stay declared above it: members are initialised
    // in declaration order.
    std::shared_ptr<platform::Texture> atlas = platform::Texture::create(gpu, 32, 32);
    std::vector<std::shared_ptr<platform::SubTexture>> make(int n) {
        std::vector<std::shared_ptr<platform::SubTexture>> out;
        for (int i = 0; i < n; ++i) {
            // Frame i is a 4 x 4 cell at x = 4i in the top row, so frame 2 starts at x = 8. The
            // atlas is 32 wide, which gives room for eight frames.
            platform::Rectangle r{double(i * 4), 0, 4, 4};
            out.push_back(std::make_shared<platform::SubTexture>(atlas, &r));
        }
        return out;
    }
};

} // namespace

TEST(TextureAnim, ConstructionShowsTheFirstFrameStoppedAndLooping) {
    Frames f;
    auto frames = f.make(3);
    TextureAnim anim("Nora/Blink", frames, 25);
    EXPECT_EQ(anim.texture(), frames[0]);
    EXPECT_EQ(anim.name(), "Nora/Blink");
    EXPECT_EQ(anim.animationId(), "Nora/Blink");
    EXPECT_EQ(anim.smoothing(), platform::TextureSmoothing::Trilinear);
    EXPECT_EQ(anim.fps(), 25u);
    EXPECT_DOUBLE_EQ(anim.frameDuration(), 0.04);
    // At 25 frames a second one frame lasts 1 / 25 = 0.04 s, and three of them 0.12 s.
    EXPECT_DOUBLE_EQ(anim.totalTime(), 0.12);
    EXPECT_TRUE(anim.loop());
    EXPECT_FALSE(anim.isPlaying());
    EXPECT_EQ(anim.currentFrame(), 0);
    EXPECT_EQ(anim.currentTime(), 0);
    frames.clear();
    EXPECT_EQ(anim.textures().size(), 3u) << "the frame list is a copy";

    TextureAnim single("One", f.make(1));
    EXPECT_EQ(single.texture(), single.textures()[0]) << "one frame shows from construction on";
    EXPECT_EQ(single.fps(), 12u) << "12 frames a second unless given";
    TextureAnim slow("Slow", f.make(1), 7.9);
    EXPECT_EQ(slow.fps(), 7u) << "truncated";
}

TEST(TextureAnim, BadDefinitionsRaise) {
    Frames f;
    try {
        TextureAnim("Empty", {});
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Empty texture array");
    }
    try {
        TextureAnim("Still", f.make(1), 0);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Invalid fps: 0");
    }
    try {
        TextureAnim("Back", f.make(1), -2.5);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Invalid fps: -2.5");
    }
}

TEST(TextureAnim, LabelsAndDispose) {
    Frames f;
    auto parent = std::make_shared<platform::Sprite>();
    auto anim = std::make_shared<TextureAnim>("Nora/Blink", f.make(2), 25);
    anim->addLabel(1, "open");
    anim->addLabel(2, "shut");
    // Frame 2 now has two names. The table keyed by frame number can hold one of them, while
    // labelNumbers goes the other way, from name to frame.
    anim->addLabel(2, "closed");
    EXPECT_EQ(anim->labelNames().at(2), "closed") << "a later label for the frame overwrites";
    EXPECT_EQ(anim->labelNumbers().at("closed"), 2);
    EXPECT_EQ(anim->labelNumbers().at("open"), 1);
    parent->addChild(anim);
    anim->onFrameLabel = [](TextureAnim&, const std::string&) {};
    anim->dispose();
    EXPECT_EQ(anim->parent(), nullptr);
    EXPECT_FALSE(anim->onFrameLabel);
    EXPECT_EQ(parent->numChildren(), 0);
}
