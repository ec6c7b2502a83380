// A level with an atlas, images, a movie with labels and named children, a shape, two sounds and
// star-field buffers, written from C++ and from JSON, and read back through the packer's parsers.
#include "PackerTestSupport.h"

#include "packer/ArchiveBuilder.h"
#include "packer/Dumper.h"
#include "packer/FileIo.h"
#include "packer/JsonDescription.h"
#include "packer/Mp3Encoder.h"
#include "packer/Pcm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>

using namespace packer;

namespace {
// Both the in-process JSON build and the command-line test read demo.json from here.
const std::string dataDir = std::string(PELLIMOR_SOURCE_DIR) + "/tests/packer/data";

// The same archive as data/demo.json, from C++.
void describeDemo(ArchiveBuilder& archive) {
    // Declaration order matters in this function: ids are handed out in that order, and the tests
    // name them as plain numbers. "Gui/I" becomes image 1 and "Hvezdy/H0" image 2, and in the
    // second level "Pes" becomes image 1300. Adding an item before another shifts the numbers the
    // tests expect.
    Level& uni = archive.level("Univerzal");
    Atlas& uniAtlas = uni.atlas("UniAtlas", TextureFormat::Dxt5);
    uniAtlas.image("Gui/I", Picture::solid(16, 16, {255, 0, 0, 255}));
    uniAtlas.image("Hvezdy/H0", Picture::gradient(8, 8, {255, 255, 255, 255}, {255, 255, 255, 0}, true));
    uni.soundGroup("Snek");
    uni.sound("SkretLek01v0", encodeMp3(tone(440, 0.1)));
    // The label "Slot" is used again in the last frame of "SceneNora", so that the tests can see a
    // text shared between the two levels' string pools.
    uni.timeline("SaveSlots").frame().place(ObjectRef::image("Univerzal/Gui/I"), 0).label("Slot");
    // SoundsAndStarField repeats these two stars to compute the expected buffers, so a change here
    // has to be made there too.
    uni.starField("Hvezdy/H0", {Star{100, 0, 3000, 0.25f, 1, 8}, Star{2000, 0, 3000, 0.75f, 1.5f, 4}});

    Level& nora = archive.level("Nora");
    Atlas& noraAtlas = nora.atlas("NoraAtlas", TextureFormat::Png);
    noraAtlas.image("Pes", Picture::testPattern(24, 16, 4));
    // The second frame is a 6x6 picture with a frame rectangle of 8x8 starting at (-1, -1): the
    // picture sits one pixel inside the same 8x8 area that the first frame fills.
    noraAtlas.flipBook("Blik")
        .frame(Picture::solid(8, 8, {0, 0, 255, 255}))
        .frame(Picture::solid(6, 6, {0, 255, 0, 255}), FrameRect{-1, -1, 8, 8})
        .label(2, "konec");
    // The first polygon is an L: a 20x10 bar plus a 10x10 square, area 300. Being concave, it
    // exercises more of the triangulation than the plain triangle after it, whose area is 10 * 8 /
    // 2 = 40.
    nora.shape("Leaf")
        .polygon({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}, ShapeColor::from({0, 255, 0, 255}))
        .polygon({{30, 0}, {40, 0}, {35, 8}}, ShapeColor::from({0, 0, 255, 128}));
    nora.sound("Krok", encodeMp3(noise(0.1, 3, 0.3)));
    nora.sound("MusicJezevec", encodeMp3(tone(220, 0.2, 0.5, 44100, 2)));
    // The timeline "Pes" shares its name with the image "Pes". The ObjectRef kind tells them
    // apart, so the image is placed inside the timeline and the timeline inside the scene.
    Timeline& pes = nora.timeline("Pes");
    pes.frame().place(ObjectRef::image("Pes"), 0);
    pes.frame().move(0, Placement().at(5, 0));
    Timeline& scene = nora.timeline("SceneNora");
    // The first frame mixes references that the writer must turn into ids: a timeline, a shape and
    // a sound given by name, and a sound group that was declared by the other level.
    scene.frame()
        .placeNamed("pes", ObjectRef::timeline("Pes"), 0, Placement().at(100, 50))
        .place(ObjectRef::shape("Leaf"), 1, Placement().scaled(2, 2))
        .label("start")
        .labelCallback()
        .startSound(SoundRef::byName("Krok"), 0, "Snek");
    // Here the sounds stay names in the written commands. The variation is given as a prefix and a
    // count, and the sound that fits it is "SkretLek01v0".
    scene.frame()
        .move(0, Placement().withAlpha(128))
        .sound("Nora/MusicJezevec")
        .soundVariation("Univerzal/SkretLek01v", 1, "Snek")
        .label("mid");
    // The replacement at depth 0 takes an image from the other level, which checks that references
    // across levels resolve to the id given there.
    scene.frame()
        .remove(1)
        .replace(ObjectRef::image("Univerzal/Gui/I"), 0, Placement().coloured({1, 0, 0, 0, 0, 0, 0, 0.5f}))
        .fps(30)
        .label("Slot")
        .stop();
}

// Each call builds a new archive from nothing, so the tests share no builder state and two calls
// can be compared for determinism.
Bytes demoFromCpp() {
    ArchiveBuilder archive;
    describeDemo(archive);
    return archive.bytes();
}

// Merges the string pools in the order shared level, then "Nora", as if the packs were loaded one
// after the other. A later text replaces an earlier one at the same index, so a clash would show
// up as a wrong text in the movie test.
std::map<int, std::string> poolOf(const std::map<std::string, ParsedPack>& packs) {
    std::map<int, std::string> pool;
    for (const char* name : {"Univerzal_A", "Nora_A"})
        for (const ParsedCommand& c : packs.at(name).commands)
            for (const auto& [index, text] : c.strings)
                pool[index] = text;
    return pool;
}
} // namespace

