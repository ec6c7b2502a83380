// The ending on the demo archive: from the lighthouse's exit through the four cuts and the credits
// to the title, whose resume slot then leads to the intro; the cut markers, the chapter mark, the
// credits' star tweens and what leaving in the middle of them does.
#include "game/levels/LevelHarness.h"
#include "game/levels/RouteSupport.h"
#include "game/levels/Routes.h"

#include "States.h"
#include "display/Hvezdy.h"
#include "display/TimelineMovie.h"
#include "scenes/Konec.h"
#include "scenes/MajakNames.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using leveltest::Harness;
namespace route = leveltest::route;
using Fade = leveltest::Record::Fade;

// The last fade to black recorded.
const Fade* lastFadeToBlack(const Harness& h) {
    for (auto it = h.record.fades.rbegin(); it != h.record.fades.rend(); ++it)
        if (it->toBlack) return &*it;
    return nullptr;
}

// Frames until the end of the latest fade has shown its shot and the fade back in has ended.
bool runUntilFadedIn(Harness& h, const std::string& marker) {
    return h.runUntil([&] { return h.global().lastScenePosition == marker && !h.quadInRoot(); },
                      "the fade-in marked " + marker, 300);
}

int shot(const Harness& h) {
    auto konec = h.level<pellimor::Konec>();
    return konec && konec->sceneMovie() ? konec->sceneMovie()->currentFrame() : 0;
}

// The credits' shot, which reported "Titulky".
pellimor::TimelineMovie* creditsShot(const Harness& h) {
    auto konec = h.level<pellimor::Konec>();
    return konec && konec->sceneMovie() ? dynamic_cast<pellimor::TimelineMovie*>(konec->sceneMovie()->childAt(0))
                                        : nullptr;
}

// Enters the ending from the lighthouse and plays it up to the credits.
void playToTheCredits(Harness& h) {
    ASSERT_TRUE(h.enter("Konec", "Majak"));
    ASSERT_TRUE(h.runUntilLabel("Titulky", 2400)) << h.report();
}

// The state the lighthouse's second visit leaves as it flies the gnome and the sailor off, with the
// zoom its camera settled at: the ending sets no camera of its own and shows the picture at it.
void afterTheFlight() {
    route::setRouteState(route::kAfterTheFlight);
    pellimor::States::lastSceneZoom = pellimor::majak::kZoom;
}

TEST(PlaythroughKonec, FromTheLighthouseTheEndingPlaysByItselfToTheTitle) {
    Harness h;
    ASSERT_TRUE(h.enter("Konec", "Majak", afterTheFlight));
    EXPECT_DOUBLE_EQ(pellimor::cameraOf(*h.level<pellimor::Konec>()).scalePercent, pellimor::majak::kZoom);
    ASSERT_TRUE(route::konecToLogo(h));
    h.expectExitFade(3.8, "Logo", "Konec", false);
    route::expectExit(h, "Konec", "Konec2");
    EXPECT_TRUE(h.record.scenesLoaded.empty()) << "nothing loaded before the exit";
    ASSERT_TRUE(route::untilLoadOf(h, "Logo")) << h.report();
    EXPECT_EQ(route::currentRouteState(), route::kAfterTheEnding);
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Konec"});
    ASSERT_TRUE(h.runUntilLevel("Logo")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Konec");
}

TEST(PlaythroughKonec, TheCutsShowEachShotWithItsMarkersAndStars) {
    Harness h;
    ASSERT_TRUE(h.enter("Konec", "Majak"));
    EXPECT_EQ(h.record.soundNames(), std::vector<std::string>{"Konec/PellimorOutro2"});
    EXPECT_TRUE(h.record.loopsStarted().empty()) << "the ending starts no ambience";
    EXPECT_FALSE(pellimor::Scene::_layerBoky->visible()) << "the covers are hidden at entry";
    EXPECT_DOUBLE_EQ(pellimor::Hvezdy::speed, -7.5e-6);
    EXPECT_DOUBLE_EQ(pellimor::Hvezdy::rotSpeed, 0);
    EXPECT_EQ(shot(h), 1);

    struct Cut {
        const char* label;
        double fadeTime;
        const char* marker;
        int shotAfter;
        double rotSpeed, speed;
        bool covers;
    };
    const Cut cuts[] = {
        {"Let1", 1.2, "Odlet", 2, 0, -1.25e-4, false},
        {"Tma1", 1.2, "Let1", 2, 0.0001, 0, false},
        {"Usina", 2.4, "Let2", 3, 0.0001, 0, false},
        {"PristavaDoma", 1.2, "Prilet", 4, 0.0001, 0, true},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.label);
        ASSERT_TRUE(h.runUntilLabel(cut.label, 600)) << h.report();
        const Fade* fade = lastFadeToBlack(h);
        ASSERT_TRUE(fade);
        EXPECT_DOUBLE_EQ(fade->time, cut.fadeTime);
        EXPECT_EQ(fade->marker, cut.marker);
        EXPECT_TRUE(fade->scene.empty());
        EXPECT_FALSE(fade->stopAtmo);
        ASSERT_TRUE(runUntilFadedIn(h, std::string(cut.marker) + "B")) << h.report();
        EXPECT_DOUBLE_EQ(h.record.fades.back().time, 0.9);
        EXPECT_EQ(shot(h), cut.shotAfter);
        EXPECT_DOUBLE_EQ(pellimor::Hvezdy::rotSpeed, cut.rotSpeed);
        EXPECT_DOUBLE_EQ(pellimor::Hvezdy::speed, cut.speed);
        EXPECT_EQ(pellimor::Scene::_layerBoky->visible(), cut.covers);
    }
    // The flight movie of the second shot played at the "Tma1" cut: it reported "Usina".
    EXPECT_TRUE(h.record.hasLabel("Usina"));
}

