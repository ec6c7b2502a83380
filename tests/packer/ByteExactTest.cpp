// Byte-exact checks of the writers against bytes written by hand from the format tables.
// The expected bytes are laid out as the format tables group them, so formatting is off here.
// clang-format off
#include "PackerTestSupport.h"

#include "packer/ArchiveBuilder.h"
#include "packer/ArchiveWriter.h"
#include "packer/PackWriter.h"
#include "packer/PackedAssetsWriter.h"
#include "packer/SpriteDefinitionWriter.h"
#include "packer/TimelineSectionWriter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace packer;
using packer::test::B;
using packer::test::cat;

// Single-precision values used below, little-endian: 10 = 00 00 20 41, 20 = 00 00 A0 41,
// 1 = 00 00 80 3F, 0.5 = 00 00 00 3F, 2 = 00 00 00 40, -1 = 00 00 80 BF.

TEST(PackerBytes, IndexOfTwoEntries) {
    ArchiveWriter w;
    w.add("A", Bytes{1, 2, 3}).add("rgba/B", Bytes{4});
    // Numbers are stored low byte first. An entry is a 16-bit name length, the name without a
    // terminator, a 32-bit offset and a 32-bit size. Offsets count from the start of the data
    // behind the index, not from the start of the archive: "rgba/B" is at 3 because "A" takes
    // three bytes.
    Bytes expected = cat({{2, 0, 0, 0},                                  // count
                          {1, 0}, {"A"}, {0, 0, 0, 0}, {3, 0, 0, 0},      // "A" at 0, 3 bytes
                          {6, 0}, {"rgba/B"}, {3, 0, 0, 0}, {1, 0, 0, 0}, // "rgba/B" at 3, 1 byte
                          {1, 2, 3, 4}});
    EXPECT_EQ(w.bytes(), expected);
}

// Without entries only the 32-bit count remains, and no data follows it.
TEST(PackerBytes, EmptyIndexIsFourBytes) { EXPECT_EQ(ArchiveWriter().bytes(), (Bytes{0, 0, 0, 0})); }

