// The pack commands and the registry tables they fill.
#include "AssetsWorld.h"

#include "display/TextureAnim.h"
#include "packer/PackedAssetsWriter.h"
#include "packer/Picture.h"
#include "packer/TextureEncoding.h"
#include "packer/TimelineSectionWriter.h"
#include "platform/gpu/IndexBuffer.h"
#include "platform/gpu/VertexBuffer.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace pellimor;
using assetstest::packOf;
using assetstest::World;

namespace {

// The 64x32 atlas has room for every rectangle the tests cut from it; the lowest one ends at x 20,
// y 20.
packer::Bytes ktx(int w = 64, int h = 32) {
    return packer::encodeKtx(packer::Picture::solid(w, h, {1, 2, 3, 255}), packer::TextureFormat::Dxt5);
}

// Loads the packs, in order, through the loader.
void load(World& w, const std::vector<packer::Bytes>& packs) {
    // The packs become P0, P1 and so on, queued in that order, so a later pack can rely on what an
    // earlier one registered. The archive may be written after the queueing because no pack is
    // read before preloadFiles().
    packer::ArchiveWriter archive;
    for (std::size_t i = 0; i < packs.size(); ++i) {
        archive.add("P" + std::to_string(i), packs[i]);
        Assets::addAssetFileToPreloadQue("P" + std::to_string(i));
    }
    w.writeArchive(archive);
    w.assets().preloadFiles();
    w.runUntilIdle();
}

std::vector<std::uint8_t> heapBytes(const TimelineMemoryBlock& b) {
    // A block holds an offset into the shared heap, not a pointer, so its address is worked out
    // from the heap's start. The bytes are copied out so that they can be compared with what was
    // packed.
    const std::uint8_t* p = Assets::heap().data() + b.head();
    return {p, p + b.length()};
}

} // namespace

// A second pack of the same level adds to the record that is there: the texture names of both
// follow each other in reading order.
TEST(PackCommands, UseLevelMakesOneRecordAndReusesIt) {
    World w;
    load(w, {packOf("Nora").compressedTexture("NoraA", ktx()).bytes(),
             packOf("Nora").compressedTexture("NoraB", ktx()).bytes()});
    ASSERT_TRUE(Assets::isFileLoaded("Nora"));
    EXPECT_EQ(Assets::mLevels.size(), 1u);
    EXPECT_EQ(Assets::mLevels.at("Nora")->name, "Nora");
    EXPECT_EQ(Assets::mLevels.at("Nora")->textureNames, (std::vector<std::string>{"NoraA", "NoraB"}));
}

TEST(PackCommands, TimelineSectionFillsDefinitionsNamesAndGroups) {
    World w;
    const packer::Bytes sprite{1, 0, 7, 7, 7, 0}; // any bytes: the registry keeps them as they are
    packer::TimelineSectionWriter section;
    section.lead(0xDEADBEEF)
        .timelineObject(600, sprite)
        .shape(100, 2, 30, 4)
        .name(600, "SceneNora")
        .name(601, "Other")
        .soundGroup(3, "Sosani");
    // Group 0 starts at 0.25 so that its reset to 1 is visible. The table has one entry here and
    // must grow to four, because group 3 needs index 3.
    Assets::mSoundGroupVolumes.assign(1, 0.25);
    load(w, {packOf("Nora").timelineData(section).bytes(),
             packOf("Nora")
                 .timelineData(packer::TimelineSectionWriter{}, packer::pack::cmdTimelineData2)
                 .bytes()});

    ASSERT_TRUE(Assets::spriteDefinitions[600]);
    EXPECT_EQ(heapBytes(*Assets::spriteDefinitions[600]), sprite);
    // There is one block for the first section and none for the empty one in the second pack.
    ASSERT_EQ(Assets::mDataBlocks.size(), 1u);
    EXPECT_EQ(Assets::mDataBlocks[0].levelTag(), "Nora");
    // A sprite definition is a stretch inside the section's block and has no memory of its own.
    // The only sprite therefore begins where the block begins.
    EXPECT_EQ(Assets::mDataBlocks[0].head(), Assets::spriteDefinitions[600]->head());
    EXPECT_LT(Assets::mDataBlocks[0].head(), Assets::heap().capacity() / 2)
        << "level data lives at the front";

    ASSERT_TRUE(Assets::shape2Definitions[100]);
    const TimelineShape2Definition& shape = *Assets::shape2Definitions[100];
    EXPECT_EQ(shape.levelName, "Nora");
    EXPECT_EQ(shape.bufferNumber, 2u);
    EXPECT_EQ(shape.firstIndex, 30u);
    EXPECT_EQ(shape.numTriangles, 4u);

    EXPECT_EQ(Assets::mIDsByNames.at("SceneNora"), 600u);
    EXPECT_EQ(Assets::mNamesByIDs.at(601), "Other");
    EXPECT_EQ(Assets::mSoundGroups.at("Sosani"), 3);
    ASSERT_EQ(Assets::mSoundGroupVolumes.size(), 4u);
    EXPECT_EQ(Assets::mSoundGroupVolumes[0], 1.0) << "also the empty section of the second pack sets group 0";
    EXPECT_EQ(Assets::mSoundGroupVolumes[3], 1.0);
}

