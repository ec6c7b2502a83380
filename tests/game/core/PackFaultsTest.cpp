// Damaged or hostile packs: each gives its clear message, reads nothing further and allocates
// nothing for lengths it does not hold.
#include "AssetsWorld.h"

#include "packer/ByteWriter.h"
#include "packer/PackedAssetsWriter.h"
#include "packer/Picture.h"
#include "packer/TextureEncoding.h"
#include "packer/TimelineSectionWriter.h"

#include <gtest/gtest.h>

using namespace pellimor;
using assetstest::packOf;
using assetstest::World;

namespace {

// The side of 32 matters to the rectangle cases below, which reach just over the edge of this
// atlas.
packer::Bytes ktx() {
    return packer::encodeKtx(packer::Picture::solid(32, 32, {1, 2, 3, 255}), packer::TextureFormat::Dxt5);
}

// Loads the packs and answers the fatal-error text.
std::string loadFailing(World& w, const std::vector<packer::Bytes>& packs) {
    // The packs under test come first and a sound pack named After follows them. If its level ever
    // appears, the loader went on after an error.
    packer::ArchiveWriter archive;
    for (std::size_t i = 0; i < packs.size(); ++i) {
        archive.add("P" + std::to_string(i), packs[i]);
        Assets::addAssetFileToPreloadQue("P" + std::to_string(i));
    }
    archive.add("After", packOf("After").bytes());
    Assets::addAssetFileToPreloadQue("After");
    w.writeArchive(archive);
    w.assets().preloadFiles();
    // Eight frames leave room for a pack that must first finish a texture upload before it reaches
    // its damaged part.
    w.frames(8);
    EXPECT_TRUE(AssetsTestAccess::stopped(w.assets()));
    EXPECT_FALSE(Assets::isFileLoaded("After")) << "the loader reads nothing after an error";
    return w.fatal();
}

} // namespace

// The 5,000 bytes are stepped over by their length and no decoder is started, so nothing holds the
// pack: a single frame reads the clips, the image name behind them and the end.
TEST(PackFaults, RuntimeMovieFilesAreSkippedNeverDecoded) {
    World w;
    packer::ArchiveWriter archive;
    archive.add(
        "P",
        packOf("Logo").loadClips("Clips", packer::Bytes(5000, 0x43)).imageNames({{"Logo/x", 1300}}).bytes());
    w.writeArchive(archive);
    Assets::addAssetFileToPreloadQue("P");
    w.assets().preloadFiles();
    w.frame();
    EXPECT_TRUE(w.sawLine("[ASSETS] clips skipped: Clips"));
    EXPECT_EQ(Assets::mImageNameIDs.count("Logo/x"), 1u) << "reading goes on behind the clips";
    EXPECT_EQ(AssetsTestAccess::decoders(w.assets()), 0) << "no decoder is counted";
    EXPECT_TRUE(w.assets().isNotPreloading());
}

TEST(PackFaults, ReadingStopsAtTheEntrysEndWhateverFollowsInTheArchive) {
    World w;
    // A raw block that claims more bytes than its pack holds; the next entry's bytes lie behind it.
    packer::PackWriter p = packOf("Logo");
    p.raw(packer::pack::cmdDefineSoundRAW);
    packer::ByteWriter operands;
    // The block claims 100 bytes, and the pack ends directly behind that number. The next entry
    // has 200 bytes, so a reader that minded only the end of the archive would find enough and go
    // on.
    operands.str("Block").u32(100);
    p.raw(operands.data());
    packer::ArchiveWriter archive;
    archive.add("P", p.unterminated());
    archive.add("Next", packer::Bytes(200, 0));
    w.writeArchive(archive);
    w.expectError("End of stream in pack P: 100 bytes wanted");
    Assets::addAssetFileToPreloadQue("P");
    w.assets().preloadFiles();
    w.frame();
    EXPECT_NE(w.fatal().find("End of stream in pack P"), std::string::npos) << w.fatal();
    EXPECT_EQ(Assets::heap().stats().frontBlocks, 0u) << "nothing was allocated for the length";
    // The failed read leaves no name behind either, so nobody can find a block that was never
    // filled.
    EXPECT_FALSE(Assets::getSoundRAWMemory("Logo/Block"));
}