TEST(PackerBytes, PackWithOneCommandOfEachKind) {
    TimelineSectionWriter section;
    // The four bytes are a complete small definition: frame count 1 in two bytes, the show-frame
    // opcode 128 and the end marker 0.
    section.timelineObject(601, Bytes{1, 0, 128, 0}).shape(100, 0, 0, 1).name(601, "M").soundGroup(1, "G");
    PackedAssetsWriter block;
    block.defineImage(1300, 4, 8, 16, 32);

    // Commands are written in the order of the calls. The mark "LVL" in front and the closing code
    // 0 have no call here; the writer adds them itself.
    PackWriter p;
    p.useLevel("Nora")
        .textureData("T", 1, Bytes{0xAA, 0xBB, 0xCC})
        .loadClips("c", Bytes{0xDE, 0xAD})
        .timelineData(section)
        .defineSound("s", 400, Bytes{0xFF, 0xFB})
        .defineSoundLoop("l", Bytes{0})
        .defineSoundRaw("r", Bytes{1, 2})
        .walkData()
        .pathData()
        .imageNames({{"Nora/P", 1300}})
        .stringPool({{3, "x"}})
        .timelineData(TimelineSectionWriter(), pack::cmdTimelineData2)
        .shapeBuffers({{{1, 0, 1, 0, 0, 1}, {0, 0, 0}}})
        .packedAssets("T", block)
        .useTexture("T");

    // Blocks carry their length in front, and it includes their own end code: the packed assets
    // take 1 + 2 + 4 * 2 + 1 = 12 bytes. The empty section under code 40 still takes 13 bytes: 4
    // of lead, 1 to end the definitions, and 4 each for the counts of names and groups.
    Bytes expected = cat({
        {"LVL"},
        {1, 4, 0}, {"Nora"},
        {2, 1, 0}, {"T"}, {1, 3, 0, 0, 0, 0xAA, 0xBB, 0xCC},
        {8, 1, 0}, {"c"}, {2, 0, 0, 0, 0xDE, 0xAD},
        {10, 0, 0, 0, 0,                          // lead
         11, 0x59, 0x02, 4, 0, 0, 0, 1, 0, 128, 0, // timeline 601, 4 bytes
         13, 100, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,    // shape 100: buffer 0, first 0, 1 triangle
         0,                                        // end of definitions
         1, 0, 0, 0, 0x59, 0x02, 1, 0}, {"M"},     // names: 601 "M"
        {1, 0, 0, 0, 1, 1, 0}, {"G"},              // groups: 1 "G"
        {15, 1, 0}, {"s"}, {0x90, 0x01, 2, 0, 0, 0, 0xFF, 0xFB},
        {17, 1, 0}, {"l"}, {0, 0, 0, 0, 1, 0, 0, 0, 0},
        {18, 1, 0}, {"r"}, {2, 0, 0, 0, 1, 2},
        {20, 25},
        {30, 1, 0, 6, 0}, {"Nora/P"}, {0x14, 0x05},
        {31, 1, 0, 3, 0, 1, 0}, {"x"},
        {40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {41, 1, 1, 0, 0, 0,                               // one buffer of one vertex
         0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0x80, 0x3F,  // x 1, y 0, r 1
         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x3F,        // g 0, b 0, a 1
         3, 0, 0, 0, 0, 0, 0, 0, 0, 0},                   // three indexes
        {102, 1, 0}, {"T"}, {12, 0, 0, 0, 3, 0x14, 0x05, 4, 0, 8, 0, 16, 0, 32, 0, 0},
        {103, 1, 0}, {"T"},
        {0},
    });
    EXPECT_EQ(p.bytes(), expected);
}

TEST(PackerBytes, PackedAssetsFlipBook) {
    PackedAssetsWriter w;
    w.startMovie("Nora/Blik")
        .addMovieTexture(1, 2, 3, 4)
        .addMovieTextureWithFrame(5, 6, 7, 8, -2, 3, 10, 12)
        .endMovie({{1, "a"}, {2, "bc"}});
    // A texture with a frame gets code 7 instead of 6. Its offsets are signed 32-bit numbers, so
    // -2 becomes FE FF FF FF, while the frame size 10 by 12 takes 16 bits each. Code 5 is followed
    // by the number of labels, then a frame number and a text for each.
    Bytes expected = cat({{4, 9, 0}, {"Nora/Blik"},
                          {6, 1, 0, 2, 0, 3, 0, 4, 0},
                          {7, 5, 0, 6, 0, 7, 0, 8, 0, 0xFE, 0xFF, 0xFF, 0xFF, 3, 0, 0, 0, 10, 0, 12, 0},
                          {5, 2, 0, 1, 0, 1, 0}, {"a"}, {2, 0, 2, 0}, {"bc"},
                          {0}});
    EXPECT_EQ(w.bytes(), expected);
}

// The two-frame movie: place image 5 at depth 0 at (10, 20), label, label callback, show frame;
// move alpha 128; show frame; end.
const Bytes twoFrameMovie = cat({{2, 0},                                                    // frame count
                                 {1, 5, 0, 0, 0, 8, 0, 0, 0x20, 0x41, 0, 0, 0xA0, 0x41}, // place
                                 {4, 0},                                                  // label #0
                                 {7},                                                     // label callback
                                 {128},                                                   // show frame
                                 {2, 0, 0, 128, 128},                                     // move alpha 128
                                 {128},                                                   // show frame
                                 {0}});                                                   // end

TEST(PackerBytes, TwoFrameMovieFromTheWriter) {
    // The same expected bytes serve the next test, which gets there through a Level, so the two
    // ways of making a movie are held to one result.
    SpriteDefinitionWriter w;
    w.placeObject(placement::kindImage, 5, 0, Placement().at(10, 20)).label(0).labelCallback().showFrame();
    // Of the two 128s in the expected move, the first is the flag saying that an alpha byte
    // follows and the second is the alpha itself.
    w.moveDepth(0, Placement().withAlpha(128)).showFrame().end();
    EXPECT_EQ(w.bytes(), twoFrameMovie);
}

TEST(PackerBytes, TwoFrameMovieFromALevel) {
    ArchiveBuilder archive;
    Level& uni = archive.level("Univerzal");
    // The last argument fixes the image id at 5. The expected bytes contain that id, so one chosen
    // by the level could break the comparison.
    uni.atlas("A").image("Pic", Picture::solid(4, 4, {1, 2, 3, 255}), 5);
    Timeline& movie = uni.timeline("Movie");
    // The show-frame opcodes, the end marker and the frame count come from the timeline itself;
    // only the contents of each frame are given here.
    movie.frame().place(ObjectRef::image("Univerzal/Pic"), 0, Placement().at(10, 20)).label("Start").labelCallback();
    movie.frame().move(0, Placement().withAlpha(128));

    auto packs = test::readArchive(archive.bytes());
    // The pack is stored under the level name and the atlas name joined by an underscore.
    const ParsedPack& pack = packs.at("Univerzal_A");
    EXPECT_EQ(test::definitionOf(pack, movie.id()), twoFrameMovie);
    const ParsedCommand* pool = pack.first(pack::cmdStringPool);
    // This has to be an ASSERT, because the next line reads through the pointer.
    ASSERT_NE(pool, nullptr);
    // The definition holds only the label number 0; its text goes into the string pool of the same
    // pack.
    EXPECT_EQ(pool->strings, (std::vector<std::pair<std::int16_t, std::string>>{{0, "Start"}}));
}

// Every opcode with its operands.
TEST(PackerBytes, EveryOpcode) {
    // The expected bytes leave out the frame count, which the loop below puts in front of each
    // case.
    struct Case {
        const char* what;
        std::function<void(SpriteDefinitionWriter&)> write;
        Bytes expected;
    };
    Placement all;
    all.at(1, 2).scaled(0.5f, -1).skewed(0, 1).withAlpha(9);
    // The flags byte of a placement has the object kind in its low bits and one bit for each part
    // that follows. Position, scale, skew and alpha are written in that order. When colour and
    // alpha are both given, both bits are set but only the eight colour floats are written: the
    // alpha 3 appears nowhere, so a reader must not look for an alpha byte after a colour.
    const std::vector<Case> cases = {
        {"end", [](auto& w) { w.end(); }, {0}},
        {"place, every part but colour", [&](auto& w) { w.placeObject(1, 0x1234, 3, all); },
         cat({{1, 0x34, 0x12, 3, 0, 1 | 8 | 16 | 32 | 128},
              {0, 0, 0x80, 0x3F, 0, 0, 0, 0x40},   // tx 1, ty 2
              {0, 0, 0, 0x3F, 0, 0, 0x80, 0xBF},   // a 0.5, d -1
              {0, 0, 0, 0, 0, 0, 0x80, 0x3F},      // b 0, c 1
              {9}})},
        {"colour and alpha: both bits, colour only",
         [](auto& w) { w.placeObject(2, 7, 0, Placement().coloured({1, 0, 0, 0, 0, 0, 0, 0.5f}).withAlpha(3)); },
         cat({{1, 7, 0, 0, 0, 2 | 64 | 128},
              {0, 0, 0x80, 0x3F}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0},
              {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0x3F}})},
        {"move, alpha only", [](auto& w) { w.moveDepth(0x0102, Placement().withAlpha(255)); }, {2, 2, 1, 128, 255}},
        {"move, nothing", [](auto& w) { w.moveDepth(4, Placement()); }, {2, 4, 0, 0}},
        {"remove", [](auto& w) { w.removeDepth(0x0201); }, {3, 1, 2}},
        {"label", [](auto& w) { w.label(254); }, {4, 254}},
        {"replace", [](auto& w) { w.replaceObject(0, 9, 1); }, {5, 9, 0, 1, 0, 0}},
        {"start sound", [](auto& w) { w.startSound(400, 2, 1, 16384, 32768); }, {6, 0x90, 1, 2, 0, 1, 0, 0x40, 0, 0x80}},
        {"label callback", [](auto& w) { w.labelCallback(); }, {7}},
        {"sound variation, no group", [](auto& w) { w.soundVBR(3, 4, std::nullopt); }, {8, 3, 4, 0}},
        {"sound variation, group", [](auto& w) { w.soundVBR(3, 4, 5); }, {8, 3, 4, 1, 5}},
        {"sound by name, no group", [](auto& w) { w.soundLNG(6, std::nullopt); }, {9, 6, 0}},
        {"sound by name, group", [](auto& w) { w.soundLNG(6, 7); }, {9, 6, 1, 7}},
        {"place named", [](auto& w) { w.placeNamed(11, 1, 600, 2, Placement().at(10, 20)); },
         {10, 11, 0x58, 0x02, 2, 0, 1 | 8, 0, 0, 0x20, 0x41, 0, 0, 0xA0, 0x41}},
        {"fps", [](auto& w) { w.fps(50); }, {30, 50}},
        {"fps range", [](auto& w) { w.fpsRange(20, 10); }, {31, 20, 10}},
        {"slow fps", [](auto& w) { w.slowFps(5); }, {32, 5}},
        {"stop", [](auto& w) { w.stop(); }, {33}},
        {"release", [](auto& w) { w.release(); }, {34}},
        {"touchable", [](auto& w) { w.touchable(); }, {35}},
        {"hide", [](auto& w) { w.hide(); }, {36}},
        {"show", [](auto& w) { w.show(); }, {37}},
        {"show frame", [](auto& w) { w.showFrame(); }, {128}},
    };
    for (const Case& c : cases) {
        SpriteDefinitionWriter w;
        // The two bytes differ, so a swapped order would show: 0x0A0B is stored as 0B 0A. A count
        // set by hand also stays as it is when a frame is shown, as the "show frame" case proves.
        w.setFrameCount(0x0A0B);
        c.write(w);
        Bytes expected = {0x0B, 0x0A};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        EXPECT_EQ(w.bytes(), expected) << c.what;
    }
}