// Reading a sound group sets its volume to 1 whether or not the game has changed it, so a volume
// of 0.3 does not survive a reload of the level. The same section stands under two entry names so
// that it can be read twice in one run.
TEST(PackCommands, SoundGroupVolumesGoBackTo1WhenTheirSectionIsReadAgain) {
    World w;
    packer::TimelineSectionWriter section;
    section.soundGroup(2, "Snek");
    packer::ArchiveWriter archive;
    archive.add("First", packOf("Snekoun").timelineData(section).bytes());
    archive.add("Again", packOf("Snekoun").timelineData(section).bytes());
    w.writeArchive(archive);
    Assets::addAssetFileToPreloadQue("First");
    w.assets().preloadFiles();
    w.runUntilIdle();
    Assets::setSoundGroupVolume("Snek", 0.3);
    EXPECT_DOUBLE_EQ(Assets::getSoundGroupVolumeByName("Snek"), 0.3);
    Assets::addAssetFileToPreloadQue("Again");
    w.assets().preloadFiles();
    w.runUntilIdle();
    EXPECT_DOUBLE_EQ(Assets::getSoundGroupVolumeByName("Snek"), 1.0);
}

// Only the raw block takes heap memory. The walk, path and texture-use commands are read over
// without leaving a data block, which is why the count stays at 1.
TEST(PackCommands, RawDataBlocksAndTheStringPool) {
    World w;
    const packer::Bytes vb{1, 2, 3, 4, 5, 6, 7, 8};
    load(w, {packOf("Univerzal")
                 .defineSoundRaw("HvezdyVB", vb)
                 .stringPool({{0, "Logo"}, {254, "LogoPryc"}})
                 .walkData()
                 .pathData()
                 .useTexture("ignored")
                 .bytes()});
    const std::optional<TimelineMemoryBlock> block = Assets::getSoundRAWMemory("Univerzal/HvezdyVB");
    ASSERT_TRUE(block);
    EXPECT_EQ(block->length(), 8u);
    EXPECT_EQ(heapBytes(*block), vb);
    EXPECT_FALSE(Assets::getSoundRAWMemory("HvezdyVB")) << "raw blocks are named with their level";
    EXPECT_EQ(Assets::mDataBlocks.size(), 1u);
    ASSERT_TRUE(Assets::getString(0));
    EXPECT_EQ(*Assets::getString(0), "Logo");
    EXPECT_EQ(*Assets::getString(254), "LogoPryc");
    // Ids 0 and 254 are filled; an id between them that no pack has set gives a null pointer and
    // does not raise.
    EXPECT_EQ(Assets::getString(1), nullptr);
}

TEST(PackCommands, ImageNamesAreLoggedAndANegativeCountReadsNone) {
    World w;
    packer::PackWriter p = packOf("Univerzal");
    p.imageNames({{"Univerzal/Gui/RohTL", 12}});
    // The count is a signed 16-bit number, so 0xFF 0xFF is -1 and not 65,535. The reader must go
    // on directly behind it; the string pool that follows is only understood if no byte too many
    // was taken.
    p.raw(packer::pack::cmdImageNames).raw(0xFF).raw(0xFF); // count -1: no entry follows
    p.stringPool({{5, "after"}});
    load(w, {p.bytes()});
    EXPECT_EQ(Assets::mImageNameIDs.at("Univerzal/Gui/RohTL"), 12u);
    EXPECT_TRUE(w.sawLine("NAMED IMAGE: 12 Univerzal/Gui/RohTL"));
    EXPECT_EQ(*Assets::getString(5), "after");
}

TEST(PackCommands, ShapeBuffersBecomeTheLevelsBufferPairs) {
    World w;
    // A vertex has 6 floats, so 18 floats are 3 vertices with one triangle. The second buffer has
    // 24 floats, which are 4 vertices, and 6 indices for two triangles up to vertex 3.
    packer::PackWriter::ShapeBuffer a{std::vector<float>(6 * 3, 0.5f), {0, 1, 2}};
    packer::PackWriter::ShapeBuffer b{std::vector<float>(6 * 4, 1.0f), {0, 1, 2, 2, 3, 0}};
    // The empty command comes once before and once after the real one. The first shows that it
    // writes no line, the last that it does not clear the buffers already made.
    load(w, {packOf("Nora").shapeBuffers({}).bytes(), packOf("Nora").shapeBuffers({a, b}).bytes(),
             packOf("Nora").shapeBuffers({}).bytes()});
    EXPECT_EQ(w.countLines("ShapeBuffers: "), 1u) << "n = 0 writes no line";
    EXPECT_TRUE(w.sawLine("ShapeBuffers: 2 (Nora)"));
    const AssetsPerLevel& nora = *Assets::mLevels.at("Nora");
    ASSERT_EQ(nora.vertexBuffers.size(), 2u) << "n = 0 leaves the buffers as they were";
    ASSERT_EQ(nora.indexBuffers.size(), 2u);
    EXPECT_EQ(nora.vertexBuffers[1]->numVertices(), 4);
    EXPECT_EQ(nora.vertexBuffers[1]->floatsPerVertex(), 6);
    EXPECT_EQ(nora.indexBuffers[1]->numIndices(), 6);
    EXPECT_EQ(nora.indexBuffers[1]->maxIndex(), 3);
    EXPECT_EQ(Assets::heap().stats().tailBlocks, 0u) << "the bytes passed through blocks freed at once";
}

