// The title scene: its start (sensors, stars, covers, ambience, fade), the title animation started
// by the end of the fade and held at its label, the tap on the title, and the exit by resume slot.
#include "game/levels/LevelWorld.h"

#include "scenes/Logo.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using leveltest::World;
using pellimor::Global;

pellimor::TimelineMovie* title(const pellimor::Logo& logo) {
    return dynamic_cast<pellimor::TimelineMovie*>(logo._layerScene->getChildByName("Logo"));
}

// Enters the title and runs until its fade-in has ended.
std::shared_ptr<pellimor::Logo> enterLogo(World& w) {
    w.loadShared();
    EXPECT_TRUE(w.enter("Logo")) << w.dump();
    return w.level<pellimor::Logo>();
}

TEST(Logo, StartsWithTheTitleWaitingUnderSlowStarsAndItsAmbience) {
    World w;
    w.loadShared();
    w.root->loadLevel("Logo");
    ASSERT_TRUE(w.runUntil([&] { return w.level<pellimor::Logo>() != nullptr; })) << w.dump();
    auto logo = w.level<pellimor::Logo>();

    EXPECT_DOUBLE_EQ(w.fadeTime(), 1.6);
    EXPECT_TRUE(World::loopPlaying("Logo/Q7Intro"));
    ASSERT_TRUE(logo->_layerScene);
    EXPECT_EQ(logo->_layerScene->parent(), logo.get());
    EXPECT_TRUE(logo->_layerScene->touchable());
    EXPECT_EQ(logo->AnimSkretLayer, logo->_layerScene);
    // Both hot spots lie above the title's art, "BG" first.
    const int children = logo->_layerScene->numChildren();
    EXPECT_EQ(logo->_layerScene->getChildIndex(&w.sensor("BG")->displayObject()), children - 2);
    EXPECT_EQ(logo->_layerScene->getChildIndex(&w.sensor("Logo")->displayObject()), children - 1);
    EXPECT_TRUE(w.sensor("BG")->enabled());
    EXPECT_FALSE(w.sensor("Logo")->enabled());
    EXPECT_EQ(w.sensor("Logo")->cursor(), "button");
    EXPECT_EQ(w.sensor("BG")->cursor(), "auto");

    ASSERT_TRUE(logo->_layerHvezdy);
    EXPECT_EQ(w.root->getChildIndex(logo->_layerHvezdy.get()), 0);
    EXPECT_DOUBLE_EQ(logo->_layerHvezdy->centerX, 860);
    EXPECT_DOUBLE_EQ(logo->_layerHvezdy->centerY, 540);
    EXPECT_DOUBLE_EQ(pellimor::Hvezdy::rotSpeed, 0.0001);
    EXPECT_DOUBLE_EQ(pellimor::Hvezdy::speed, 0);
    // Set to 0.2, then turned by rotSpeed at each placement of the layers.
    EXPECT_NEAR(logo->_layerHvezdy->rotation(), 0.2, 0.01);
    EXPECT_FALSE(pellimor::Scene::_layerBoky->visible());
    EXPECT_EQ(pellimor::Scene::_layerBoky->parent(), logo.get());

    // The title does not move before the fade-in has ended.
    ASSERT_TRUE(title(*logo));
    EXPECT_FALSE(title(*logo)->isPlaying());
    EXPECT_EQ(pellimor::States::resumeLevel, 0) << "the title reports no chapter";
    EXPECT_EQ(pellimor::States::maxLevel, -1);
}

TEST(Logo, TheEndOfTheFadeStartsTheTitleWhichStopsAtItsLabel) {
    World w;
    auto logo = enterLogo(w);
    ASSERT_TRUE(logo);
    pellimor::TimelineMovie* movie = title(*logo);
    ASSERT_TRUE(movie);
    EXPECT_TRUE(movie->isPlaying());
    ASSERT_TRUE(w.runUntil([&] { return w.sensor("Logo")->enabled(); }, 120));
    EXPECT_FALSE(movie->isPlaying());
    EXPECT_EQ(movie->currentFrame(), 3);
    w.frames(60);
    EXPECT_EQ(movie->currentFrame(), 3) << "the title waits for the tap";
}