// Whole archives are compared byte by byte, so names, order, ids and encoded sounds all have to
// agree. Any edit to describeDemo needs its counterpart in demo.json.
TEST(PackerRoundTrip, JsonAndCppWriteTheSameArchive) {
    Bytes fromJson = JsonDescription::buildFile(dataDir + "/demo.json");
    EXPECT_EQ(fromJson, demoFromCpp());
    EXPECT_EQ(demoFromCpp(), demoFromCpp()); // and the writer is deterministic
}

TEST(PackerRoundTrip, IndexAndPackLayout) {
    Bytes archive = demoFromCpp();
    ArchiveIndex index = ArchiveIndex::parse(archive);
    std::vector<std::string> names;
    for (const auto& e : index.entries)
        names.push_back(e.name);
    // The order is fixed: levels in the order they were declared, and within a level the two
    // "rgba/" packs before the two plain ones.
    EXPECT_EQ(names,
              (std::vector<std::string>{"rgba/Univerzal_A", "rgba/Univerzal_B", "Univerzal_A", "Univerzal_B",
                                        "rgba/Nora_A", "rgba/Nora_B", "Nora_A", "Nora_B"}));
    // Entries lie back to back behind the index.
    std::uint32_t next = 0;
    // Offsets count from dataStart, not from the start of the file: the first entry has offset 0,
    // and the last one must end exactly at the end of the archive, which rules out gaps and
    // trailing bytes.
    for (const auto& e : index.entries) {
        EXPECT_EQ(e.offset, next) << e.name;
        next += e.size;
    }
    EXPECT_EQ(index.dataStart + next, archive.size());

    auto packs = test::readArchive(archive);
    for (const auto& [name, pack] : packs) {
        ASSERT_FALSE(pack.commands.empty()) << name;
        // A pack names its level in its first command, even when it holds nothing else.
        EXPECT_EQ(pack.commands[0].code, pack::cmdUseLevel) << name;
        EXPECT_EQ(pack.commands[0].name, name.find("Nora") != std::string::npos ? "Nora" : "Univerzal")
            << name;
        // Compressed textures and shape buffers stand in the "rgba/" packs, and nothing else does.
        bool rgba = name.starts_with("rgba/");
        for (const ParsedCommand& c : pack.commands) {
            // The comparison works both ways: a texture or shape buffer in a plain pack fails, and
            // so does another command in an "rgba/" pack. The opening useLevel is exempt because
            // it stands in both kinds.
            bool gpu = c.code == pack::cmdTextureData || c.code == pack::cmdShapeBuffers;
            if (c.code != pack::cmdUseLevel) {
                EXPECT_EQ(gpu, rgba) << name << " command " << int(c.code);
            }
        }
    }
    EXPECT_EQ(packs.at("rgba/Univerzal_A").first(pack::cmdTextureData)->format, pack::formatCompressed);
    EXPECT_EQ(packs.at("rgba/Nora_A").first(pack::cmdTextureData)->format, pack::formatImageFile);
}

