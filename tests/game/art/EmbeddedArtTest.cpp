/*
 * Checks the pictures built into the program: that they decode, and that their sizes, pixels and
 * hot spots agree with the cursor tables and with the loader layout written out here. The tests
 * get their pixels through decode, which fetches a picture by name and unpacks it to RGBA. They
 * then compare whole pixel buffers, or read single alpha values and the box that opaqueBox finds.
 * No state passes between tests, so they can run in any order.
 */
#include "embedded/EmbeddedArt.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

using pellimor::CursorSet;
using pellimor::CursorShape;

// rgba holds width * height * 4 bytes, row by row without padding. A failed decode leaves it empty
// with both sides 0.
struct Decoded {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    // Alpha is the fourth byte of a pixel: in a picture 300 wide, (2, 1) reads byte (300 + 2) * 4
    // + 3 = 1211. The caller keeps x and y inside the picture.
    std::uint8_t alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
};

// Decodes through SDL_image, as the platform does, into straight RGBA.
Decoded decode(std::string_view name) {
    std::span<const std::uint8_t> bytes = pellimor::embeddedPicture(name);
    Decoded out;
    if (bytes.empty()) {
        // ADD_FAILURE rather than an ASSERT, which would need a void function. The test fails but
        // runs on with an empty picture.
        ADD_FAILURE() << "no picture " << name;
        return out;
    }
    // The stream reads the embedded bytes in place; the final 1 has SDL_image close it even when
    // decoding fails.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!loaded) {
        ADD_FAILURE() << name << " does not decode: " << IMG_GetError();
        return out;
    }
    // RGBA32 means the byte order R, G, B, A on any endianness, which alpha() relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    out.width = rgba->w;
    out.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are pitch bytes apart, which can exceed w * 4, so each row is copied by itself and
        // its padding dropped.
        auto* row =
            static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        out.rgba.insert(out.rgba.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return out;
}

// For "_1" the edges come out as 38 + 90 = 128 and 59 + 141 = 200.
struct LoaderPicture {
    const char* name;
    int x, y; // where the loader figure places it
    int width, height;
};

// The figure's children: the bar at (133, 88) and the frames at their positions; each frame ends
// at x 128, left of the bar, and at y 200, so that the mushroom keeps one ground line.
const LoaderPicture kLoader[] = {
    {"_0A", 133, 88, 300, 24}, {"_0B", 133, 88, 300, 24}, {"_1", 38, 59, 90, 141}, {"_2", 38, 51, 90, 149},
    {"_3", 34, 44, 94, 156},   {"_4", 27, 51, 101, 149},  {"_5", 30, 50, 98, 150}, {"_6", 36, 61, 92, 139},
    {"_7", 38, 50, 90, 150},   {"_8", 34, 53, 94, 147},
};

TEST(EmbeddedArt, LoaderPicturesDecodeWithTheirSizes) {
    for (const LoaderPicture& p : kLoader) {
        SCOPED_TRACE(p.name);
        Decoded d = decode(p.name);
        EXPECT_EQ(d.width, p.width);
        EXPECT_EQ(d.height, p.height);
    }
}

TEST(EmbeddedArt, LoaderFramesAreEightDifferentPictures) {
    std::set<std::vector<std::uint8_t>> frames;
    for (int i = 1; i <= 8; ++i)
        frames.insert(decode("_" + std::to_string(i)).rgba);
    // Identical pictures would collapse into one entry of the set and lower the count.
    EXPECT_EQ(frames.size(), 8u);
}

TEST(EmbeddedArt, BarFillLiesInsideTheBackground) {
    Decoded background = decode("_0A"), fill = decode("_0B");
    // Both are 300 by 24 in kLoader, 28800 bytes each. A mismatch ends the test before the
    // background is read at the fill's coordinates.
    ASSERT_EQ(background.rgba.size(), fill.rgba.size());
    // Any pixel with some alpha counts; the total must exceed 300 * 8 = 2400 of the 7200.
    int filled = 0;
    for (int y = 0; y < fill.height; ++y)
        for (int x = 0; x < fill.width; ++x)
            if (fill.alpha(x, y) > 0) {
                ++filled;
                EXPECT_EQ(background.alpha(x, y), 255) << x << "," << y;
            }
    // The fill covers most of the bar's length: the mask scales it from its left edge.
    EXPECT_GT(filled, fill.width * 8);
}

// The box around the pixels of a picture that are at least half opaque.
struct Box {
    int left, top, right, bottom; // inclusive
};
Box opaqueBox(const Decoded& d) {
    // Starts inside out, so the first pixel found sets all four sides. With no such pixel left
    // stays at the width, and the hot spot comparison fails.
    Box b{d.width, d.height, -1, -1};
    for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x)
            if (d.alpha(x, y) >= 128) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