// A length must be held against the bytes left in the pack before memory is taken for it. Each
// pack here ends right behind a huge length, so the right outcome is an end-of-stream error and a
// heap with no block at either end.
TEST(PackFaults, LengthFieldsAreCheckedBeforeAnythingIsAllocated) {
    // Builds a level pack that ends with one command: the code, the operands given by the caller
    // and no end code. The length is thus the last thing the reader finds.
    const auto withLength = [](std::uint8_t code, const std::function<void(packer::ByteWriter&)>& operands) {
        packer::PackWriter p = packOf("Logo");
        p.raw(code);
        packer::ByteWriter o;
        operands(o);
        p.raw(o.data());
        return p.unterminated();
    };
    // 0xFFFFFFF0 is 4,294,967,280 and would become -16 in a signed 32-bit number, so a check that
    // narrows it first would let it pass. Code 2 comes with both values of the byte before its
    // length.
    std::vector<packer::Bytes> packs = {
        withLength(2, [](auto& o) { o.str("T").u8(1).u32(0xFFFFFFF0u); }),
        withLength(2, [](auto& o) { o.str("T").u8(0).u32(0xFFFFFFF0u); }),
        withLength(15, [](auto& o) { o.str("S").s16(400).u32(0xFFFFFFF0u); }),
        withLength(17, [](auto& o) { o.str("L").u32(0).u32(0xFFFFFFF0u); }),
        withLength(41, [](auto& o) { o.u8(1).u32(0x7FFFFFFFu); }),
    };
    // The packed-assets command looks up its atlas, so a good texture goes first. Otherwise the
    // error would be about the missing atlas and the length would not be tested.
    packer::PackWriter atlasFirst = packOf("Logo").compressedTexture("Atlas", ktx());
    atlasFirst.raw(packer::pack::cmdPackedAssets);
    packer::ByteWriter huge;
    huge.str("Atlas").u32(0xFFFFFFF0u);
    atlasFirst.raw(huge.data());
    packs.push_back(atlasFirst.unterminated());
    for (std::size_t i = 0; i < packs.size(); ++i) {
        World w;
        w.expectError("End of stream in pack P0");
        const std::string fatal = loadFailing(w, {packs[i]});
        EXPECT_NE(fatal.find("End of stream in pack P0"), std::string::npos) << i << ": " << fatal;
        // Blocks at both ends are added up because level data goes to the front and passing data
        // to the tail, and neither may have been taken.
        const auto stats = Assets::heap().stats();
        EXPECT_EQ(stats.frontBlocks + stats.tailBlocks, 0u) << i;
    }
}

// Each case damages only the inside of a packed-assets block, and all of them must end in the same
// message. The block sits in the heap's tail while it is read, so every way out must also give
// that memory back.
TEST(PackFaults, DamagedPackedAssetsBlocks) {
    struct Case {
        const char* what;
        std::function<void(packer::PackedAssetsWriter&)> block;
        bool terminated;
    };
    // The atlas is 32 by 32. An image from x 30 with a width of 4 would end at 34, and a frame
    // from y 29 with a height of 4 at 33, so both cross the edge by one or two pixels.
    const Case cases[] = {
        {"no end code", [](auto& b) { b.defineImage(1, 0, 0, 4, 4); }, false},
        {"frame without a flip-book", [](auto& b) { b.addMovieTexture(0, 0, 4, 4); }, true},
        {"framed frame without a flip-book",
         [](auto& b) { b.addMovieTextureWithFrame(0, 0, 4, 4, 0, 0, 4, 4); }, true},
        {"end without a flip-book", [](auto& b) { b.endMovie({}); }, true},
        {"rectangle outside the atlas", [](auto& b) { b.defineImage(1, 30, 0, 4, 4); }, true},
        {"frame outside the atlas",
         [](auto& b) { b.startMovie("M").addMovieTexture(0, 29, 4, 4).endMovie({}); }, true},
        {"unknown code", [](auto& b) { b.raw(9); }, true},
        {"cut inside an image", [](auto& b) { b.raw(3).raw(1); }, false},
    };
    for (const Case& c : cases) {
        World w;
        w.expectError("Invalid texture data definition command");
        packer::PackedAssetsWriter block;
        c.block(block);
        packer::Bytes bytes = block.bytes();
        // The length is written after this cut and so matches the shortened block. The pack around
        // it stays in order, and the reader runs out of bytes inside the block.
        if (!c.terminated) bytes.pop_back(); // drop the end code
        packer::PackWriter p = packOf("Logo").compressedTexture("Atlas", ktx());
        p.raw(packer::pack::cmdPackedAssets);
        packer::ByteWriter operands;
        operands.str("Atlas").sizedBytes(bytes);
        p.raw(operands.data());
        const std::string fatal = loadFailing(w, {p.bytes()});
        EXPECT_NE(fatal.find("Invalid texture data definition command"), std::string::npos)
            << c.what << ": " << fatal;
        EXPECT_EQ(Assets::heap().stats().tailBlocks, 0u) << c.what << ": the block was freed";
        // A flip-book joins the pool only when it is complete: the one whose frame lies outside
        // the atlas was started but must not be found here.
        EXPECT_TRUE(Assets::mPoolTextureAnims.empty()) << c.what;
    }
}