TEST(PackerRoundTrip, AtlasesImagesAndFlipBooks) {
    // The builder is kept here because the parsed archive is compared with its atlases. layout()
    // is called after bytes(), so the checks also depend on the images being arranged the same way
    // each time.
    ArchiveBuilder builder;
    describeDemo(builder);
    auto packs = test::readArchive(builder.bytes());
    const Atlas& uniAtlas = builder.find("Univerzal")->atlases().at(0);
    const Atlas& noraAtlas = builder.find("Nora")->atlases().at(0);
    Atlas::Layout uniLayout = uniAtlas.layout(), noraLayout = noraAtlas.layout();

    // The DXT5 atlas decodes to the composed picture within the codec's error; the PNG is exact.
    const ParsedCommand* uniTexture = packs.at("rgba/Univerzal_A").first(pack::cmdTextureData);
    ASSERT_NE(uniTexture, nullptr);
    EXPECT_EQ(uniTexture->name, "UniAtlas");
    EXPECT_LE(test::maxDifference(test::decodeKtx(uniTexture->data), uniLayout.picture), 20);
    const ParsedCommand* noraTexture = packs.at("rgba/Nora_A").first(pack::cmdTextureData);
    ASSERT_NE(noraTexture, nullptr);
    EXPECT_EQ(Picture::decode(noraTexture->data), noraLayout.picture);

    // The composed pictures hold each image at the rectangle the packed assets block gives it.
    const ParsedCommand* uniAssets = packs.at("Univerzal_A").first(pack::cmdPackedAssets);
    ASSERT_NE(uniAssets, nullptr);
    EXPECT_EQ(uniAssets->name, "UniAtlas");
    ASSERT_EQ(uniAssets->assets.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const ParsedAssetItem& item = uniAssets->assets[i];
        EXPECT_EQ(item.code, assets::cmdDefineImage);
        EXPECT_EQ(item.id, uniAtlas.images()[i].id);
        const Picture& source = uniAtlas.images()[i].picture;
        // The crop is taken from the composed picture before compression, so it can be compared
        // exactly, without the tolerance used for the decoded texture.
        EXPECT_EQ(uniLayout.picture.crop(item.x, item.y, item.width, item.height), source);
        // DXT5 stores blocks of 4x4 pixels. With corners on multiples of 4 and images of 16x16 and
        // 8x8, no block holds pixels of both images, so compression cannot bleed one into the
        // other.
        EXPECT_EQ(item.x % 4, 0);
        EXPECT_EQ(item.y % 4, 0);
    }
    const ParsedCommand* uniNames = packs.at("Univerzal_A").first(pack::cmdImageNames);
    ASSERT_NE(uniNames, nullptr);
    // Names are stored with the level in front, although describeDemo gives them without it.
    EXPECT_EQ(uniNames->imageNames, (std::vector<std::pair<std::string, std::int16_t>>{
                                        {"Univerzal/Gui/I", 1}, {"Univerzal/Hvezdy/H0", 2}}));

    const ParsedCommand* noraAssets = packs.at("Nora_A").first(pack::cmdPackedAssets);
    ASSERT_NE(noraAssets, nullptr);
    std::vector<std::uint8_t> codes;
    for (const ParsedAssetItem& item : noraAssets->assets)
        codes.push_back(item.code);
    // The five items follow the description: the image "Pes", the start of the flip book, its
    // plain frame, its trimmed frame and its end. The two frames have different codes because the
    // second one carries a frame rectangle; the labels come with the end item.
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{3, 4, 6, 7, 5}));
    EXPECT_EQ(noraAssets->assets[0].id, 1300);
    EXPECT_EQ(noraAssets->assets[1].name, "Nora/Blik");
    const ParsedAssetItem& trimmed = noraAssets->assets[3];
    EXPECT_EQ(noraLayout.picture.crop(trimmed.x, trimmed.y, trimmed.width, trimmed.height),
              Picture::solid(6, 6, {0, 255, 0, 255}));
    EXPECT_EQ(std::make_tuple(trimmed.frameX, trimmed.frameY, trimmed.frameWidth, trimmed.frameHeight),
              std::make_tuple(-1, -1, 8, 8));
    EXPECT_EQ(noraAssets->assets[4].labels,
              (std::vector<std::pair<std::uint16_t, std::string>>{{2, "konec"}}));
    const ParsedCommand* noraNames = packs.at("Nora_A").first(pack::cmdImageNames);
    ASSERT_NE(noraNames, nullptr);
    // The flip book is absent from this list; its name travels in its own start item instead.
    EXPECT_EQ(noraNames->imageNames, (std::vector<std::pair<std::string, std::int16_t>>{{"Nora/Pes", 1300}}));
}

