// Pictures, their generators, the KTX/DXT and PNG encoders, and triangulation.
#include "PackerTestSupport.h"

#include "packer/Error.h"
#include "packer/Picture.h"
#include "packer/TextureEncoding.h"
#include "packer/Triangulator.h"

#include <gtest/gtest.h>

using namespace packer;
using packer::test::B;
using packer::test::cat;

TEST(PackerPicture, ColoursParse) {
    // Without alpha digits a colour is opaque. The next line gives all four channels in mixed
    // case: A0, b0, C0 and 80 are 160, 176, 192 and 128.
    EXPECT_EQ(Rgba8::parse("#102030"), (Rgba8{16, 32, 48, 255}));
    EXPECT_EQ(Rgba8::parse("#A0b0C080"), (Rgba8{160, 176, 192, 128}));
    // Covers a missing hash sign, 5, 7 and 10 digits, a character that is no digit, and texts with
    // nothing to read.
    for (const char* bad : {"102030", "#10203", "#1020304", "#10203g", "", "#", "#1020300000"})
        EXPECT_FALSE(Rgba8::parse(bad)) << bad;
}

TEST(PackerPicture, Generators) {
    Picture g = Picture::gradient(5, 2, {0, 0, 0, 0}, {200, 100, 50, 255});
    EXPECT_EQ(g.at(0, 1), (Rgba8{0, 0, 0, 0}));
    // Column 2 of 0 to 4 is halfway, so each channel is half its end value. Alpha would be 127.5
    // and is rounded up to 128.
    EXPECT_EQ(g.at(2, 0), (Rgba8{100, 50, 25, 128}));
    EXPECT_EQ(g.at(4, 0), (Rgba8{200, 100, 50, 255}));
    // The last argument turns the gradient: it now runs down the rows, from row 0 to row 2.
    Picture v = Picture::gradient(2, 3, {0, 0, 0, 255}, {255, 255, 255, 255}, true);
    EXPECT_EQ(v.at(1, 0).r, 0);
    EXPECT_EQ(v.at(1, 2).r, 255);

    Picture p = Picture::testPattern(16, 12, 4);
    // The four corners have four different colours, so a flipped or rotated picture can be told
    // from the right one.
    EXPECT_EQ(p.at(0, 0), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(p.at(15, 0), (Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(p.at(0, 11), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(p.at(15, 11), (Rgba8{255, 255, 0, 255}));
    EXPECT_NE(p.at(4, 0), p.at(8, 0)); // neighbouring cells differ
    // With cells of 4 pixels these are cells (1, 0) and (2, 1), diagonal neighbours, which share a
    // colour as on a chessboard.
    EXPECT_EQ(p.at(4, 0), p.at(8, 4));

    Picture target(4, 4);
    // The source would cover columns 2 to 4 and rows -1 to 1. Only columns 2 and 3 of rows 0 and 1
    // lie in the target, so (1, 1) and (3, 2) stay untouched.
    target.blit(Picture::solid(3, 3, {9, 9, 9, 9}), 2, -1); // clipped on two sides
    EXPECT_EQ(target.at(3, 1), (Rgba8{9, 9, 9, 9}));
    EXPECT_EQ(target.at(1, 1), (Rgba8{0, 0, 0, 0}));
    EXPECT_EQ(target.at(3, 2), (Rgba8{0, 0, 0, 0}));
    // Unlike blit, crop does not clip: columns 2 to 4 of a picture 4 wide are an error.
    EXPECT_THROW(target.crop(2, 2, 3, 1), Error);
    EXPECT_THROW(Picture(0, 5), Error);
    EXPECT_THROW(Picture(5, Picture::maxSide + 1), Error);
}

TEST(PackerPicture, PngRoundTrip) {
    Picture p = Picture::testPattern(13, 7, 3);
    Bytes png = encodePng(p);
    EXPECT_EQ(Bytes(png.begin(), png.begin() + 8), (Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}));
    EXPECT_EQ(Picture::decode(png), p);
    EXPECT_THROW(Picture::decode(Bytes{1, 2, 3}), Error);
}

TEST(PackerPicture, KtxHeader) {
    Bytes ktx = encodeKtx(Picture::solid(6, 5, {}), TextureFormat::Dxt1);
    // clang-format off
    Bytes header = cat({{0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'},
                        {1, 2, 3, 4},           // endianness
                        {0, 0, 0, 0},           // glType
                        {1, 0, 0, 0},           // glTypeSize
                        {0, 0, 0, 0},           // glFormat
                        {0xF0, 0x83, 0, 0},     // COMPRESSED_RGB_S3TC_DXT1
                        {0x07, 0x19, 0, 0},     // RGB
                        {6, 0, 0, 0}, {5, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
                        {1, 0, 0, 0},           // faces
                        {1, 0, 0, 0},           // mip levels
                        {0, 0, 0, 0},           // key-value bytes
                        {32, 0, 0, 0}});        // 2 x 2 blocks of 8 bytes
    // clang-format on
    EXPECT_EQ(Bytes(ktx.begin(), ktx.begin() + 68), header);
    // The 68 bytes are the 64 of the KTX header and the 4 of the image size. The pixel data
    // follows directly, as there are no key-value bytes.
    EXPECT_EQ(ktx.size(), 68u + 32);
    Bytes dxt5 = encodeKtx(Picture::solid(4, 4, {}), TextureFormat::Dxt5);
    // Bytes 28 to 35 hold the internal format and the base format, the two header fields that
    // differ for DXT5. Its blocks take 16 bytes instead of 8.
    EXPECT_EQ(Bytes(dxt5.begin() + 28, dxt5.begin() + 36), (Bytes{0xF3, 0x83, 0, 0, 0x08, 0x19, 0, 0}));
    EXPECT_EQ(dxt5.size(), 68u + 16);
}

TEST(PackerPicture, DxtBlocksDecodeToThePicture) {
    // Four 4x4 quadrants: the blocks must come row by row, left to right.
    Picture quads(8, 8);
    // Each channel is 0 or 255, which the 5 and 6 bit channels of DXT hold exactly. With one
    // colour per block the difference must therefore be 0.
    const Rgba8 colours[4] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            quads.set(x, y, colours[(y / 4) * 2 + x / 4]);
    EXPECT_EQ(test::maxDifference(test::decodeKtx(encodeKtx(quads, TextureFormat::Dxt1)), quads), 0);
    EXPECT_EQ(test::maxDifference(test::decodeKtx(encodeKtx(quads, TextureFormat::Dxt5)), quads), 0);

    // Sides that are no multiple of 4, alpha kept by DXT5 and dropped by DXT1.
    Picture odd = Picture::gradient(7, 6, {0, 0, 0, 255}, {255, 128, 64, 0});
    // A block mixes its pixels from two stored colours, so a gradient comes back only roughly and
    // needs a tolerance.
    EXPECT_LE(test::maxDifference(test::decodeKtx(encodeKtx(odd, TextureFormat::Dxt5)), odd), 20);
    Picture dxt1 = test::decodeKtx(encodeKtx(odd, TextureFormat::Dxt1));
    // Alpha is left out of the comparison, because DXT1 drops it and the source fades to 0.
    EXPECT_LE(test::maxDifference(dxt1, odd, false), 24);
    EXPECT_EQ(dxt1.at(6, 0).a, 255);
    EXPECT_THROW(encodeKtx(odd, TextureFormat::Png), Error);
}

TEST(PackerTriangulation, ConvexConcaveAndBothWindings) {
    // Adds up half the cross product of two sides of each triangle, which is signed by the
    // winding. For (0, 0), (4, 0), (0, 3) that is 4 * 3 / 2 = 6.
    auto area = [](const std::vector<Point>& pts, const std::vector<std::uint32_t>& tris) {
        double total = 0;
        for (std::size_t t = 0; t < tris.size(); t += 3) {
            const Point &a = pts[tris[t]], &b = pts[tris[t + 1]], &c = pts[tris[t + 2]];
            total += ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
        }
        return total;
    };
    struct Case {
        const char* what;
        std::vector<Point> points;
        double area; // signed: negative for the other winding
        std::size_t triangles;
    };
    // A polygon of n points gives n - 2 triangles, so the 8 points of the last square give 6,
    // including those in the middle of an edge. The comb's area is its 9x3 base, 27, plus teeth of
    // 12, 12 and 6.
    const std::vector<Case> cases = {
        {"triangle", {{0, 0}, {4, 0}, {0, 3}}, 6, 1},
        {"square, other winding", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}, -100, 2},
        {"arrow head (concave)", {{0, 0}, {10, 5}, {0, 10}, {3, 5}}, 35, 2},
        {"comb",
         {{0, 0}, {9, 0}, {9, 9}, {7, 9}, {7, 3}, {5, 3}, {5, 9}, {3, 9}, {3, 3}, {1, 3}, {1, 9}, {0, 9}},
         57,
         10},
        {"square with points on its edges",
         {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 10}, {0, 10}, {0, 5}},
         100,
         6},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> tris = triangulate(c.points);
        EXPECT_EQ(tris.size(), c.triangles * 3) << c.what;
        EXPECT_DOUBLE_EQ(area(c.points, tris), c.area) << c.what;
        for (std::size_t t = 0; t < tris.size(); t += 3) {
            // The total alone could hide overlapping triangles of opposite winding that cancel
            // out. Requiring the polygon's sign of each one rules that out, and also rejects
            // triangles without area.
            double one = area(c.points, {tris[t], tris[t + 1], tris[t + 2]});
            EXPECT_TRUE(one * c.area > 0) << c.what << ": triangle " << t / 3 << " against the winding";
        }
    }
    // Input that cannot be triangulated throws: too few points, points on one line, and sides that
    // cross.
    EXPECT_THROW(triangulate({{0, 0}, {1, 1}}), Error);
    EXPECT_THROW(triangulate({{0, 0}, {1, 1}, {2, 2}}), Error);
    EXPECT_THROW(triangulate({{0, 0}, {10, 10}, {10, 0}, {0, 10}}), Error); // a bow tie
}
