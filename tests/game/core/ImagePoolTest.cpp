// Images handed out by id and name from their per-id pools, and the green placeholder.
#include "AssetsWorld.h"

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

#include <gtest/gtest.h>

using namespace pellimor;
using assetstest::World;

namespace {

// Sets up three kinds of id without loading a pack: 1300 is a plain region, 1301 a region of a
// mip-mapped texture, and 1302 has a name but no sub-texture. The World base is built before the
// members, so gpu already exists when the atlas is created from it.
struct ImageWorld : World {
    std::shared_ptr<platform::Texture> atlas = platform::Texture::create(*gpu, 64, 64);
    std::shared_ptr<platform::Sprite> layer = std::make_shared<platform::Sprite>();
    ImageWorld() {
        platform::Rectangle r{0, 0, 8, 8};
        Assets::mSubTextures[1300] = std::make_shared<platform::SubTexture>(atlas, &r);
        Assets::mSubTextures[1301] = std::make_shared<platform::SubTexture>(atlas, &r, nullptr, true);
        Assets::mImageNameIDs["Nora/Pic"] = 1300;
        Assets::mImageNameIDs["Nora/Missing"] = 1302;
    }
};

} // namespace

TEST(ImagePool, FreeImagesComeBackNewestFirstWithTheirOwnTouchableFlag) {
    ImageWorld w;
    auto a = Assets::getTimelineImageByID(1300, true);
    // The first image was given no parent, and an image without a parent counts as free. Asking
    // again therefore returns it instead of making a second one.
    auto b = Assets::getTimelineImageByID(1300);
    EXPECT_EQ(a, b) << "a free instance is handed out again";
    w.layer->addChild(a);
    // The first image now sits in the layer and is in use, so a second instance is made, this time
    // with its own touchable flag.
    auto c = Assets::getTimelineImageByID(1300, false);
    ASSERT_NE(c, a);
    EXPECT_TRUE(a->touchable());
    EXPECT_FALSE(c->touchable());
    w.layer->addChild(c);
    c->setCursor("button");
    a->removeFromParent();
    // Released after the first image and also made after it, so this one is the newest and the
    // next request gets it.
    c->removeFromParent();
    auto again = Assets::getTimelineImageByID(1300, true);
    EXPECT_EQ(again, c) << "newest first";
    EXPECT_FALSE(again->touchable()) << "a reused image keeps the flag it was made with";
    EXPECT_EQ(again->cursor(), "") << "its cursor is cleared";
    // The pool keeps the images that are handed out as well as the free ones. Four requests made
    // two images, and both are still listed.
    EXPECT_EQ(Assets::mPoolImages[1300].size(), 2u);
}

TEST(ImagePool, ImagesShowTheirSubTextureAndMipMappedOnesSmoothBilinear) {
    ImageWorld w;
    auto image = std::dynamic_pointer_cast<platform::Image>(Assets::getTimelineImageByID(1300));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->texture(), Assets::mSubTextures[1300]);
    auto mip = std::dynamic_pointer_cast<platform::Image>(Assets::getTimelineImageByID(1301));
    ASSERT_TRUE(mip);
    EXPECT_EQ(mip->smoothing(), platform::TextureSmoothing::Bilinear);
    // The lookup by name goes through the same pool as the lookup by id. The image has no parent
    // yet, so the same instance comes back.
    EXPECT_EQ(Assets::getImage("Nora/Pic"), image);
}

TEST(ImagePool, IdWithoutSubTextureIsAGreenPlaceholderAndGetImageGivesNone) {
    ImageWorld w;
    // The flag given here has no effect on a placeholder, as the touchable check below shows.
    auto placeholder = std::dynamic_pointer_cast<platform::Quad>(Assets::getTimelineImageByID(1302, false));
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->color(), 0x00FF00u);
    EXPECT_EQ(placeholder->quadWidth(), 10);
    EXPECT_EQ(placeholder->quadHeight(), 10);
    EXPECT_TRUE(placeholder->touchable()) << "left as a new quad has it";
    // The name is known and leads to 1302, but what stands there is a plain quad and not an Image,
    // so the caller gets null and has to check for it.
    EXPECT_EQ(Assets::getImage("Nora/Missing"), nullptr);
    EXPECT_EQ(Assets::mPoolImages[1302].size(), 1u) << "the placeholder is pooled under the id";
}

TEST(ImagePool, UnknownNamesAreId0) {
    ImageWorld w;
    platform::Rectangle r{8, 8, 4, 4};
    // Puts a region at id 0 so that the fallback can be seen. Without it getImage would give null,
    // as for any id that has no sub-texture, and the next line could not dereference the result.
    Assets::mSubTextures[0] = std::make_shared<platform::SubTexture>(w.atlas, &r);
    EXPECT_EQ(Assets::getImage("Nowhere/Nothing")->texture(), Assets::mSubTextures[0]);
    EXPECT_EQ(Assets::getSubTexture("Nowhere/Nothing"), Assets::mSubTextures[0]);
    EXPECT_EQ(Assets::getSubTexture("Nora/Pic"), Assets::mSubTextures[1300]);
}

TEST(TimelineGetters, UnknownIdsAndTheChoiceOfClass) {
    World w;
    // EXPECT_THROW checks just the type of the exception. The inner block compares the text and
    // throws it on, so that the outer check still sees it.
    EXPECT_THROW(
        {
            try {
                Assets::getTimelineObject("NoSuchScene");
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Unknown TimelineObject: 0") << "a name the table lacks is id 0";
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW(
        {
            try {
                Assets::getTimelineShapeByID(100);
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Unknown shape definition! 100");
                throw;
            }
        },
        std::runtime_error);

    // The frame count at the head of the definition chooses the class: 1 a sprite, else a movie.
    platform::MemoryHeap& heap = Assets::heap();
    // Only a count of exactly 1 makes a sprite; a definition with 0 frames is a movie too. 300
    // does not fit in one byte, so both bytes of the count are in use.
    const std::pair<std::uint16_t, Assets::TimelineClass> cases[] = {{0, Assets::TimelineClass::Movie},
                                                                     {1, Assets::TimelineClass::Sprite},
                                                                     {2, Assets::TimelineClass::Movie},
                                                                     {300, Assets::TimelineClass::Movie}};
    std::uint32_t id = 600;
    for (const auto& [frames, expected] : cases) {
        const platform::MemoryBlock block = heap.allocFront(4, "Nora");
        // The count is stored with its low byte first: 300 becomes 44 and 1, since 1 x 256 + 44 =
        // 300.
        const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(frames & 0xFF),
                                       static_cast<std::uint8_t>(frames >> 8), 0, 0};
        heap.write(block.head(), bytes, 4);
        Assets::spriteDefinitions[id] = TimelineMemoryBlock(block.head(), 4);
        EXPECT_EQ(Assets::timelineClassOf(id), expected) << frames;
        ++id;
    }
    // A definition too short to hold its frame count reads nothing outside its block.
    const platform::MemoryBlock tiny = heap.allocFront(1, "Nora");
    // The count needs two bytes and the block has one. The read has to throw, because the second
    // byte would come from whatever lies next in the heap.
    Assets::spriteDefinitions[700] = TimelineMemoryBlock(tiny.head(), 1);
    EXPECT_THROW(Assets::timelineClassOf(700), std::out_of_range);
}