TEST(PackerRoundTrip, MovieFramesLabelsAndNamedChildren) {
    auto packs = test::readArchive(demoFromCpp());
    std::map<int, std::string> pool = poolOf(packs);
    const ParsedPack& nora = packs.at("Nora_A");
    const ParsedCommand* data = nora.first(pack::cmdTimelineData);
    ASSERT_NE(data, nullptr);
    // Timeline ids also follow the order of declaration, so "Pes" gets 600 and the scene that
    // places it 601.
    EXPECT_EQ(data->section.names,
              (std::vector<std::pair<std::uint16_t, std::string>>{{600, "Pes"}, {601, "SceneNora"}}));
    // "Snek" is the shared level's group 1: the level reuses it and lists no group of its own.
    EXPECT_TRUE(data->section.groups.empty());
    EXPECT_EQ(packs.at("Univerzal_A").first(pack::cmdTimelineData)->section.groups,
              (std::vector<std::pair<std::uint8_t, std::string>>{{1, "Snek"}}));

    ParsedSprite scene = ParsedSprite::parse(test::definitionOf(nora, 601));
    // The frames are worth checking only if the definition parsed, hence the ASSERT. The checks
    // after it require that the definition was ended and that no bytes were left over behind it.
    ASSERT_FALSE(scene.error);
    EXPECT_TRUE(scene.ended);
    EXPECT_EQ(scene.trailing, 0u);
    EXPECT_TRUE(scene.unclosed.empty());
    EXPECT_EQ(scene.frameCount, 3);
    ASSERT_EQ(scene.frames.size(), 3u);

    const auto& f1 = scene.frames[0];
    ASSERT_EQ(f1.size(), 5u);
    EXPECT_EQ(f1[0].opcode, op::cmdPlaceNamed);
    // Texts in movie commands are indexes into the string pool, so they are looked up here instead
    // of being compared as numbers, which would tie the test to the pooling order.
    EXPECT_EQ(pool[f1[0].text], "pes");
    EXPECT_EQ(f1[0].kind(), placement::kindTimeline);
    EXPECT_EQ(f1[0].id, 600);
    EXPECT_EQ(f1[0].parts, Placement().at(100, 50));
    EXPECT_EQ(f1[1].opcode, op::cmdPlaceObject);
    EXPECT_EQ(f1[1].kind(), placement::kindShape);
    EXPECT_EQ(f1[1].id, 100);
    EXPECT_EQ(f1[1].depth, 1);
    EXPECT_EQ(f1[1].parts, Placement().scaled(2, 2));
    EXPECT_EQ(f1[2].opcode, op::cmdLabel);
    EXPECT_EQ(pool[f1[2].text], "start");
    EXPECT_EQ(f1[3].opcode, op::cmdLabelCallback);
    EXPECT_EQ(f1[4].opcode, op::cmdStartSound);
    EXPECT_EQ(f1[4].soundId, 400);
    // startSound carries the group as its number, whereas the named sounds in the next frame carry
    // it as a pooled text.
    EXPECT_EQ(f1[4].group, 1);
    // describeDemo gives no gains, so these are the values the writer fills in by itself.
    EXPECT_EQ(f1[4].leftGain, 32768);
    EXPECT_EQ(f1[4].rightGain, 32768);

    const auto& f2 = scene.frames[1];
    ASSERT_EQ(f2.size(), 4u);
    EXPECT_EQ(f2[0].opcode, op::cmdMoveDepth);
    EXPECT_EQ(f2[0].parts, Placement().withAlpha(128));
    EXPECT_EQ(f2[1].opcode, op::cmdSoundLNG);
    EXPECT_EQ(pool[f2[1].text], "Nora/MusicJezevec");
    // This sound was given without a group, so the optional index must be empty, not point at some
    // text. The variation below has one, and is asserted first because the index is then
    // dereferenced.
    EXPECT_FALSE(f2[1].groupName);
    EXPECT_EQ(f2[2].opcode, op::cmdSoundVBR);
    EXPECT_EQ(pool[f2[2].text], "Univerzal/SkretLek01v");
    EXPECT_EQ(f2[2].variants, 1);
    ASSERT_TRUE(f2[2].groupName);
    EXPECT_EQ(pool[*f2[2].groupName], "Snek");
    EXPECT_EQ(pool[f2[3].text], "mid");

    const auto& f3 = scene.frames[2];
    ASSERT_EQ(f3.size(), 5u);
    EXPECT_EQ(f3[0].opcode, op::cmdRemoveDepth);
    EXPECT_EQ(f3[0].depth, 1);
    EXPECT_EQ(f3[1].opcode, op::cmdReplaceObject);
    EXPECT_EQ(f3[1].kind(), placement::kindImage);
    EXPECT_EQ(f3[1].id, 1); // the shared level's image "Univerzal/Gui/I"
    // The flag is masked out so that this check does not depend on the other bits; the dump test
    // covers the full flags value.
    EXPECT_EQ(f3[1].flags & placement::hasColour, placement::hasColour);
    EXPECT_EQ(f3[1].parts, Placement().coloured({1, 0, 0, 0, 0, 0, 0, 0.5f}));
    EXPECT_EQ(f3[2].opcode, op::cmdFPS);
    EXPECT_EQ(f3[2].value, 30);
    EXPECT_EQ(f3[3].opcode, op::cmdLabel);
    EXPECT_EQ(f3[4].opcode, op::cmdStop);

    // The level's strings follow the shared level's and never overwrite them; a text the shared
    // level pooled keeps its index and is not written again.
    const ParsedCommand* uniPool = packs.at("Univerzal_A").first(pack::cmdStringPool);
    const ParsedCommand* noraPool = nora.first(pack::cmdStringPool);
    ASSERT_NE(uniPool, nullptr);
    ASSERT_NE(noraPool, nullptr);
    EXPECT_EQ(uniPool->strings, (std::vector<std::pair<std::int16_t, std::string>>{{0, "Slot"}}));
    // Index 0 is found in the shared level's pool and not in this level's own, so the scene can be
    // read only together with the shared pack.
    EXPECT_EQ(f3[3].text, 0);
    for (const auto& [index, text] : noraPool->strings) {
        EXPECT_GT(index, 0) << text;
        EXPECT_NE(text, "Slot");
    }
}

