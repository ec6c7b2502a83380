// The fade quad of Global: where it lies, how fades cancel each other, and what their ends do.
#include "SceneWorld.h"

#include "platform/animation/Juggler.h"

#include <gtest/gtest.h>

using namespace pellimor;
using scenetest::World;

namespace {

// Records the hooks the hub calls on the current scene.
class Probe : public Scene {
public:
    std::vector<std::string> labels;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override {
        labels.push_back(label + (anim ? "+movie" : ""));
    }
};

class Fades : public ::testing::Test {
protected:
    World w{false};
    platform::Quad& quad() { return *w.global().qZatmivacka; }
    // Frames covering `seconds` of the frame clock, and one more.
    void run(double seconds) { w.frames(static_cast<int>(seconds * 60) + 2); }
};

} // namespace

TEST_F(Fades, QuadGoesOnTopWhileTheRootHasNoMenu) {
    w.menu->removeFromParent(false);
    w.global().zatmeni(false, 1.5); // as the first scene's constructor does
    ASSERT_TRUE(w.quadInRoot());
    EXPECT_EQ(w.childIndex(&quad()), w.root->numChildren() - 1);
    EXPECT_EQ(quad().width(), 1280);
    EXPECT_EQ(quad().height(), 720);
    EXPECT_EQ(quad().color(), 0u);

    // With the menu back the next fade puts the quad under it.
    w.root->addChild(w.menu);
    w.global().zatmeni(true, 0.5);
    EXPECT_LT(w.childIndex(&quad()), w.childIndex(w.menu.get()));
}

TEST_F(Fades, FadeToBlackWithoutTimeIsBlackAtOnceAndLoadsNothing) {
    w.global().zatmeni(true, 0, "LevelB");
    EXPECT_EQ(quad().alpha(), 1);
    EXPECT_TRUE(quad().visible());
    run(1);
    EXPECT_FALSE(Global::isLoadingScene);
    EXPECT_TRUE(Global::currentLevel.empty());
    EXPECT_EQ(w.countTrace("ONZATMENI"), 0u);
    EXPECT_TRUE(w.quadInRoot());
}

TEST_F(Fades, FadeRunsOnTheFrameClockWithEaseIn) {
    w.global().zatmeni(true, 1);
    EXPECT_EQ(quad().alpha(), 0);
    w.frames(30);
    EXPECT_GT(quad().alpha(), 0);
    EXPECT_LT(quad().alpha(), 0.5) << "easeIn is below the straight line at half time";
    w.rt.pause();
    w.frames(30);
    const double paused = quad().alpha();
    w.rt.resume();
    EXPECT_EQ(quad().alpha(), paused) << "a pause holds the fade";
    run(0.6);
    EXPECT_EQ(quad().alpha(), 1);
    EXPECT_TRUE(w.quadInRoot()) << "after a fade to black the quad stays, black";
    EXPECT_EQ(w.countTrace("ONZATMENI null"), 1u);
}

TEST_F(Fades, MarkerIsKeptWhenAFadeGivesNone) {
    w.global().zatmeni(true, 0.2, {}, "Odlet");
    EXPECT_EQ(w.global().lastScenePosition, "Odlet");
    w.global().zatmeni(false, 0.2);
    EXPECT_EQ(w.global().lastScenePosition, "Odlet");
}

TEST_F(Fades, ALaterFadeCancelsTheEarlierOnesEnd) {
    auto probe = std::make_shared<Probe>();
    w.root->addChildAt(probe, 0);
    Global::currentScene = probe;
    probe->labels.clear();
    w.global().zatmeni(true, 0.5, "LevelA", "LevelB");
    run(0.25);
    w.global().zatmeni(true, 0.3); // the second exit in the same moment: no target level
    run(0.6);
    EXPECT_EQ(w.countTrace("ONZATMENI"), 1u);
    EXPECT_EQ(w.countTrace("ONZATMENI null"), 1u);
    EXPECT_FALSE(Global::isLoadingScene) << "the cancelled fade's level is never loaded";
    EXPECT_EQ(probe->labels, (std::vector<std::string>{"onZatmeni"})) << "no movie comes with the label";
}