TEST(PackerBytes, FrameCountFollowsShownFrames) {
    // No count is set here, so the writer counts the shown frames. The end marker adds nothing,
    // which gives 3.
    SpriteDefinitionWriter w;
    w.showFrame().showFrame().showFrame().end();
    EXPECT_EQ(w.bytes(), (Bytes{3, 0, 128, 128, 128, 0}));
}

TEST(PackerBytes, StarFieldBlocks) {
    // The star is a square of size 4 around its position, so the top-left corner lies 2 to the
    // left and 2 above: x is 100 - 2 = 98, y is 0 - 2 = -2, and the end of the path becomes 1000 -
    // 2 = 998.
    StarMesh mesh = starMesh({Star{100, 0, 1000, 0.25f, 2, 4}}, UvRect{0, 0, 0.5f, 1});
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // The first vertex, top-left: x 98, y -2, u 0, v 0, yStart -2, yEnd 998, phase 0.25, rate 2.
    Bytes vb = mesh.vertexBlock();
    // Each vertex is eight floats of 4 bytes, 32 bytes in all. A change to the vertex layout
    // changes this stride.
    ASSERT_EQ(vb.size(), 4u * 32);
    EXPECT_EQ(Bytes(vb.begin(), vb.begin() + 32),
              cat({{0, 0, 0xC4, 0x42}, {0, 0, 0, 0xC0}, {0, 0, 0, 0}, {0, 0, 0, 0},
                   {0, 0, 0, 0xC0}, {0, 0x80, 0x79, 0x44}, {0, 0, 0x80, 0x3E}, {0, 0, 0, 0x40}}));
    // The 16-bit indexes make two triangles, 0 1 2 and 0 2 3, which share the diagonal of the
    // square.
    EXPECT_EQ(mesh.indexBlock(), (Bytes{0, 0, 1, 0, 2, 0, 0, 0, 2, 0, 3, 0}));
}