// Here the block itself is well formed, with a start and an end, but no frame between them. That
// is why the message differs from the one for damaged blocks.
TEST(PackFaults, FlipBookWithoutFramesRaisesEmptyTextureArray) {
    World w;
    w.expectError("Empty texture array");
    packer::PackedAssetsWriter block;
    block.startMovie("Logo/Empty").endMovie({});
    const std::string fatal = loadFailing(
        w, {packOf("Logo").compressedTexture("Atlas", ktx()).packedAssets("Atlas", block).bytes()});
    EXPECT_NE(fatal.find("Empty texture array"), std::string::npos) << fatal;
}

TEST(PackFaults, FailedTextureUploadsAndImageDecodesStopTheLoaderWithTheirNames) {
    {
        World w; // damaged compressed data
        w.expectError("[ASSETS] texture upload failed: Broken");
        packer::Bytes bad = ktx();
        // A 32x32 picture in Dxt5 needs 64 blocks of 16 bytes, 1,024 in all, so the 80 bytes that
        // are left cannot hold it.
        bad.resize(80);
        const std::string fatal = loadFailing(w, {packOf("Logo").compressedTexture("Broken", bad).bytes()});
        EXPECT_NE(fatal.find("[ASSETS] texture upload failed: Broken"), std::string::npos) << fatal;
        // A failed upload must lower the counter just as a finished one does.
        EXPECT_EQ(AssetsTestAccess::uploads(w.assets()), 0);
    }
    {
        World w; // a format the GPU does not offer
        w.expectError("[ASSETS] texture upload failed: Dxt");
        // The file is good in this case, and it is the GPU that has no use for it. The result is
        // the same message with the texture's name.
        w.backend->setSupportedCompressed(false, false);
        const std::string fatal = loadFailing(w, {packOf("Logo").compressedTexture("Dxt", ktx()).bytes()});
        EXPECT_NE(fatal.find("[ASSETS] texture upload failed: Dxt"), std::string::npos) << fatal;
    }
    {
        World w; // the upload fails because the context is lost before it runs: the restore redoes it
        packer::ArchiveWriter archive;
        archive.add("P", packOf("Logo").compressedTexture("Lost", ktx()).bytes());
        w.writeArchive(archive);
        Assets::addAssetFileToPreloadQue("P");
        // loadFailing() does not fit here because it expects a stopped loader, and a lost context
        // must not stop it.
        w.assets().preloadFiles();
        w.frame();
        ASSERT_EQ(AssetsTestAccess::uploads(w.assets()), 1);
        // The command has been read and the upload is counted but not done, so the loss falls
        // exactly between the two.
        w.gpu->loseContext();
        w.frames(3);
        EXPECT_EQ(AssetsTestAccess::uploads(w.assets()), 0) << "the counter falls";
        EXPECT_TRUE(w.fatal().empty()) << w.fatal();
        EXPECT_FALSE(AssetsTestAccess::stopped(w.assets()));
    }
    {
        World w; // an image file that is no picture
        const std::string fatal =
            loadFailing(w, {packOf("Logo").imageFile("Junk", packer::Bytes(64, 0x5A)).bytes()});
        EXPECT_NE(fatal.find("[ASSETS] image decode failed: Junk"), std::string::npos) << fatal;
        // The failed decoder is taken off the count too, so no step is left waiting for it.
        EXPECT_EQ(AssetsTestAccess::decoders(w.assets()), 0);
    }
}

