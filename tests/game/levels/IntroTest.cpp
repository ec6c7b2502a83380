// The intro: its start, the chain of cuts with their markers, the kennel's two answers, the dog's
// re-arm on the platform clock, and taps that ended a camera pan.
#include "game/levels/LevelWorld.h"

#include "display/ISensor.h"
#include "scenes/Intro.h"

#include <gtest/gtest.h>

namespace {

using leveltest::World;
using pellimor::Global;
using pellimor::Intro;

class IntroTest : public ::testing::Test {
protected:
    // From the title, as a new game does: its loop still playing, the marker "Logo".
    void SetUp() override {
        w.loadShared();
        pellimor::Assets::addAssetFileToPreload("Logo");
        pellimor::Assets::instance().preloadFiles();
        ASSERT_TRUE(w.runUntil([] { return pellimor::Assets::instance().isNotPreloading(); }));
        Global::playAtmoLoop("Logo/Q7Intro", 1);
        ASSERT_TRUE(World::loopPlaying("Logo/Q7Intro"));
        w.global().lastScenePosition = "Logo";
        ASSERT_TRUE(w.enter("Intro")) << w.dump();
        intro = w.level<Intro>();
        ASSERT_TRUE(intro);
        ASSERT_TRUE(intro->_layerScene);
    }
    void label(const std::string& name, platform::DisplayObjectContainer* anim = nullptr) {
        intro->onAnimLabel(anim, name);
    }
    // The cut to the kennel shot, with its fade-in over.
    void toKennel() {
        label("PristaniStrih");
        w.runFor(0.3);
    }
    // A press on a hot spot, a drag of `distance` units across it in steps, and the release there.
    void panOver(const std::string& name, double distance) {
        platform::Point p = w.centreOf(*w.sensor(name));
        auto& touches = w.framework->touchProcessor();
        touches.enqueue(1, platform::TouchPhase::Began, p.x, p.y);
        w.frame();
        for (int i = 1; i <= 4; ++i) {
            touches.enqueue(1, platform::TouchPhase::Moved, p.x, p.y + distance * i / 4);
            w.frame();
        }
        touches.enqueue(1, platform::TouchPhase::Ended, p.x, p.y + distance / 8);
        w.frame();
    }