TEST(PackerRoundTrip, ShapeBuffersAndDefinitions) {
    auto packs = test::readArchive(demoFromCpp());
    const ParsedCommand* buffers = packs.at("rgba/Nora_A").first(pack::cmdShapeBuffers);
    ASSERT_NE(buffers, nullptr);
    ASSERT_EQ(buffers->shapeBuffers.size(), 1u);
    const PackWriter::ShapeBuffer& b = buffers->shapeBuffers[0];
    // Six corners of the L and three of the triangle make 9 vertices, each of 6 floats. Vertex 6
    // therefore starts at float 36.
    ASSERT_EQ(b.vertices.size(), 9u * 6);
    // Vertex 6 is the first of the blue triangle: x, y, r, g, b, a.
    EXPECT_EQ(std::vector<float>(b.vertices.begin() + 36, b.vertices.begin() + 42),
              (std::vector<float>{30, 0, 0, 0, 1, 128 / 255.0f}));

    const ParsedCommand* data = packs.at("Nora_A").first(pack::cmdTimelineData);
    ASSERT_EQ(data->section.shapes.size(), 1u);
    const ParsedSection::Shape& leaf = data->section.shapes[0];
    EXPECT_EQ(leaf.id, 100);
    EXPECT_EQ(leaf.buffer, 0);
    EXPECT_EQ(leaf.firstIndex, 0u);
    // A simple polygon with n corners splits into n - 2 triangles: 6 - 2 = 4 and 3 - 2 = 1. Both
    // polygons share one index range, which therefore has 15 entries.
    EXPECT_EQ(leaf.triangles, 5u); // four for the L-shaped hexagon, one for the triangle
    ASSERT_EQ(b.indexes.size(), leaf.triangles * 3);

    // The triangles cover the polygons exactly: the L has area 300, the triangle 40.
    double area = 0;
    for (std::size_t t = 0; t < b.indexes.size(); t += 3) {
        auto at = [&](std::size_t k) { return &b.vertices[b.indexes[t + k] * 6u]; };
        const float *p = at(0), *q = at(1), *r = at(2);
        // The cross product is twice the signed area. For the blue triangle it is 10 * 8 - 0 * 5 =
        // 80, which adds 40. A flipped triangle would give a negative value, and an empty one
        // zero.
        double cross = (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0]);
        EXPECT_GT(cross, 0) << "triangle " << t / 3 << " keeps the polygon's winding";
        area += cross / 2;
    }
    EXPECT_DOUBLE_EQ(area, 340);
}