TEST_F(Fades, FadeFromBlackLeavesTheRootAndTellsTheScene) {
    auto probe = std::make_shared<Probe>();
    w.root->addChildAt(probe, 0);
    Global::currentScene = probe;
    probe->labels.clear();
    w.global().zatmeni(false, 0.4, {}, "KHruskam");
    run(0.4);
    EXPECT_FALSE(w.quadInRoot());
    EXPECT_EQ(probe->labels, (std::vector<std::string>{"onZatmeni"}));
    EXPECT_EQ(w.global().lastScenePosition, "KHruskam");

    // Without a current scene the end goes nowhere.
    Global::currentScene.reset();
    w.global().zatmeni(false, 0.2);
    run(0.2);
    EXPECT_EQ(probe->labels.size(), 1u);
}

TEST_F(Fades, StopAtmoFadesTheAmbienceHalfASecondSlower) {
    w.writeArchive(scenetest::makeArchive());
    w.loadShared();
    Assets::addAssetFileToPreload("LevelA");
    Assets::instance().preloadFiles();
    ASSERT_TRUE(
        w.runUntil([] { return Assets::isFileLoaded("LevelA") && Assets::instance().isNotPreloading(); }));
    Global::playAtmoLoop("LevelA/Ambience", 1);
    ASSERT_TRUE(Global::sPlayingAtmoLoop.count("LevelA/Ambience"));
    w.global().zatmeni(true, 0.3, {}, {}, true);
    EXPECT_TRUE(Global::sStopingAtmoLoop.count("LevelA/Ambience"));
    run(0.5);
    EXPECT_TRUE(Global::sStopingAtmoLoop.count("LevelA/Ambience")) << "the fade-out takes 0.8 s";
    run(0.4);
    EXPECT_FALSE(Global::sStopingAtmoLoop.count("LevelA/Ambience"));
}

TEST_F(Fades, LoadMarkerContinuesTheMenusSlotLoad) {
    packer::ArchiveBuilder archive = scenetest::makeArchive();
    archive.level("Poklop").atlas("PoklopAtlas").image("Bg", packer::Picture::solid(8, 8, {9, 9, 9, 255}));
    w.writeArchive(archive);
    w.loadShared();
    // Slot 1's level; the test registers its own scene under that name.
    pellimor::Pellimor2::registerScene("Poklop", [] { return std::make_shared<Probe>(); });
    ASSERT_TRUE(w.menu->loadFromSlot(1, true));
    EXPECT_EQ(w.menu->slotToLoad, 1);
    EXPECT_EQ(w.global().lastScenePosition, "Load");
    EXPECT_EQ(w.countLog("LOAD SLOT: 1"), 1u);
    run(0.5);
    EXPECT_EQ(w.countLog("LOAD SLOT: 1"), 2u) << "the fade's end makes the second call";
    EXPECT_TRUE(Global::isLoadingScene);
    EXPECT_TRUE(w.global().lastScenePosition.empty()) << "a slot's level starts afresh";
    w.frames(3);
    EXPECT_EQ(Global::currentLevel, "Poklop");
    EXPECT_GE(w.countLog("Preload assets: rgba/Poklop_A,rgba/Poklop_B,Poklop_A,Poklop_B"), 1u);

    // Refused while the change is under way and outside the slots.
    EXPECT_FALSE(w.menu->loadFromSlot(2, true));
    Global::isLoadingScene = false;
    EXPECT_FALSE(w.menu->loadFromSlot(12, true));
    EXPECT_FALSE(w.menu->loadFromSlot(-1));
}

TEST_F(Fades, SlotLoadBeforeAnyTapReadsTheSlotItIsGiven) {
    // The second stage called directly, with no tap before it, must not read slot -1.
    ASSERT_EQ(w.menu->slotToLoad, -1);
    EXPECT_TRUE(w.menu->loadFromSlot(3));
    w.frames(2);
    EXPECT_EQ(Global::currentLevel, "Sopouch");
}