TEST(Logo, BeforeTheLabelATapOnTheTitleReachesOnlyTheBackground) {
    World w;
    auto logo = enterLogo(w);
    ASSERT_TRUE(logo);
    ASSERT_FALSE(w.sensor("Logo")->enabled());
    const platform::Point p = w.centreOf(*w.sensor("Logo"));
    w.tap(p.x, p.y);
    EXPECT_EQ(w.countLog("RELEASED BG"), 1u) << w.dump();
    EXPECT_EQ(w.countLog("RELEASED Logo"), 0u);
    EXPECT_DOUBLE_EQ(Global::sPlayingAtmoLoopVolume["Logo/Q7Intro"], 1);
    EXPECT_EQ(w.global().lastScenePosition, "");
}

TEST(Logo, ATapAfterTheLabelPlaysTheTitleOnAndLowersTheAmbience) {
    World w;
    auto logo = enterLogo(w);
    ASSERT_TRUE(logo);
    ASSERT_TRUE(w.runUntil([&] { return w.sensor("Logo")->enabled(); }, 120));
    pellimor::TimelineMovie* movie = title(*logo);

    w.tapSensor("Logo");
    EXPECT_EQ(w.countLog("RELEASED Logo"), 1u) << w.dump();
    EXPECT_TRUE(movie->isPlaying());
    EXPECT_TRUE(w.sensor("Logo")->enabled());
    EXPECT_DOUBLE_EQ(Global::sPlayingAtmoLoopVolume["Logo/Q7Intro"], 0.5);

    // A second tap while it plays only writes its line.
    const int frame = movie->currentFrame();
    w.tapSensor("Logo");
    EXPECT_EQ(w.countLog("RELEASED Logo"), 2u);
    EXPECT_TRUE(movie->isPlaying());
    EXPECT_GE(movie->currentFrame(), frame);
}

struct ResumeCase {
    int resumeLevel;
    const char* target;
    bool ambienceKept;
};

std::ostream& operator<<(std::ostream& out, const ResumeCase& c) {
    return out << "resume slot " << c.resumeLevel << " to " << c.target;
}

class LogoExit : public ::testing::TestWithParam<ResumeCase> {};

// The title's own label leads, after the tap, to the resume slot's level or to the intro.
TEST_P(LogoExit, LeadsToTheResumeSlotsLevelOrTheIntro) {
    const ResumeCase& c = GetParam();
    World w;
    auto logo = enterLogo(w);
    ASSERT_TRUE(logo);
    pellimor::States::resumeLevel = c.resumeLevel;
    ASSERT_TRUE(w.runUntil([&] { return w.sensor("Logo")->enabled(); }, 120));
    w.tapSensor("Logo");
    ASSERT_TRUE(w.runUntil([&] { return w.global().lastScenePosition == "Logo"; }, 120)) << w.dump();
    EXPECT_FALSE(title(*logo)->isPlaying()) << "the title stops at its exit label";
    EXPECT_DOUBLE_EQ(w.fadeTime(), 0.9);
    ASSERT_TRUE(w.runUntil([&] { return Global::currentLevel == c.target; }, 80)) << w.dump();
    EXPECT_TRUE(logo->isDisposed());
    EXPECT_EQ(World::loopPlaying("Logo/Q7Intro"), c.ambienceKept);
}

INSTANTIATE_TEST_SUITE_P(Slots, LogoExit,
                         ::testing::Values(ResumeCase{0, "Intro", true}, ResumeCase{12, "Intro", true},
                                           ResumeCase{-1, "Intro", true}, ResumeCase{99, "Intro", true},
                                           ResumeCase{6, "Budoar", false}));

} // namespace