TEST(PackerRoundTrip, SoundsAndStarField) {
    auto packs = test::readArchive(demoFromCpp());
    // Sounds are gathered from the "_B" packs of both levels in order. Ids start at 1 in the
    // shared level and at 400 in the other one, and the names are stored without their level.
    std::vector<std::tuple<std::string, std::int16_t, Bytes>> sounds;
    for (const char* name : {"Univerzal_B", "Nora_B"})
        for (const ParsedCommand& c : packs.at(name).commands)
            if (c.code == pack::cmdDefineSound) sounds.emplace_back(c.name, c.soundId, c.data);
    ASSERT_EQ(sounds.size(), 3u);
    // The expected bytes come from encoding the same generated sound again, so the comparison
    // relies on the generators and the encoder being deterministic.
    EXPECT_EQ(sounds[0],
              std::make_tuple(std::string("SkretLek01v0"), std::int16_t(1), encodeMp3(tone(440, 0.1))));
    EXPECT_EQ(sounds[1],
              std::make_tuple(std::string("Krok"), std::int16_t(400), encodeMp3(noise(0.1, 3, 0.3))));
    EXPECT_EQ(sounds[2], std::make_tuple(std::string("MusicJezevec"), std::int16_t(401),
                                         encodeMp3(tone(220, 0.2, 0.5, 44100, 2))));

    // The star field's blocks use the texture coordinates of "Univerzal/Hvezdy/H0" in its atlas.
    ArchiveBuilder builder;
    describeDemo(builder);
    const Atlas& atlas = builder.find("Univerzal")->atlases().at(0);
    Atlas::Layout layout = atlas.layout();
    // Index 1 is "Hvezdy/H0", the second image added to the atlas.
    const Rect& r = layout.images[1];
    // Pixel edges are divided by the atlas size to get coordinates from 0 to 1. In this 32x16
    // atlas the 8x8 image spans 0.25 across and 0.5 down.
    UvRect uv{r.x / float(layout.width), r.y / float(layout.height), (r.x + r.width) / float(layout.width),
              (r.y + r.height) / float(layout.height)};
    StarMesh expected = starMesh({Star{100, 0, 3000, 0.25f, 1, 8}, Star{2000, 0, 3000, 0.75f, 1.5f, 4}}, uv);
    std::map<std::string, Bytes> raw;
    for (const ParsedCommand& c : packs.at("Univerzal_A").commands)
        if (c.code == pack::cmdDefineSoundRAW) raw[c.name] = c.data;
    // A missing block would come out of the map as empty bytes and fail here, so no separate check
    // for its presence is needed.
    EXPECT_EQ(raw["HvezdyVB"], expected.vertexBlock());
    EXPECT_EQ(raw["HvezdyIB"], expected.indexBlock());
    // Each star is a quad: 2 stars * 4 vertices * 32 bytes = 256 bytes. Below, a triangle takes 6
    // bytes, three indexes of two bytes, and two per star make 4.
    EXPECT_EQ(raw["HvezdyVB"].size(), 8u * 32);
    EXPECT_EQ(raw["HvezdyIB"].size() / 6, 4u);
}

