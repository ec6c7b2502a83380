// Level unloading: what goes, what stays, and that repeated changes between two levels come back to
// the same sizes.
#include "SceneWorld.h"

#include "display/TextureAnim.h"
#include "display/TimelineSprite.h"
#include "platform/display/Image.h"
#include "platform/gpu/SubTexture.h"
#include "platform/heap/MemoryHeap.h"
#include "platform/io/FileStream.h"

#include "packer/PackWriter.h"

#include <gtest/gtest.h>

namespace pellimor {
// Reads the loader's current level.
struct AssetsTestAccess {
    static const std::string& activeLevel(const Assets& a) { return a.activeLevel; }
    // Only the null test is handed out, not the record. The name and the record pointer are
    // separate members, so a test has to check both to know that the loader has let go of a level.
    static bool hasActiveRecord(const Assets& a) { return a.activeLevelData != nullptr; }
};
} // namespace pellimor

using namespace pellimor;
using scenetest::TestScene;
using scenetest::World;

namespace {

class Unload : public ::testing::Test {
protected:
    World w;
    // Every test starts with the shared pack loaded. The checks on Univerzal names and on the ids
    // just below a level's first one depend on it.
    void SetUp() override { w.loadShared(); }
    // Queues the level, starts the loader and runs frames until the file counts as loaded and the
    // loader is idle, so that no test unloads while loading still goes on. A failed ASSERT_TRUE
    // leaves only this helper, not the calling test, which then runs on without its level.
    void preload(const std::string& level) {
        Assets::addAssetFileToPreload(level);
        Assets::instance().preloadFiles();
        ASSERT_TRUE(w.runUntil([&] {
            return Assets::isFileLoaded(level) && Assets::instance().isNotPreloading();
        })) << w.dump();
    }
    static bool hasFlipBook(const std::string& name) {
        // A linear search by animation id over the one pool that shared and level flip books have
        // in common. It therefore tells whether an unload took out just the level's entries.
        for (const auto& anim : Assets::mPoolTextureAnims)
            if (anim->animationId() == name) return true;
        return false;
    }
};

// Everything the sizes of the registry, the pools and the heap come to.
struct Sizes {
    // Compared by position, so the order in take() is the key to a failure: index 0 is the number
    // of levels, 10 the sensors, 16 to 21 the heap and 22 the root's children.
    std::vector<std::size_t> values;
    static Sizes take() {
        // One copy of the statistics serves all six heap values, so they describe the same moment.
        const platform::MemoryHeap::Stats h = Assets::heap().stats();
        return {{Assets::mLevels.size(),
                 Assets::mBaseTextures.size(),
                 Assets::mImageNameIDs.size(),
                 Assets::mIDsByNames.size(),
                 Assets::mNamesByIDs.size(),
                 Assets::mSoundNameIDs.size(),
                 Assets::mSoundLoopByteArrays.size(),
                 Assets::mDataBlocks.size(),
                 Assets::mPoolTextureAnims.size(),
                 Assets::mSoundSources.size(),
                 Global::mSensors.size(),
                 static_cast<std::size_t>(TimelineMovie::poolSize()),
                 static_cast<std::size_t>(TimelineSprite::poolSize()),
                 static_cast<std::size_t>(TimelineShape2::poolSize()),
                 platform::Image::poolSize(),
                 platform::SubTexture::poolSize(),
                 h.frontBlocks,
                 h.tailBlocks,
                 static_cast<std::size_t>(h.frontBytes),
                 static_cast<std::size_t>(h.tailBytes),
                 static_cast<std::size_t>(h.frontMark),
                 static_cast<std::size_t>(h.tailMark),
                 static_cast<std::size_t>(w_rootChildren())}};
    }
    // take() is static and has no World to ask, so the test lends it this function. It must be set
    // before take() runs, because calling an empty std::function throws.
    static inline std::function<int()> w_rootChildren;
    bool operator==(const Sizes&) const = default;
};

} // namespace

