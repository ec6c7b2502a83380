// Atlas placement, sheets and flip-books.
#include "PackerTestSupport.h"

#include "packer/Atlas.h"
#include "packer/Error.h"
#include "packer/Level.h"

#include <gtest/gtest.h>

using namespace packer;

// Builds atlases through a Level and checks the rectangles, sizes and errors that come out. An
// atlas either has its pictures placed on shelves or is a finished sheet on which regions and
// flip-book frames are marked; mixing the two throws. Some faults are raised by the call that
// causes them, others only once layout() or packs() puts the result together.
TEST(PackerAtlas, PicturesGoOnShelvesOfFourPixelBlocks) {
    Level nora("Nora");
    Atlas& atlas = nora.atlas("A");
    atlas.image("small", Picture::solid(5, 3, {1, 0, 0, 255}));
    atlas.image("tall", Picture::solid(10, 30, {2, 0, 0, 255}));
    atlas.image("wide", Picture::solid(40, 9, {3, 0, 0, 255}));
    atlas.image("same", Picture::solid(5, 3, {4, 0, 0, 255}));
    Atlas::Layout l = atlas.layout();
    EXPECT_EQ(l.width, 64); // the smallest power of two that holds them
    EXPECT_EQ(l.height, 64);
    // Tallest first; equal pictures keep the order they were added in.
    EXPECT_EQ(l.images[1], (Rect{0, 0, 10, 30}));
    // Pictures start at multiples of 4 with at least 4 free pixels between them: 10 + 4 = 14,
    // rounded up to 16.
    EXPECT_EQ(l.images[2], (Rect{16, 0, 40, 9}));
    // The first shelf would go on at 16 + 40 + 4 = 60, but 60 + 5 is past the width of 64. A new
    // shelf starts below the tallest picture: 30 + 4 = 34, rounded up to 36.
    EXPECT_EQ(l.images[0], (Rect{0, 36, 5, 3}));
    EXPECT_EQ(l.images[3], (Rect{12, 36, 5, 3}));
    for (std::size_t i = 0; i < l.images.size(); ++i) {
        const Rect& r = l.images[i];
        EXPECT_EQ(l.picture.crop(r.x, r.y, r.width, r.height), atlas.images()[i].picture);
        for (std::size_t k = 0; k < i; ++k) {
            const Rect& o = l.images[k];
            bool apart = r.x >= o.x + o.width + 4 || o.x >= r.x + r.width + 4 || r.y >= o.y + o.height + 4 ||
                         o.y >= r.y + r.height + 4;
            EXPECT_TRUE(apart) << i << " and " << k << " are closer than one block";
        }
    }
    EXPECT_EQ(l.picture.at(63, 63), (Rgba8{0, 0, 0, 0}));
}

TEST(PackerAtlas, SizesGivenAndGrown) {
    Level nora("Nora");
    Atlas& fixed = nora.atlas("Fixed").size(32, 8);
    fixed.image("a", Picture::solid(8, 8, {}));
    fixed.image("b", Picture::solid(8, 8, {}));
    EXPECT_EQ(fixed.layout().images[1], (Rect{12, 0, 8, 8}));
    // The third picture would start at 12 + 8 + 4 = 24 and end at 36, past the given width of 32,
    // and a height of 8 leaves no room for a second shelf. A given size does not grow.
    fixed.image("c", Picture::solid(12, 8, {}));
    EXPECT_THROW(fixed.layout(), Error);
    EXPECT_THROW(nora.atlas("Odd").size(30, 8), Error); // compressed: multiples of 4
    EXPECT_NO_THROW(nora.atlas("OddPng", TextureFormat::Png).size(30, 7));

    Atlas& grown = nora.atlas("Grown");
    grown.image("x", Picture::solid(60, 60, {}));
    grown.image("y", Picture::solid(60, 60, {}));
    Atlas::Layout l = grown.layout();
    // Two pictures side by side need 60 + 4 + 60 = 124 pixels, so the width doubles to 128 while
    // one shelf still fits in 64.
    EXPECT_EQ(std::make_pair(l.width, l.height), std::make_pair(128, 64));
    EXPECT_THROW(nora.atlas("Empty").layout(), Error);
}

TEST(PackerAtlas, SheetsWithRegions) {
    Level nora("Nora");
    Atlas& sheet = nora.atlas("Sheet", TextureFormat::Png).sheet(Picture::testPattern(20, 12, 2));
    std::uint16_t id = sheet.region("part", Rect{2, 4, 6, 6});
    sheet.flipBook("Anim").frame(Rect{0, 0, 4, 4}).frame(Rect{4, 0, 4, 4}, FrameRect{-1, 0, 6, 4});
    Atlas::Layout l = sheet.layout();
    // A sheet keeps its own size; it is not raised to a power of two.
    EXPECT_EQ(std::make_pair(l.width, l.height), std::make_pair(20, 12));
    EXPECT_EQ(l.images[0], (Rect{2, 4, 6, 6}));
    EXPECT_EQ(l.flipBookFrames[0][1], (Rect{4, 0, 4, 4}));
    EXPECT_EQ(l.picture, Picture::testPattern(20, 12, 2));
    EXPECT_EQ(nora.imageId("Nora/part"), id);

    EXPECT_THROW(sheet.region("outside", Rect{18, 0, 4, 4}), Error);
    EXPECT_THROW(sheet.image("picture", Picture::solid(2, 2, {})), Error);
    Atlas& placed = nora.atlas("Placed");
    // One placed picture is enough to make this a placed atlas, after which both sheet() and
    // region() are refused.
    placed.image("p", Picture::solid(2, 2, {}));
    EXPECT_THROW(placed.sheet(Picture::solid(8, 8, {})), Error);
    EXPECT_THROW(placed.region("r", Rect{0, 0, 1, 1}), Error);
    EXPECT_THROW(nora.atlas("OddSheet").sheet(Picture::solid(6, 6, {})).layout(), Error); // DXT needs 4s
}

TEST(PackerAtlas, FlipBooksNeedFramesAndLabelsWithinThem) {
    Level empty("Nora");
    empty.atlas("A").flipBook("None");
    EXPECT_THROW(empty.packs(), Error);
    Level labelled("Les");
    labelled.atlas("A")
        .flipBook("Two")
        .frame(Picture::solid(4, 4, {}))
        .frame(Picture::solid(4, 4, {}))
        .label(3, "x");
    // The text of the error is checked as well, hence the catch. FAIL() keeps the test from
    // passing when nothing is thrown.
    try {
        labelled.packs();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find("label \"x\" names frame 3 of 2"), std::string::npos)
            << e.what();
    }
}