TEST(PackerRoundTrip, DumpShowsTheArchive) {
    std::ostringstream text;
    Dumper dumper(text);
    EXPECT_TRUE(dumper.dumpArchive(demoFromCpp()));
    const std::string out = text.str();
    // These are fragments, searched for one by one, so their order in the dump is not checked.
    // Those ending in "#" stop before a string index, which keeps the test free of pool numbering.
    for (const char* line : {"[4] \"rgba/Nora_A\"",
                             "textureData \"UniAtlas\" format 1 (compressed)",
                             "KTX DXT5 32x16",
                             "PNG ",
                             "defineImage 1300 (0, 0) 24x16",
                             "startMovie \"Nora/Blik\"",
                             "addMovieTextureWithFrame",
                             "endMovie 1 label(s) 2:\"konec\"",
                             "timelineObject 601 \"SceneNora\"",
                             "frame count 3",
                             "placeNamed #",
                             "\"pes\" timeline 600 depth 0 flags 0x09 translate (100, 50)",
                             "label #",
                             "\"start\"",
                             "labelCallback",
                             "startSound 400 loops 0 group 1 gains 32768 32768",
                             "soundVBR #",
                             "\"Univerzal/SkretLek01v\" variants 1 group #",
                             "moveDepth depth 0 flags 0x80 alpha 128",
                             "replaceObject image 1 depth 0 flags 0x40 colour (1, 0, 0, 0, 0, 0, 0, 0.5)",
                             "fps 30",
                             "timelineShape2 100 buffer 0 first index 0 triangles 5",
                             "buffer 0: 9 vertices, 15 indexes",
                             "defineSound \"MusicJezevec\" id 401",
                             "defineSoundRAW \"HvezdyVB\" 256 bytes (8 star vertices)"})
        EXPECT_NE(out.find(line), std::string::npos) << "missing: " << line << "\n" << out;

    // With a pack name given, the dump is limited to that pack; the other one must not appear.
    std::ostringstream one;
    Dumper(one).dumpArchive(demoFromCpp(), "Nora_B");
    EXPECT_NE(one.str().find("pack \"Nora_B\""), std::string::npos);
    EXPECT_EQ(one.str().find("pack \"Nora_A\""), std::string::npos);
}

TEST(PackerRoundTrip, CommandLineBuildsAndDumps) {
    const std::string packer = std::string(PELLIMOR_BINARY_DIR) + "/tools/packer/packer";
    // The process id in the name keeps test processes that run at the same time out of each
    // other's files.
    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("packer_cli_" + std::to_string(::getpid()));
    std::filesystem::create_directories(out);
    const std::string archive = (out / "demo.obb").string();
    // The paths are quoted so that the shell keeps one with spaces together. Nothing below makes
    // sense without the archive, so a failed build ends the test.
    ASSERT_EQ(
        std::system(
            ("'" + packer + "' build '" + dataDir + "/demo.json' -o '" + archive + "' > /dev/null").c_str()),
        0);
    EXPECT_EQ(readFile(archive), demoFromCpp());
    EXPECT_EQ(
        std::system(("'" + packer + "' dump '" + archive + "' Nora_A > '" + (out / "dump.txt").string() + "'")
                        .c_str()),
        0);
    Bytes dump = readFile(out / "dump.txt");
    EXPECT_NE(std::string(dump.begin(), dump.end()).find("timelineObject 601 \"SceneNora\""),
              std::string::npos);
    // A damaged archive is reported with a non-zero exit, never a crash.
    writeFileAtomically(out / "bad.obb", Bytes{1, 0, 0, 0, 5, 0});
    // system() returns a wait status, not the exit code. A packer killed by a signal shows up
    // either as a signal status or as a shell exit code above 128, so neither passes the two
    // checks below.
    int status =
        std::system(("'" + packer + "' dump '" + (out / "bad.obb").string() + "' > /dev/null").c_str());
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::filesystem::remove_all(out);
}
