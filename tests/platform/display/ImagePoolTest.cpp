// The framework's pool of images: given back newest on top, taken out newest first, at most 8192
// kept.
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/NullBackend.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/Texture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace platform;

namespace {

class ImagePool : public ::testing::Test {
protected:
    // The context owns the backend, and is declared before the atlas so that it outlives it.
    GpuContext gpu{std::make_unique<NullBackend>(64, 64)};
    std::shared_ptr<Texture> atlas = Texture::create(gpu, 32, 32);
    std::shared_ptr<SubTexture> region(double x) {
        Rectangle r{x, 0, 8, 8};
        return std::make_shared<SubTexture>(atlas, &r);
    }
    // The pool is static and outlives a test, so it is emptied on both sides of each one; the
    // sizes expected below count from zero.
    void SetUp() override { Image::clearPool(); }
    void TearDown() override { Image::clearPool(); }
};

} // namespace

TEST_F(ImagePool, GivenBackImagesComeOutNewestFirst) {
    auto layer = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<Image>> given;
    for (int i = 0; i < 3; ++i) {
        given.push_back(std::make_shared<Image>(region(0)));
        layer->addChild(given.back());
        // Set to something other than Bilinear, so that the check after fromPool shows the
        // smoothing was reset.
        given.back()->setSmoothing(TextureSmoothing::None);
        Image::toPool(given.back());
        EXPECT_EQ(given.back()->parent(), nullptr) << i << ": it leaves its parent";
        EXPECT_EQ(given.back()->texture(), nullptr) << i;
        EXPECT_TRUE(given.back()->inPool()) << i;
    }
    // The second return must not move it to the top either: the loop below still expects the order
    // 2, 1, 0.
    Image::toPool(given[1]); // given back twice: kept once
    ASSERT_EQ(Image::poolSize(), 3u);

    const auto wanted = region(8);
    for (int i = 2; i >= 0; --i) {
        // Asking with another region than the images were made with shows that the texture comes
        // from this call.
        auto taken = Image::fromPool(wanted);
        EXPECT_EQ(taken, given[static_cast<std::size_t>(i)]) << "the image given back " << i << "th";
        EXPECT_FALSE(taken->inPool());
        EXPECT_EQ(taken->texture(), wanted);
        EXPECT_EQ(taken->smoothing(), TextureSmoothing::Bilinear);
    }
    EXPECT_EQ(Image::poolSize(), 0u);
    auto fresh = Image::fromPool(wanted);
    for (const auto& g : given)
        EXPECT_NE(fresh, g) << "an empty pool makes a new image";
    EXPECT_EQ(fresh->texture(), wanted);
}

TEST_F(ImagePool, KeepsAtMost8192) {
    std::vector<std::shared_ptr<Image>> images;
    // One image more than the pool keeps. The vector holds them all, so their addresses stay
    // distinct and the refused one can still be examined.
    for (int i = 0; i < 8193; ++i)
        images.push_back(std::make_shared<Image>(region(0)));
    for (int i = 0; i < 8192; ++i)
        Image::toPool(images[static_cast<std::size_t>(i)]);
    ASSERT_EQ(Image::poolSize(), 8192u);
    Image::toPool(images.back());
    EXPECT_EQ(Image::poolSize(), 8192u) << "one more is not kept";
    EXPECT_FALSE(images.back()->inPool());
    EXPECT_EQ(images.back()->texture(), nullptr) << "but it is reset all the same";
    // images[8191] is the last of the 8192 kept; images[8192] was refused and must not come out.
    EXPECT_EQ(Image::fromPool(region(0)), images[8191]) << "the last one kept comes out first";
}