// The id pairs sit on both sides of the border between the packs: 1299, 599, 99 and 399 are the
// last shared ids, and 1300, 600, 100 and 400 the first of LevelA. An unload that is off by one at
// either end fails here.
TEST_F(Unload, IdsFromTheBoundsGoAndTheLastSharedIdsStay) {
    preload("LevelA");
    // The level's slots must be filled before the unload, or the checks for empty slots below
    // would pass without proving anything.
    ASSERT_TRUE(Assets::mSubTextures[1300]);
    ASSERT_TRUE(Assets::spriteDefinitions[600]);
    ASSERT_TRUE(Assets::shape2Definitions[100]);
    ASSERT_TRUE(Assets::mSounds[400]);
    // Pooled instances of both sides, one of each still in the display tree.
    auto levelMovie = Assets::getTimelineObject("LevelAScene");
    w.root->addChild(levelMovie);
    // Requested before the unload so that the pools of ids 599 and 1299 have an instance that must
    // survive it.
    auto sharedSprite = Assets::getTimelineObjectByID(599);
    auto sharedImage = Assets::getTimelineImageByID(1299);

    Assets::unloadLevel("LevelA");

    EXPECT_FALSE(Assets::mSubTextures[1300]);
    EXPECT_FALSE(Assets::spriteDefinitions[600]);
    EXPECT_FALSE(Assets::shape2Definitions[100]);
    EXPECT_FALSE(Assets::mSounds[400]);
    EXPECT_TRUE(Assets::mSubTextures[1299]);
    EXPECT_TRUE(Assets::spriteDefinitions[599]);
    EXPECT_TRUE(Assets::shape2Definitions[99]);
    EXPECT_TRUE(Assets::mSounds[399]);
    EXPECT_EQ(levelMovie->parent(), nullptr) << "a pooled object still shown is taken off";
    EXPECT_FALSE(Assets::mPoolTimelineObjects[599].empty());
    EXPECT_FALSE(Assets::mPoolImages[1299].empty());
    // The names stay, leading to empty ids.
    EXPECT_TRUE(Assets::mImageNameIDs.count("LevelA/Bg"));
    EXPECT_THROW(Assets::getTimelineObject("LevelAScene"), std::runtime_error);
    EXPECT_FALSE(std::dynamic_pointer_cast<platform::Image>(Assets::getTimelineImageByID(1300)))
        << "the green placeholder stands in";
    EXPECT_EQ(Assets::getSoundByName("LevelA/Short"), Assets::getSoundByName("Univerzal/SkretLek01v0"));
    // The shared pack is handed out as before, pooled instances included.
    sharedSprite->removeFromParent(false);
    // Compares pointers, so a newly built sprite with the same id would not do: the pool has to
    // return the very instance it handed out before the unload.
    EXPECT_EQ(Assets::getTimelineObjectByID(599), sharedSprite);
    EXPECT_TRUE(Assets::getTimelineShapeByID(99));
    EXPECT_TRUE(Assets::getSoundRAWMemory("Univerzal/UniData"));
    EXPECT_TRUE(w.errors.empty()) << w.dump();
}

TEST_F(Unload, SecondUnloadAndAnUnknownLevelOnlyLog) {
    preload("LevelA");
    Assets::unloadLevel("LevelA");
    // The log already holds the lines of the first unload. Counting from here isolates the two
    // calls that follow, one line each, at index lines and lines + 1.
    const std::size_t lines = w.logLines.size();
    Assets::unloadLevel("LevelA");
    Assets::unloadLevel("Nowhere");
    ASSERT_EQ(w.logLines.size(), lines + 2);
    EXPECT_NE(w.logLines[lines].find("[ASSETS] unloadLevel(LevelA)"), std::string::npos);
    EXPECT_NE(w.logLines[lines + 1].find("[ASSETS] unloadLevel(Nowhere)"), std::string::npos);
    // Counted over the whole log, so the single hit belongs to the first unload, and neither later
    // call reached this point again.
    EXPECT_EQ(w.countLog("[Assets] LEVEL UNLOADED: LevelA"), 1u);
    EXPECT_EQ(w.countLog("[Assets] IDsByNames: "), 1u) << "info runs once per unload";
}

