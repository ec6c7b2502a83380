// An archive built with the pack writer, loaded as the game does: "Univerzal" and a level, then its
// images, sounds, definitions, shapes and flip-books found by name and id.
#include "AssetsWorld.h"

#include "display/TextureAnim.h"
#include "packer/ArchiveBuilder.h"
#include "packer/Mp3Encoder.h"
#include "packer/Pcm.h"
#include "platform/audio/Sound.h"
#include "platform/gpu/IndexBuffer.h"
#include "platform/gpu/VertexBuffer.h"

#include <gtest/gtest.h>

using namespace pellimor;
using assetstest::World;

namespace {

// Builds the two levels in memory; the test writes them to disk and later asks its own copy of the
// builder for the ids it gave out. Names are short within a level, while the game's tables put the
// level in front, as in "Nora/Pozadi".
packer::ArchiveBuilder gameArchive() {
    packer::ArchiveBuilder archive;
    packer::Level& uni = archive.level("Univerzal");
    packer::Atlas& gui = uni.atlas("UniAtlas");
    gui.image("Gui/RohTL", packer::Picture::solid(16, 16, {255, 0, 0, 255}));
    gui.image("Hvezdy/H0", packer::Picture::solid(8, 8, {255, 255, 255, 255}));
    gui.flipBook("Sparkle").frame(packer::Picture::solid(8, 8, {0, 0, 255, 255})).label(1, "start");
    uni.sound("SkretLek01v0", packer::encodeMp3(packer::tone(440, 0.2, 0.5, 44100, 2)));
    uni.rawBlock("HvezdyVB", packer::Bytes(48, 7));
    // One frame here and two in SceneNora: the frame count decides whether the loader reports a
    // Sprite or a Movie.
    uni.timeline("SaveSlots").frame().place(packer::ObjectRef::image("Gui/RohTL"), 1);

    packer::Level& nora = archive.level("Nora");
    packer::Atlas& pic = nora.atlas("NoraAtlas");
    pic.image("Pozadi", packer::Picture::solid(32, 16, {0, 255, 0, 255}));
    nora.shape("Kamen").polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0.5f, 0.5f, 0.5f, 1});
    packer::Timeline& scene = nora.timeline("SceneNora");
    scene.frame().place(packer::ObjectRef::image("Pozadi"), 1).place(packer::ObjectRef::shape("Kamen"), 2);
    // An image of another level is placed by its full name, level first; the images of Nora itself
    // go by their short names.
    scene.frame().place(packer::ObjectRef::image("Univerzal/Gui/RohTL"), 3);
    nora.sound("MusicJezevec", packer::encodeMp3(packer::tone(220, 0.3, 0.5, 44100, 2)));
    return archive;
}

} // namespace