// These commands store something under the current level, as a shape keeps its level's name, so
// they need command 1 before them. The packs are built from a bare PackWriter and not with
// packOf(), which would write that command. Their contents are sound otherwise.
TEST(PackFaults, CommandsThatNeedALevelBeforeAnyCommand1) {
    packer::TimelineSectionWriter shape;
    shape.shape(1, 0, 0, 1);
    // Six floats make one vertex, and all three indices point to it, so the buffer itself gives no
    // cause for an error.
    packer::PackWriter::ShapeBuffer buffer{std::vector<float>(6, 0.f), {0, 0, 0}};
    const std::pair<int, packer::Bytes> cases[] = {
        {2, packer::PackWriter{}.compressedTexture("T", ktx()).bytes()},
        {8, packer::PackWriter{}.loadClips("C", packer::Bytes(4, 0)).bytes()},
        {41, packer::PackWriter{}.shapeBuffers({buffer}).bytes()},
        {13, packer::PackWriter{}.timelineData(shape).bytes()},
    };
    for (const auto& [code, pack] : cases) {
        World w;
        w.expectError("[ASSETS] no level for command " + std::to_string(code));
        const std::string fatal = loadFailing(w, {pack});
        EXPECT_NE(fatal.find("[ASSETS] no level for command " + std::to_string(code)), std::string::npos)
            << code << ": " << fatal;
    }
}

// An id is tested against its table before anything is stored, from below as well as from above:
// -1 and -2 must raise like ids that are too high. The string pool shows where the limit lies, as
// 254 is still stored and 255 raises.
TEST(PackFaults, IdsOutsideTheirTables) {
    packer::TimelineSectionWriter sprite, shape;
    sprite.timelineObject(2968, packer::Bytes{1, 0, 0});
    shape.shape(3662, 0, 0, 1);
    packer::PackedAssetsWriter image;
    // The rectangle of one pixel fits the atlas, so only the id can raise. The last case sends it
    // through packed assets and expects the same message that an image name with this id gives.
    image.defineImage(12384, 0, 0, 1, 1);
    const std::pair<std::string, packer::Bytes> cases[] = {
        {"mSounds 893", packOf("L").defineSound("S", 893, packer::Bytes(8, 0)).bytes()},
        {"mSounds -1", packOf("L").defineSound("S", -1, packer::Bytes(8, 0)).bytes()},
        {"spriteDefinitions 2968", packOf("L").timelineData(sprite).bytes()},
        {"shape2Definitions 3662", packOf("L").timelineData(shape).bytes()},
        {"mSubTextures 12384", packOf("L").imageNames({{"L/x", 12384}}).bytes()},
        {"mSubTextures -2", packOf("L").imageNames({{"L/x", -2}}).bytes()},
        {"mPoolStrings 255", packOf("L").stringPool({{255, "x"}}).bytes()},
        {"mSubTextures 12384",
         packOf("L").compressedTexture("Atlas", ktx()).packedAssets("Atlas", image).bytes()},
    };
    // The key holds both the table and the id, so the message is checked for naming the right
    // table and not just for any range error.
    for (const auto& [table, pack] : cases) {
        World w;
        w.expectError("[ASSETS] id out of range: " + table);
        const std::string fatal = loadFailing(w, {pack});
        EXPECT_NE(fatal.find("[ASSETS] id out of range: " + table), std::string::npos)
            << table << ": " << fatal;
    }
    World w;
    // The lookups are called directly and not from the loader, so the exception reaches the caller
    // as std::out_of_range and does not end on the fatal screen.
    for (const auto& call : std::vector<std::function<void()>>{
             [] { Assets::getTimelineImageByID(12384); }, [] { Assets::getTimelineObjectByID(2968); },
             [] { Assets::getTimelineShapeByID(3662); }, [] { Assets::getString(255); }}) {
        EXPECT_THROW(call(), std::out_of_range);
    }
}