TEST(PlaythroughKonec, TheChapterComesAsTheLandingFadeStartsBeforeTheLandingShows) {
    Harness h;
    ASSERT_TRUE(h.enter("Konec", "Majak"));
    ASSERT_TRUE(h.runUntilLabel("PristavaDoma", 2400)) << h.report();
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Konec"});
    EXPECT_EQ(shot(h), 3) << "the landing shot is not shown yet";
    const auto fade = std::find(h.record.events.begin(), h.record.events.end(),
                                "zatmeni(true, 1.2, \"\", \"Prilet\")");
    const auto mark = std::find(h.record.events.begin(), h.record.events.end(), "addAchievement(Konec)");
    ASSERT_NE(fade, h.record.events.end()) << h.report();
    ASSERT_NE(mark, h.record.events.end());
    EXPECT_LT(fade, mark);
    EXPECT_EQ(pellimor::States::resumeLevel, 12);
}

TEST(PlaythroughKonec, TheCreditsTurnTheSkyThenTheExitLeadsToTheTitleAndItsSlotToTheIntro) {
    Harness h;
    playToTheCredits(h);
    // The sky's turning rises to 0.001 over 20 s, then settles towards 0.0003 over 16 s.
    h.rt.stepFor(10 * 1000);
    EXPECT_GT(pellimor::Hvezdy::rotSpeed, 0.0001);
    EXPECT_LT(pellimor::Hvezdy::rotSpeed, 0.001);
    h.rt.stepFor(10.1 * 1000);
    EXPECT_NEAR(pellimor::Hvezdy::rotSpeed, 0.001, 1e-6);
    ASSERT_TRUE(h.runUntilLabel("Konec2", 600)) << "the end of the first tween plays the credits on";
    EXPECT_LT(pellimor::Hvezdy::rotSpeed, 0.001);

    const Fade* exit = lastFadeToBlack(h);
    ASSERT_TRUE(exit);
    EXPECT_DOUBLE_EQ(exit->time, 3.8);
    EXPECT_EQ(exit->scene, "Logo");
    EXPECT_EQ(exit->marker, "Konec");
    EXPECT_FALSE(exit->stopAtmo);
    ASSERT_TRUE(h.runUntilLevel("Logo")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Konec");

    // From the title, the ending's resume slot leads to the intro.
    ASSERT_TRUE(route::logoToIntro(h));
    ASSERT_TRUE(h.runUntilLevel("Intro", 1200)) << h.report();
}

TEST(PlaythroughKonec, NoTouchSkipsOrShortensTheEnding) {
    Harness h;
    ASSERT_TRUE(h.enter("Konec", "Majak"));
    for (int i = 0; i < 4; ++i) {
        h.tap("BG");
        h.rt.stepFor(0.2 * 1000);
    }
    EXPECT_EQ(shot(h), 1);
    EXPECT_FALSE(h.record.hasLabel("Let1")) << "the departure's label comes at 5 s of its own";
    EXPECT_TRUE(h.record.scenesLoaded.empty());
}

TEST(PlaythroughKonec, ASecondStartOfTheCreditsReplacesTheFirstTween) {
    Harness h;
    playToTheCredits(h);
    pellimor::TimelineMovie* reporter = creditsShot(h);
    ASSERT_TRUE(reporter);
    h.rt.stepFor(10 * 1000);
    h.sendLabel("Titulky", reporter);
    // The first tween would have ended 20 s after the first start and played the credits on to
    // "Konec2" 2 s later; only the second one's end does that, 20 s after the second start.
    h.rt.stepFor(18 * 1000);
    EXPECT_FALSE(h.record.hasLabel("Konec2")) << "the first tween was left running";
    ASSERT_TRUE(h.runUntilLabel("Konec2", 300)) << h.report();
}

TEST(PlaythroughKonec, LeavingDuringTheCreditsStopsTheirTweenWhereItWas) {
    Harness h;
    playToTheCredits(h);
    h.rt.stepFor(5 * 1000);
    const double turning = pellimor::Hvezdy::rotSpeed;
    ASSERT_GT(turning, 0.0001);
    h.global().unloadScene();
    h.rt.stepFor(25 * 1000);
    EXPECT_DOUBLE_EQ(pellimor::Hvezdy::rotSpeed, turning);
    EXPECT_FALSE(h.record.hasLabel("Konec2"));
}

} // namespace