TEST(EmbeddedArt, CursorPicturesHaveTheSideOfTheirSetAndAHotSpotOnTheirArt) {
    for (CursorSet set : {CursorSet::Small, CursorSet::Large})
        for (const pellimor::CursorArt& art : pellimor::cursorArts(set))
            for (int frame = 1; frame <= art.frames; ++frame) {
                std::string name = pellimor::cursorPictureName(set, art.shape, frame);
                SCOPED_TRACE(name);
                Decoded d = decode(name);
                const int side = pellimor::cursorPictureSide(set);
                // Fatal, because the edge loop below indexes by side and would read outside a
                // smaller picture.
                ASSERT_EQ(d.width, side);
                ASSERT_EQ(d.height, side);
                EXPECT_GE(art.hotSpotX, 0);
                EXPECT_LT(art.hotSpotX, side);
                EXPECT_GE(art.hotSpotY, 0);
                EXPECT_LT(art.hotSpotY, side);
                // The drawing surrounds the pointer position (the feet stand on both sides of it).
                Box b = opaqueBox(d);
                // Only the box has to hold the hot spot; the pixel there may itself be
                // transparent, as between the feet.
                EXPECT_LE(b.left, art.hotSpotX);
                EXPECT_GE(b.right, art.hotSpotX);
                EXPECT_LE(b.top, art.hotSpotY);
                EXPECT_GE(b.bottom, art.hotSpotY);
                // Nothing is cut off at the picture's edges.
                for (int i = 0; i < side; ++i) {
                    EXPECT_EQ(d.alpha(i, 0), 0);
                    EXPECT_EQ(d.alpha(0, i), 0);
                    EXPECT_EQ(d.alpha(i, side - 1), 0);
                    EXPECT_EQ(d.alpha(side - 1, i), 0);
                }
            }
}

TEST(EmbeddedArt, WalkFramesAnimateAndPointersAreDrawnOnTheirHotSpot) {
    for (CursorSet set : {CursorSet::Small, CursorSet::Large}) {
        // A fresh set for each size, so walk frames are compared only within their own cursor set.
        std::set<std::vector<std::uint8_t>> frames;
        for (int frame = 1; frame <= 12; ++frame)
            frames.insert(decode(pellimor::cursorPictureName(set, CursorShape::Walk, frame)).rgba);
        EXPECT_EQ(frames.size(), 12u);
        // The cross, the hands and the arrows cover their hot spot pixel itself.
        for (CursorShape shape :
             {CursorShape::Normal, CursorShape::Hand, CursorShape::HandDown, CursorShape::Up,
              CursorShape::Down, CursorShape::Right, CursorShape::Left}) {
            const pellimor::CursorArt& art = pellimor::cursorArt(set, shape);
            Decoded d = decode(pellimor::cursorPictureName(set, shape));
            EXPECT_EQ(d.alpha(art.hotSpotX, art.hotSpotY), 255) << pellimor::cursorPictureName(set, shape);
        }
    }
}

TEST(EmbeddedArt, CursorTableFollowsTheRegisteredCursors) {
    // Hot spots of the small and the large set, walk 12 frames at 30 a second.
    const pellimor::CursorArt& walk = pellimor::cursorArt(CursorSet::Small, CursorShape::Walk);
    EXPECT_EQ(walk.frames, 12);
    EXPECT_EQ(walk.framesPerSecond, 30);
    EXPECT_EQ(walk.hotSpotX, 14);
    EXPECT_EQ(walk.hotSpotY, 18);
    const pellimor::CursorArt& cross = pellimor::cursorArt(CursorSet::Large, CursorShape::Normal);
    EXPECT_EQ(cross.hotSpotX, 14);
    EXPECT_EQ(cross.hotSpotY, 15);
    // Each row must sit at the index equal to its shape's enumerator value, so reordering only the
    // enum or only the table fails here.
    for (CursorSet set : {CursorSet::Small, CursorSet::Large})
        for (std::size_t i = 0; i < pellimor::cursorArts(set).size(); ++i)
            EXPECT_EQ(static_cast<std::size_t>(pellimor::cursorArts(set)[i].shape), i);
    EXPECT_EQ(pellimor::cursorPictureName(CursorSet::Small, CursorShape::HandDown), "cursor/small/handDown");
    EXPECT_EQ(pellimor::cursorPictureName(CursorSet::Large, CursorShape::Walk, 12), "cursor/large/walk12");
}

TEST(EmbeddedArt, NamesListEveryPictureOnceAndUnknownNamesGiveNothing) {
    std::set<std::string_view> names;
    for (std::string_view n : pellimor::embeddedPictureNames()) {
        EXPECT_FALSE(pellimor::embeddedPicture(n).empty()) << n;
        names.insert(n);
    }
    // Ten loader pictures, and for each cursor set 12 walk frames plus 7 single pictures: 10 + 2 *
    // 19 = 48.
    EXPECT_EQ(names.size(), 10u + 2 * 19u);
    // A name listed twice would make the list longer than the set.
    EXPECT_EQ(names.size(), pellimor::embeddedPictureNames().size());
    // One past the last loader frame, and below it one past the last walk frame.
    EXPECT_TRUE(pellimor::embeddedPicture("_9").empty());
    EXPECT_TRUE(pellimor::embeddedPicture("cursor/small/walk13").empty());
    EXPECT_TRUE(pellimor::embeddedPicture("").empty());
}

} // namespace