TEST_F(Unload, FlipBooksRawDataAndTexturesOfTheLevelGo) {
    preload("LevelA");
    ASSERT_TRUE(hasFlipBook("LevelA/Wave"));
    ASSERT_TRUE(Assets::getSoundRAWMemory("LevelA/Data"));
    ASSERT_FALSE(Assets::mLevels.at("LevelA")->textureNames.empty());
    // The atlas name and the texture are fetched now because the unload removes both the level's
    // record and the map entry that lead to them.
    const std::string atlas = Assets::mLevels.at("LevelA")->textureNames[0];
    auto texture = Assets::mBaseTextures.at(atlas);

    Assets::unloadLevel("LevelA");

    EXPECT_FALSE(hasFlipBook("LevelA/Wave"));
    EXPECT_TRUE(hasFlipBook("Univerzal/Blink"));
    EXPECT_FALSE(Assets::mSoundLoopByteArrays.count("LevelA/Data")) << "no entry over a freed block";
    EXPECT_TRUE(Assets::getSoundRAWMemory("Univerzal/UniData"));
    EXPECT_FALSE(Assets::mBaseTextures.count(atlas));
    EXPECT_FALSE(texture->hasStorage()) << "the GPU texture is disposed";
    // A key in mLevels is therefore no sign that a level is loaded; isFileLoaded gives that
    // answer.
    EXPECT_TRUE(Assets::mLevels.count("LevelA")) << "the level stays named, without a record";
    EXPECT_FALSE(Assets::isFileLoaded("LevelA"));
}

TEST_F(Unload, LoaderForgetsTheUnloadedLevelsRecord) {
    preload("LevelA");
    ASSERT_EQ(AssetsTestAccess::activeLevel(Assets::instance()), "LevelA");
    Assets::unloadLevel("LevelA");
    EXPECT_TRUE(AssetsTestAccess::activeLevel(Assets::instance()).empty());
    EXPECT_FALSE(AssetsTestAccess::hasActiveRecord(Assets::instance()));

    // A pack that names no level cannot write into the disposed record.
    w.expectError("[ASSETS] no level for command 41");
    packer::ArchiveBuilder archive = scenetest::makeArchive();
    w.writeArchive(archive);
    packer::PackWriter orphan;
    // The pack holds one triangle and no level name: 18 numbers, six for each corner, and the
    // three indices 0, 1, 2.
    orphan.shapeBuffers({{{0, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1}, {0, 1, 2}}});
    auto writer = archive.writer();
    writer.add("Orphan", orphan.bytes());
    writer.writeFile(w.archivePath());
    Assets::fsOBB.reset(); // read the new index
    Assets::addAssetFileToPreloadQue("Orphan");
    Assets::instance().preloadFiles();
    // This load ends in an error and not in a loaded file, so there is no finished state to wait
    // for as in preload(); a fixed number of frames is run instead.
    w.frames(20);
    EXPECT_NE(w.framework->fatalErrorText().find("[ASSETS] no level for command 41"), std::string::npos)
        << w.dump();
}

TEST_F(Unload, HundredRoundTripsComeBackToTheSizesOfTheFirst) {
    TestScene::fadeIn = 0.05;
    Sizes::w_rootChildren = [this] { return w.root->numChildren(); };
    ASSERT_TRUE(w.enter("LevelA")) << w.dump();
    // Returns a bool because ASSERT_TRUE needs a function returning void; the assertion is made by
    // the caller. w.scene() is asked anew for each leave, since the scene has changed in between.
    const auto roundTrip = [&] {
        w.scene()->leave(0.05);
        if (!w.runUntilSceneShown("LevelB")) return false;
        w.scene()->leave(0.05);
        return w.runUntilSceneShown("LevelA");
    };
    ASSERT_TRUE(roundTrip()) << w.dump();
    // The baseline is taken after one full trip, when both levels have been entered and left once
    // and the pools have grown to what a trip needs. Sizes taken before it could differ without
    // anything being leaked.
    const Sizes first = Sizes::take();
    for (int i = 1; i < 100; ++i)
        ASSERT_TRUE(roundTrip()) << "round trip " << i << "\n" << w.dump();
    const Sizes last = Sizes::take();
    // Comparing the vectors rather than the structs lets a failure print the numbers, and the
    // differing position leads back to the list in take().
    EXPECT_EQ(last.values, first.values);
    // One trip before the loop and 99 in it make 100, with two unloads each. LevelA is also
    // entered once before the first trip, hence 101 inits against 100 for LevelB.
    EXPECT_EQ(w.countLog("UNLOAD SCENE: "), 200u);
    EXPECT_EQ(w.logA.inits, 101);
    EXPECT_EQ(w.logB.inits, 100);
    EXPECT_TRUE(w.errors.empty()) << w.dump();
    // The lambda captures this test's fixture, which is gone after the test, while the static
    // member lives on.
    Sizes::w_rootChildren = nullptr;
}
