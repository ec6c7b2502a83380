// Fades to black and the change from one scene to another, end to end through the root, the pack
// loader and the level unloading, on the null backends.
#include "SceneWorld.h"

#include "States.h"
#include "display/TimelineObject.h"
#include "display/TimelineSprite.h"
#include "platform/animation/Juggler.h"
#include "platform/audio/SoundChannel.h"
#include "platform/display/Image.h"
#include "platform/heap/MemoryHeap.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

using namespace pellimor;
using scenetest::TestScene;
using scenetest::World;

namespace {

class SceneChange : public ::testing::Test {
protected:
    World w;
    void SetUp() override {
        w.loadShared();
        ASSERT_TRUE(Assets::isFileLoaded("Univerzal"));
        ASSERT_TRUE(w.enter("LevelA")) << "LevelA never showed\n" << w.dump();
    }
};

bool contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

TEST_F(SceneChange, FirstSceneIsBuiltAtTheBottomAndFadesIn) {
    auto a = w.scene();
    ASSERT_TRUE(a);
    EXPECT_EQ(w.childIndex(a.get()), 0);
    EXPECT_EQ(w.logA.inits, 1);
    EXPECT_FALSE(Global::isLoadingScene);
    EXPECT_EQ(a->scaleX(), cameraOf(*a).minScale) << "the scene's scale is minScale";
    EXPECT_EQ(a->x(), 640);
    EXPECT_EQ(a->y(), 360);
    EXPECT_EQ(cameraOf(*a).scalePercent, 0) << "the first scene starts at zoom 0";
    EXPECT_EQ(cameraOf(*a)._focusZoom, 0);
    // The fade-in ended: the quad left the root and the scene heard of it.
    EXPECT_FALSE(w.quadInRoot());
    EXPECT_TRUE(contains(w.logA.labels, "onZatmeni"));
    EXPECT_EQ(Global::mSensors.size(), 3u);
    EXPECT_TRUE(w.menu->visible());

    // With the quad gone the hot spots take taps: the touch reaches the scene through the hub.
    const platform::Point door = w.centreOf(*a->sensor("Door"));
    w.tap(door.x, door.y);
    EXPECT_EQ(w.logA.sensorTouches, (std::vector<std::string>{"Door", "Door"}));
    // While the quad lies in the root (a fade from black at time 0 leaves it there) no tap gets through.
    w.global().zatmeni(false, 0);
    ASSERT_TRUE(w.quadInRoot());
    EXPECT_EQ(w.global().qZatmivacka->alpha(), 0);
    w.logA.sensorTouches.clear();
    w.tap(door.x, door.y);
    w.frames(30);
    EXPECT_TRUE(w.logA.sensorTouches.empty());
    EXPECT_TRUE(w.quadInRoot()) << "no fade end takes it out";
}

TEST_F(SceneChange, FirstFrameAfterInitMovesNothingThenFramesReachTheLevel) {
    w.logA.frames = 0;
    auto b = std::make_shared<TestScene>("LevelA", "LevelB", w.logB);
    w.root->addChildAt(b, 0);
    b->onInit();
    w.frame();
    EXPECT_EQ(w.logB.frames, 0) << "startLevel swaps itself for onEnterFrame";
    w.frame();
    EXPECT_EQ(w.logB.frames, 1);
    b->dispose();
}

TEST_F(SceneChange, ExitLabelChangesLevelsBehindABlackScreen) {
    auto a = w.scene();
    auto movie = std::dynamic_pointer_cast<TimelineMovie>(a->movie);
    ASSERT_TRUE(movie);
    ASSERT_TRUE(Global::sPlayingAtmoLoop.count("LevelA/Ambience"));
    auto ambience = Global::sPlayingAtmoLoop["LevelA/Ambience"];
    // A short one-shot of the level, not tracked by the slots, is sounding as the level goes.
    auto shortSound = Global::playSound("LevelA/Short");
    ASSERT_TRUE(shortSound);
    int shortCompleted = 0;
    shortSound->addEventListener(platform::SoundChannel::SOUND_COMPLETE,
                                 platform::ListenerId{&shortCompleted, 1},
                                 [&](platform::Event&) { ++shortCompleted; });

    // The movie is stopped on frame 4; playing it from the start reaches "Exit" on frame 3.
    w.logA.labels.clear();
    TestScene::exitOnLabel = true;
    movie->gotoAndPlay(1);
    ASSERT_TRUE(w.runUntil([&] { return contains(w.logA.labels, "Exit"); }, 60));
    TestScene::exitOnLabel = false; // the next scene's movie stays put

    // The fade to black lies over the scene, under the menu, and takes the touches.
    ASSERT_TRUE(w.quadInRoot());
    // Inserted at the menu's position minus one: above the scene, below the debug text and the menu.
    EXPECT_EQ(w.childIndex(a.get()), 0);
    EXPECT_EQ(w.childIndex(w.global().qZatmivacka.get()), 1);
    EXPECT_EQ(w.childIndex(w.menu.get()), 3);
    EXPECT_EQ(w.global().lastScenePosition, "LevelA");
    EXPECT_TRUE(Global::sStopingAtmoLoop.count("LevelA/Ambience")) << "the ambience fades out when asked";
    EXPECT_FALSE(Global::sPlayingAtmoLoop.count("LevelA/Ambience"));
    w.logA.sensorTouches.clear();
    ASSERT_TRUE(a->sensor("Door")) << Global::mSensors.size() << " " << Global::currentLevel << "\n"
                                   << w.dump(60);
    const platform::Point door = w.centreOf(*a->sensor("Door"));
    w.tap(door.x, door.y);
    EXPECT_TRUE(w.logA.sensorTouches.empty()) << "no hot spot is reachable under the quad";

    // Keep what the level made, to see it freed.
    std::vector<platform::MemoryBlock> levelBlocks;
    for (const auto& block : Assets::mDataBlocks)
        if (block.levelTag() == "LevelA") levelBlocks.push_back(block);
    ASSERT_FALSE(levelBlocks.empty());
    std::vector<std::string> levelTextures = Assets::mLevels["LevelA"]->textureNames;
    ASSERT_FALSE(levelTextures.empty());
    const std::uint32_t bgImage = Assets::mImageNameIDs.at("LevelA/Bg");

    // The scene sees the fade reach black, then is unloaded; repeated requests are dropped.
    ASSERT_TRUE(w.runUntil([] { return Global::isLoadingScene; }, 60));
    EXPECT_EQ(w.global().qZatmivacka->alpha(), 1);
    EXPECT_TRUE(w.quadInRoot()) << "black, it stays in the root";
    EXPECT_EQ(w.countLog("UNLOAD SCENE: [object TestScene]"), 1u);
    EXPECT_EQ(w.logA.disposals, 1);
    EXPECT_TRUE(Global::mSensors.empty());
    EXPECT_EQ(Global::currentScene, nullptr);
    EXPECT_TRUE(Global::currentLevel.empty());
    w.global().loadScene("LevelA");
    w.global().loadScene("LevelB");
    EXPECT_EQ(w.countLog("UNLOAD SCENE: "), 1u) << "loadScene is dropped while a change is under way";

    // The level's assets are gone; the shared pack's stay and are handed out as before.
    EXPECT_FALSE(Assets::isFileLoaded("LevelA"));
    EXPECT_EQ(Assets::mSubTextures[bgImage], nullptr);
    EXPECT_TRUE(Assets::mPoolImages[bgImage].empty());
    for (std::size_t id = 600; id < Assets::mPoolTimelineObjects.size(); ++id)
        EXPECT_TRUE(Assets::mPoolTimelineObjects[id].empty()) << id;
    for (std::size_t id = 600; id < Assets::spriteDefinitions.size(); ++id)
        ASSERT_FALSE(Assets::spriteDefinitions[id]) << id;
    for (std::size_t id = 100; id < Assets::shape2Definitions.size(); ++id)
        ASSERT_FALSE(Assets::shape2Definitions[id]) << id;
    for (std::size_t id = 400; id < Assets::mSounds.size(); ++id)
        ASSERT_FALSE(Assets::mSounds[id]) << id;
    for (const auto& name : levelTextures)
        EXPECT_FALSE(Assets::mBaseTextures.count(name)) << name;
    for (const auto& block : levelBlocks)
        EXPECT_FALSE(Assets::heap().isLive(block));
    EXPECT_FALSE(Assets::getSoundRAWMemory("LevelA/Data"));
    EXPECT_TRUE(Assets::mSubTextures[1299]);
    EXPECT_TRUE(Assets::spriteDefinitions[599]);
    EXPECT_TRUE(Assets::shape2Definitions[99]);
    EXPECT_TRUE(Assets::mSounds[399]);
    EXPECT_TRUE(Assets::getTimelineImageByID(1299));
    EXPECT_TRUE(Assets::getTimelineObjectByID(599));
    EXPECT_TRUE(Assets::getTimelineShapeByID(99));
    EXPECT_TRUE(Assets::getSound(399));
    EXPECT_TRUE(Assets::getSoundByName("Univerzal/SharedSound"));

    // The old level's sound plays on to its end.
    const double before = shortSound->position();
    w.audio->pull(4410);
    EXPECT_NEAR(shortSound->position(), before + 100, 1) << "still sounding after its slot was cleared";
    w.audio->pull(44100);
    w.frame();
    EXPECT_EQ(shortCompleted, 1) << "it played to its end";
    (void)ambience;

    // 17 ms later the root loads LevelB; its scene is made at the bottom and fades in.
    ASSERT_TRUE(w.runUntilSceneShown("LevelB")) << w.dump(40);
    auto b = w.scene();
    EXPECT_EQ(w.childIndex(b.get()), 0);
    EXPECT_EQ(w.logB.inits, 1);
    ASSERT_FALSE(w.logB.markersAtZatmeni.empty());
    EXPECT_EQ(w.logB.markersAtZatmeni.back(), "LevelA") << "onZatmeni carries the previous scene's marker";
    EXPECT_FALSE(Global::isLoadingScene);
    EXPECT_EQ(Global::mSensors.size(), 3u);
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
}

TEST_F(SceneChange, ReenteringAnUnloadedLevelReadsItsPacksAgain) {
    w.scene()->leave(0.1);
    ASSERT_TRUE(w.runUntilSceneShown("LevelB"));
    EXPECT_FALSE(Assets::isFileLoaded("LevelA"));
    const char* read = "SYNC preloadFile: Data/LevelA_B.lvl";
    ASSERT_EQ(w.countLog(read), 1u);
    w.scene()->leave(0.1);
    ASSERT_TRUE(w.runUntil([] { return Global::currentLevel == "LevelA" && !Assets::queue().empty(); }, 120));
    EXPECT_EQ(Assets::queue(),
              (std::vector<std::string>{"rgba/LevelA_A", "rgba/LevelA_B", "LevelA_A", "LevelA_B"}));
    ASSERT_TRUE(w.runUntilSceneShown("LevelA"));
    EXPECT_TRUE(Assets::isFileLoaded("LevelA"));
    EXPECT_EQ(w.countLog(read), 2u) << "the packs are read again";
    EXPECT_TRUE(Assets::getTimelineObject("LevelAScene"));
    EXPECT_EQ(w.logA.inits, 2);
}