    World w;
    std::shared_ptr<Intro> intro;
};

TEST_F(IntroTest, StartsOnTheLandingWithTheTitlesLoopFadingAndNoWayToTheKennel) {
    EXPECT_EQ(intro->sceneMovie()->currentFrame(), 1);
    EXPECT_FALSE(intro->_layerScene->touchable());
    EXPECT_TRUE(World::loopFading("Logo/Q7Intro"));
    EXPECT_FALSE(World::loopPlaying("Intro/PellimorIntro"));
    EXPECT_EQ(pellimor::States::resumeLevel, 0);
    EXPECT_EQ(pellimor::States::maxLevel, 0) << "the chapter mark unlocks slot 0";
    EXPECT_FALSE(intro->zoomEnabled());
    EXPECT_FALSE(pellimor::Scene::_layerBoky->visible());
    ASSERT_TRUE(w.sensor("BG"));
    EXPECT_EQ(intro->_layerScene->getChildIndex(&w.sensor("BG")->displayObject()),
              intro->_layerScene->numChildren() - 1)
        << "on top of the landing's art";
    EXPECT_FALSE(w.sensor("Bouda"));
    ASSERT_TRUE(intro->_layerHvezdy);
    EXPECT_EQ(w.root->getChildIndex(intro->_layerHvezdy.get()), 0);
    EXPECT_DOUBLE_EQ(intro->_layerHvezdy->centerX, 860);
    EXPECT_DOUBLE_EQ(intro->_layerHvezdy->centerY, 540);
    EXPECT_DOUBLE_EQ(pellimor::Hvezdy::speed, 0);
    // The entry fade's "onZatmeni" with the marker "Logo" changed nothing.
    EXPECT_EQ(w.global().lastScenePosition, "Logo");
}

TEST_F(IntroTest, TheCutsFollowTheirMarkersToTheHub) {
    // The landing fades out; its end, with the marker unchanged, changes nothing.
    label("PristaniStart");
    EXPECT_DOUBLE_EQ(w.fadeTime(), 0.3);
    EXPECT_EQ(w.global().lastScenePosition, "Logo");
    w.runFor(0.4);
    EXPECT_EQ(intro->sceneMovie()->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(w.global().qZatmivacka->alpha(), 1);

    // The kennel shot.
    label("PristaniStrih");
    EXPECT_EQ(intro->sceneMovie()->currentFrame(), 2);
    EXPECT_TRUE(intro->_layerScene->touchable());
    ASSERT_TRUE(intro->animRaketa && intro->animUfouni && intro->animSkret && intro->animSipka);
    EXPECT_EQ(intro->animUfouni->name(), "ufouni");
    EXPECT_FALSE(intro->animSipka->isPlaying());
    ASSERT_TRUE(w.sensor("Bouda"));
    EXPECT_FALSE(w.sensor("Bouda")->enabled());
    EXPECT_TRUE(pellimor::Scene::_layerBoky->visible());
    EXPECT_DOUBLE_EQ(w.fadeTime(), 0.2);
    EXPECT_TRUE(World::loopPlaying("Intro/PellimorIntro"));
    EXPECT_TRUE(intro->zoomEnabled());
    w.runFor(0.3);
    EXPECT_FALSE(w.fadeRunning());

    // To the house: black, the marker "Domek", then the next shot fades in with "Vesmir".
    label("UfouniPryc");
    EXPECT_EQ(w.global().lastScenePosition, "Domek");
    EXPECT_DOUBLE_EQ(w.fadeTime(), 0.5);
    w.runFor(0.55);
    EXPECT_EQ(intro->sceneMovie()->currentFrame(), 3);
    EXPECT_EQ(w.global().lastScenePosition, "Vesmir");
    EXPECT_DOUBLE_EQ(w.fadeTime(), 0.4);
    EXPECT_FALSE(intro->zoomEnabled());
    EXPECT_FALSE(pellimor::Scene::_layerBoky->visible());
    EXPECT_TRUE(World::loopPlaying("Intro/PellimorIntro")) << "the cuts keep the ambience";
    w.runFor(0.5);
    EXPECT_EQ(intro->sceneMovie()->currentFrame(), 3) << "the end of the fade-in marked Vesmir does nothing";

    // The flight: the stars move their centre and stream.
    label("Leti");
    EXPECT_EQ(w.global().lastScenePosition, "Leti");
    w.runFor(0.55);
    EXPECT_EQ(intro->sceneMovie()->currentFrame(), 4);
    EXPECT_DOUBLE_EQ(intro->_layerHvezdy->centerX, 1200);
    EXPECT_DOUBLE_EQ(intro->_layerHvezdy->centerY, 740);
    EXPECT_NEAR(intro->_layerHvezdy->rotation(), 1.5707963267949, 0.01);
    EXPECT_DOUBLE_EQ(pellimor::Hvezdy::speed, 0.0001075);
    EXPECT_DOUBLE_EQ(pellimor::Hvezdy::rotSpeed, 0.0001);
    EXPECT_EQ(w.global().lastScenePosition, "Vesmir");
    w.runFor(0.5);

    // The exit.
    label("RaketyMizi");
    EXPECT_EQ(w.global().lastScenePosition, "Intro");
    EXPECT_DOUBLE_EQ(w.fadeTime(), 1.3);
    EXPECT_TRUE(World::loopFading("Intro/PellimorIntro"));
    ASSERT_TRUE(w.runUntil([] { return Global::currentLevel == "Poklop"; }, 100)) << w.dump();
    EXPECT_TRUE(intro->isDisposed());
    EXPECT_FALSE(intro->animRaketa || intro->animUfouni || intro->animSkret || intro->animSipka);
    EXPECT_FALSE(intro->_layerScene);
}

TEST_F(IntroTest, WhileTheAliensPullATapOnTheKennelSendsThemOnWithoutTheDog) {
    toKennel();
    label("VBoude");
    EXPECT_TRUE(w.sensor("Bouda")->enabled());
    label("UfonTrha");
    EXPECT_TRUE(intro->bTrha);
    EXPECT_EQ(intro->animUfouni->currentFrame(), 2);
    EXPECT_TRUE(intro->animSipka->isPlaying());
    // The arrow keeps playing past its test label while the aliens pull.
    label("TestSipka", intro->animSipka.get());
    EXPECT_TRUE(intro->animSipka->isPlaying());

    const int voices = World::voices();
    w.tapSensor("Bouda");
    EXPECT_FALSE(intro->bTrha);
    EXPECT_EQ(intro->animUfouni->currentFrame(), 3);
    EXPECT_FALSE(w.sensor("Bouda")->enabled());
    EXPECT_EQ(World::voices(), voices) << "no dog sound";
    EXPECT_TRUE(intro->bStek);

    label("TestSipka", intro->animSipka.get());
    EXPECT_FALSE(intro->animSipka->isPlaying());
}

TEST_F(IntroTest, TheDogSoundsOnceUntilItsTimerReArmsIt) {
    toKennel();
    label("VBoude");
    // Every random draw is 0.5: a re-arm after 750 ms, the sound at volume 0.4.
    w.rt.random().setSource([] { return 0.5; });
    const int voices = World::voices();
    w.tapSensor("Bouda");
    EXPECT_FALSE(intro->bStek);
    EXPECT_EQ(World::voices(), voices + 1);
    w.tapSensor("Bouda");
    w.tapSensor("Bouda");
    EXPECT_EQ(World::voices(), voices + 1) << "taps within the pause give no sound";

    // The timer counts from the release of the first tap; two taps have run since.
    const double tapMs = 4 * platform::HeadlessRuntime::kFrameMs;
    w.rt.stepFor(700 - tapMs);
    EXPECT_FALSE(intro->bStek);
    w.rt.stepFor(80);
    EXPECT_TRUE(intro->bStek);
    w.tapSensor("Bouda");
    EXPECT_EQ(World::voices(), voices + 2);
}

TEST_F(IntroTest, ATimerDueAfterTheLevelWasLeftDoesNothing) {
    toKennel();
    label("VBoude");
    w.rt.random().setSource([] { return 0.0; });
    w.tapSensor("Bouda");
    ASSERT_FALSE(intro->bStek);
    // The level is left at once, as at the end of an exit's fade; the re-arm is due 500 ms later.
    w.global().loadScene("Poklop");
    ASSERT_TRUE(intro->isDisposed());
    w.rt.stepFor(600);
    EXPECT_FALSE(intro->bStek);
    EXPECT_EQ(w.rt.pendingTimers(), 0u);
}

TEST_F(IntroTest, ATapThatEndedAPanDoesNothing) {
    toKennel();
    label("VBoude");
    label("UfonTrha");
    // The drift after the cut hands the camera back to the player.
    w.runFor(2);
    ASSERT_TRUE(intro->zoomEnabled());
    panOver("Bouda", 60);
    EXPECT_TRUE(intro->bTrha);
    EXPECT_EQ(intro->animUfouni->currentFrame(), 2);
    EXPECT_TRUE(w.sensor("Bouda")->enabled());

    // A short wobble under the drag threshold is still a tap.
    panOver("Bouda", 8);
    EXPECT_FALSE(intro->bTrha);
    EXPECT_TRUE(intro->bStek) << "the dog stays quiet";
}

TEST_F(IntroTest, TheDogsLoopStartsOverOnlyBelowThreeTenths) {
    toKennel();
    pellimor::TimelineMovie& movie = *intro->animSkret;
    double draw = 0.29;
    w.rt.random().setSource([&] { return draw; });
    movie.gotoAndStop(2);
    label("TestPes", &movie);
    EXPECT_EQ(movie.currentFrame(), 1);
    EXPECT_TRUE(movie.isPlaying());

    draw = 0.3;
    movie.gotoAndStop(2);
    label("TestPes", &movie);
    EXPECT_EQ(movie.currentFrame(), 2);
    EXPECT_FALSE(movie.isPlaying());
}

TEST_F(IntroTest, LabelsOfTheKennelShotDriveItsChildren) {
    toKennel();
    label("RaketaOdlet");
    EXPECT_TRUE(intro->animRaketa->isPlaying());
    label("SkretVen");
    EXPECT_TRUE(intro->animSkret->isPlaying());

    // The reporting movie stops with its child 0 and everything in it.
    auto* legs = dynamic_cast<pellimor::TimelineMovie*>(intro->animRaketa->childAt(0));
    ASSERT_TRUE(legs);
    ASSERT_TRUE(legs->isPlaying());
    label("BroukTop", intro->animRaketa.get());
    EXPECT_FALSE(intro->animRaketa->isPlaying());
    EXPECT_FALSE(legs->isPlaying());
    EXPECT_TRUE(intro->animSkret->isPlaying()) << "only the reporting movie stops";

    intro->bStek = false;
    label("Stek");
    EXPECT_TRUE(intro->bStek);
}

} // namespace