// The atlas comes in a pack of its own ahead of the block, because images can only be cut from a
// registered texture. The cut images share that texture as their parent.
TEST(PackCommands, PackedAssetsCutImagesAndFlipBooksFromTheAtlas) {
    World w;
    packer::PackedAssetsWriter block;
    block.defineImage(1300, 4, 8, 16, 12)
        .startMovie("Nora/Blink")
        .addMovieTexture(0, 0, 8, 8)
        .addMovieTextureWithFrame(8, 0, 6, 6, -1, -2, 10, 10)
        .endMovie({{1, "open"}, {2, "shut"}});
    load(w, {packOf("Nora").compressedTexture("NoraAtlas", ktx()).bytes(),
             packOf("Nora").packedAssets("NoraAtlas", block).imageNames({{"Nora/Pic", 1300}}).bytes()});
    EXPECT_TRUE(w.sawLine("Making texture assets NoraAtlas"));
    const auto& sub = Assets::mSubTextures[1300];
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->parent(), Assets::mBaseTextures.at("NoraAtlas"));
    EXPECT_EQ(sub->region().x, 4);
    EXPECT_EQ(sub->region().height, 12);
    // The lookup by name goes through the id: Nora/Pic leads to 1300, and 1300 to the image the
    // block defined.
    EXPECT_EQ(Assets::getSubTexture("Nora/Pic"), sub);

    ASSERT_EQ(Assets::mPoolTextureAnims.size(), 1u);
    const TextureAnim& anim = *Assets::mPoolTextureAnims[0];
    EXPECT_EQ(anim.name(), "Nora/Blink");
    // The block is written without a rate, and the flip-book reports 25.
    EXPECT_EQ(anim.fps(), 25u);
    ASSERT_EQ(anim.textures().size(), 2u);
    ASSERT_TRUE(anim.textures()[1]->frame());
    EXPECT_EQ(anim.textures()[1]->frame()->x, -1);
    // The region is 6 pixels wide, but the frame of 10 decides the size that the rest of the game
    // sees.
    EXPECT_EQ(anim.textures()[1]->width(), 10) << "the frame gives the picture's size";
    EXPECT_EQ(anim.labelNames().at(2), "shut");
    EXPECT_EQ(anim.labelNumbers().at("open"), 1);
    EXPECT_EQ(Assets::heap().stats().tailBlocks, 0u);
}

// The rectangle is harmless, so the atlas name is the only thing that can raise. The message
// carries that name.
TEST(PackCommands, PackedAssetsOfAnUnregisteredAtlasRaise) {
    World w;
    w.expectError("[ASSETS] atlas not registered: Nowhere");
    packer::PackedAssetsWriter block;
    block.defineImage(1, 0, 0, 1, 1);
    load(w, {packOf("Nora").packedAssets("Nowhere", block).bytes()});
    EXPECT_NE(w.fatal().find("[ASSETS] atlas not registered: Nowhere"), std::string::npos) << w.fatal();
}

TEST(PackCommands, DisposingALevelRecordDisposesItsBufferPairs) {
    World w;
    packer::PackWriter::ShapeBuffer a{std::vector<float>(6 * 3, 0.5f), {0, 1, 2}};
    load(w, {packOf("Nora").compressedTexture("NoraAtlas", ktx()).shapeBuffers({a, a}).bytes()});
    AssetsPerLevel& nora = *Assets::mLevels.at("Nora");
    // The copies are taken first because dispose() empties the record's own lists, and afterwards
    // there would be no buffers left to ask.
    const auto vb = nora.vertexBuffers;
    const auto ib = nora.indexBuffers;
    ASSERT_EQ(vb.size(), 2u);
    ASSERT_TRUE(vb[1]->isValid());
    nora.dispose();
    EXPECT_FALSE(vb[0]->isValid());
    EXPECT_FALSE(vb[1]->isValid());
    EXPECT_FALSE(ib[1]->isValid());
    EXPECT_TRUE(nora.vertexBuffers.empty());
    EXPECT_TRUE(nora.textureNames.empty());
    // The record forgets the texture's name, but the texture keeps its place in mBaseTextures and
    // its content.
    EXPECT_TRUE(Assets::mBaseTextures.at("NoraAtlas")->hasContent()) << "textures are unloading's to dispose";
}