TEST(ArchiveLoad, UniverzalAndALevelAreFoundByNameAndId) {
    World w;
    packer::ArchiveBuilder archive = gameArchive();
    w.writeArchive(archive.writer());

    int loaded = 0;
    Assets::addAssetFileToPreload("Univerzal");
    Assets::addAssetFileToPreload("Nora");
    // Each level name queues four packs, the _A and _B packs both plain and under rgba/, so two
    // names make 8 entries.
    EXPECT_EQ(Assets::queue().size(), 8u);
    w.assets().preloadFiles([&] { ++loaded; });
    // runUntilIdle returns without a word when its limit is reached, so the checks after it have
    // to prove that the load really finished. The fatal text is asserted first, because it would
    // explain every later failure.
    w.runUntilIdle(200);
    ASSERT_TRUE(w.fatal().empty()) << w.fatal();
    // One call for the whole queue, not one for each level or pack.
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(w.main->startsAllowed(), 1);
    EXPECT_TRUE(Assets::isFileLoaded("Univerzal"));
    EXPECT_TRUE(Assets::isFileLoaded("Nora"));
    EXPECT_TRUE(w.sawLine("ALL PRELOADED (preloadFile) "));

    // Images by name, cut from their atlases.
    const packer::Level& uni = *archive.find("Univerzal");
    const packer::Level& nora = *archive.find("Nora");
    const std::uint16_t rohId = *uni.imageId("Gui/RohTL");
    EXPECT_EQ(Assets::mImageNameIDs.at("Univerzal/Gui/RohTL"), rohId);
    auto roh = Assets::getImage("Univerzal/Gui/RohTL");
    ASSERT_TRUE(roh);
    // The image is a region of the atlas and not a copy: its parent is the very texture stored
    // under the atlas name, while its width is that of the 16 pixel picture.
    EXPECT_EQ(roh->texture()->parent(), Assets::mBaseTextures.at("UniAtlas"));
    EXPECT_EQ(roh->texture()->width(), 16);
    EXPECT_TRUE(Assets::mBaseTextures.at("UniAtlas")->hasContent());
    EXPECT_TRUE(Assets::getSubTexture("Univerzal/Hvezdy/H0"));
    auto pozadi = Assets::getImage("Nora/Pozadi");
    ASSERT_TRUE(pozadi);
    EXPECT_GE(*nora.imageId("Pozadi"), 1300) << "a level's ids lie above the shared range";
    EXPECT_EQ(Assets::mLevels.at("Nora")->textureNames, (std::vector<std::string>{"NoraAtlas"}));

    // Sounds by name and id.
    EXPECT_TRUE(Assets::existsSoundByName("Nora/MusicJezevec"));
    auto music = Assets::getSoundByName("Nora/MusicJezevec");
    ASSERT_TRUE(music);
    EXPECT_FALSE(music->isEmpty());
    // Both ways of asking lead to the same sound object, so the name is no more than a way to the
    // id.
    EXPECT_EQ(Assets::getSound(*nora.soundId("MusicJezevec")), music);
    // An unknown name gives the same result as this Univerzal sound. A returned sound therefore
    // does not prove that the name exists; existsSoundByName answers that.
    EXPECT_EQ(Assets::getSoundByName("Nora/Nothing"), Assets::getSoundByName("Univerzal/SkretLek01v0"));

    // Definitions and names.
    const std::uint16_t sceneId = *nora.timelineId("SceneNora");
    EXPECT_EQ(Assets::mIDsByNames.at("SceneNora"), sceneId);
    EXPECT_EQ(Assets::mNamesByIDs.at(sceneId), "SceneNora");
    EXPECT_EQ(Assets::timelineClassOf(sceneId), Assets::TimelineClass::Movie);
    EXPECT_EQ(Assets::timelineClassOf(Assets::mIDsByNames.at("SaveSlots")), Assets::TimelineClass::Sprite);
    const std::uint16_t shapeId = *nora.shapeId("Kamen");
    ASSERT_TRUE(Assets::shape2Definitions[shapeId]);
    const TimelineShape2Definition& shape = *Assets::shape2Definitions[shapeId];
    EXPECT_EQ(shape.levelName, "Nora");
    const AssetsPerLevel& noraRecord = *Assets::mLevels.at("Nora");
    // bufferNumber counts within the buffers of the shape's own level. It is asserted before use
    // because operator[] does not check its index.
    ASSERT_LT(shape.bufferNumber, noraRecord.vertexBuffers.size());
    // A shape owns a run of indices that begins at firstIndex and takes three for each triangle.
    // With firstIndex 0 and two triangles the buffer must hold at least 6.
    EXPECT_GE(noraRecord.indexBuffers[shape.bufferNumber]->numIndices(),
              static_cast<int>(shape.firstIndex + 3 * shape.numTriangles));
    EXPECT_EQ(Assets::getSoundRAWMemory("Univerzal/HvezdyVB")->length(), 48u);

    // The flip-book of the shared level.
    ASSERT_EQ(Assets::mPoolTextureAnims.size(), 1u);
    EXPECT_EQ(Assets::mPoolTextureAnims[0]->name(), "Univerzal/Sparkle");
    EXPECT_EQ(Assets::mPoolTextureAnims[0]->labelNames().at(1), "start");

    // The heap holds the level data at its front and nothing in transit.
    const auto stats = Assets::heap().stats();
    EXPECT_EQ(stats.tailBlocks, 0u);
    // Each block at the front has its entry in mDataBlocks; a block that was allocated but not
    // recorded, or recorded twice, would make the two counts differ.
    EXPECT_EQ(stats.frontBlocks, Assets::mDataBlocks.size());
}
