// The hub on the demo archive: each entry played to each exit by taps and the aphid drag, the drop
// table of the aphid with its hint arrow, the curiosities, the departure run's cuts and star field,
// a drag and labels that outlive the hub picture, and leaving the level in the middle of its tweens
// and drags.
#include "game/levels/LevelHarness.h"
#include "game/levels/PoklopRoute.h"
#include "game/levels/RouteScript.h"
#include "game/levels/RouteSteps.h"
#include "game/levels/Routes.h"

#include "States.h"
#include "core/FrameClock.h"
#include "display/Hvezdy.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "platform/animation/Juggler.h"
#include "scenes/Poklop.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using leveltest::DropRule;
using leveltest::Harness;
using pellimor::Global;
using pellimor::Hvezdy;
using pellimor::Poklop;
using pellimor::TimelineMovie;
namespace route = leveltest::route;

constexpr int kFrames30s = 1800;

const std::array<std::string, 14> kCuriosities{"C0", "C1", "C2", "C3",  "C4",  "C5",  "C6",
                                               "C7", "C8", "C9", "C10", "C11", "C12", "C13"};

class PlaythroughPoklop : public ::testing::Test {
protected:
    // Enters the hub with that marker; true once its fade-in has ended.
    bool enter(const std::string& marker) {
        if (!h.enter("Poklop", marker)) return false;
        hub = h.level<Poklop>();
        return hub != nullptr;
    }
    bool on(const std::string& sensor) {
        const auto s = h.sensor(sensor);
        return s && s->enabled();
    }
    // The fade that led out of the level to `scene`, or null.
    const leveltest::Record::Fade* exitFade(const std::string& scene) const {
        auto it = std::find_if(h.record.fades.begin(), h.record.fades.end(),
                               [&](const leveltest::Record::Fade& f) { return f.scene == scene; });
        return it == h.record.fades.end() ? nullptr : &*it;
    }
    int count(const std::vector<std::string>& list, const std::string& item) const {
        return static_cast<int>(std::count(list.begin(), list.end(), item));
    }
    int soundCount(const std::string& name) const { return count(h.record.soundNames(), name); }
    // Whether a log line ends with the label.
    bool logged(const std::string& label) const {
        return std::any_of(h.logLines.begin(), h.logLines.end(), [&](const std::string& line) {
            return line.size() >= label.size() && line.compare(line.size() - label.size(), label.size(), label) == 0;
        });
    }
    // Fresh entry: the creeper catches the gnome, the aphid frees him, he walks to the robot; the
    // freeing drag's check first, then `checks` on the later steps.
    void freeTheGnomeAndWalkToTheRobot(std::vector<route::Check> checks = {}) {
        checks.insert(checks.begin(), {"drag Msice to Slahoun",
                                       [&] { ASSERT_EQ(hub->animSkret->currentFrame(), 3) << h.report(); }});
        ASSERT_TRUE(route::play(h, route::poklopFreeTheGnome(), checks));
    }
    // Frames for that many seconds.
    void runFor(double seconds) { h.frames(static_cast<int>(seconds * 60)); }
    // The exit's fade to `to` (time, marker, ambience), the event `loopFade` of the ambience when
    // given, then the next level.
    void expectExit(const std::string& to, double time, const std::string& loopFade) {
        const leveltest::Record::Fade* fade = exitFade(to);
        ASSERT_TRUE(fade) << h.report();
        EXPECT_TRUE(fade->toBlack);
        EXPECT_DOUBLE_EQ(fade->time, time);
        EXPECT_EQ(fade->marker, "Poklop");
        EXPECT_TRUE(fade->stopAtmo);
        if (!loopFade.empty()) {
            EXPECT_TRUE(std::find(h.record.events.begin(), h.record.events.end(), loopFade) != h.record.events.end())
                << h.report();
        }
        ASSERT_TRUE(h.runUntilLevel(to));
        EXPECT_EQ(h.record.scenesLoaded, std::vector<std::string>{to});
        EXPECT_EQ(h.global().lastScenePosition, "Poklop");
    }

    Harness h;
    std::shared_ptr<Poklop> hub;
};

// ----------------------------------------------------------------------------- entries

TEST_F(PlaythroughPoklop, AFreshEntryMarksTheChapterStartsThePalmsAndDriftsTheCamera) {
    ASSERT_TRUE(enter("Intro"));
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Poklop"});
    EXPECT_EQ(pellimor::States::resumeLevel, 1);
    ASSERT_FALSE(h.record.loops.empty());
    EXPECT_EQ(h.record.loops[0].name, "Poklop/PoklopPalmy");
    EXPECT_DOUBLE_EQ(h.record.loops[0].volume, 1);
    EXPECT_DOUBLE_EQ(h.record.loops[0].fadeTime, 3);
    ASSERT_FALSE(h.record.fades.empty());
    EXPECT_FALSE(h.record.fades.back().toBlack);
    EXPECT_DOUBLE_EQ(h.record.fades.back().time, 3.6);
    EXPECT_FALSE(hub->bOdlet);
    EXPECT_TRUE(hub->hubShown());
    // The star layer below the scene, still.
    ASSERT_TRUE(hub->_layerHvezdy);
    EXPECT_EQ(h.root->getChildIndex(hub->_layerHvezdy.get()), 0);
    EXPECT_DOUBLE_EQ(hub->_layerHvezdy->centerX, 860);
    EXPECT_DOUBLE_EQ(hub->_layerHvezdy->centerY, 540);
    EXPECT_NEAR(hub->_layerHvezdy->rotation(), 0.5, 0.03) << "turning slowly from 0.5";
    EXPECT_DOUBLE_EQ(Hvezdy::speed, 0);
    EXPECT_DOUBLE_EQ(Hvezdy::rotSpeed, 0.0001);
    // The drift hands the camera to the user.
    EXPECT_TRUE(hub->zoomEnabled());
    EXPECT_TRUE(pellimor::Scene::_layerBoky->visible());
    // "BG" under the whole picture, the others as the hub starts.
    EXPECT_EQ(hub->_layerScene->getChildIndex(&h.sensor("BG")->displayObject()), 0);
    for (const std::string& name : kCuriosities) EXPECT_TRUE(on(name)) << name;
    EXPECT_TRUE(on("Msice"));
    for (const char* name : {"Kokpit", "Slahoun", "P0", "Robot", "MsiceDrop"}) EXPECT_FALSE(on(name)) << name;
    EXPECT_TRUE(hub->animKokpit && hub->animKokpit->visible());
}

TEST_F(PlaythroughPoklop, AFreshEntryLeavesDownTheHatchToSnekoun) {
    ASSERT_TRUE(enter("Intro"));
    freeTheGnomeAndWalkToTheRobot({{"label URobota", [&] {
                                        EXPECT_EQ(hub->animSkret2->currentFrame(), 2);
                                        EXPECT_EQ(hub->animSkret->currentFrame(), 1);
                                        EXPECT_TRUE(on("Robot"));
                                    }}});
    ASSERT_TRUE(route::play(
        h, route::poklopDownTheHatch(),
        {
            {"tap Robot", [&] { EXPECT_FALSE(on("Robot")); }},
            {"label Budicek",
             [&] { EXPECT_EQ(hub->animRobot->currentFrame(), 4) << "the figure by the robot stands at frame 2"; }},
            {"label Poklop0", [&] { EXPECT_EQ(hub->animPoklop->currentFrame(), 2); }},
            {"label OdchodSnekoun",
             [&] { EXPECT_EQ(hub->animRobot->currentFrame(), 1) << "asleep again after \"Usnul\""; }},
        }));
    // Every label is logged as it comes.
    for (const char* label : {"Slahoun", "Lapeny", "Pusteny", "RaketaDole", "Cink", "URobota", "Budicek", "Poklop1",
                              "Poklop0", "Usnul", "OdchodSnekoun"})
        EXPECT_TRUE(logged(label)) << label;
    expectExit("Snekoun", 1.3, "stopLoop(Poklop/PoklopPalmy, 1.8)");
    EXPECT_EQ(h.record.chapterMarks.front(), "Poklop");
    EXPECT_EQ(count(h.record.chapterMarks, "Poklop"), 1);
}

TEST_F(PlaythroughPoklop, AFreshEntryClimbsTheRocketsLadderToSopouch) {
    ASSERT_TRUE(enter("Intro"));
    freeTheGnomeAndWalkToTheRobot();
    EXPECT_EQ(hub->animRaketa->currentFrame(), 2) << "\"RaketaDole\" lowered the rocket" << h.report();
    ASSERT_TRUE(on("Kokpit"));
    h.tap("Kokpit");
    EXPECT_FALSE(on("Kokpit"));
    ASSERT_TRUE(h.runUntilLabel("OdchodZebrik"));
    // The chapter is marked again before the fade.
    ASSERT_GE(h.record.chapterMarks.size(), 2u);
    EXPECT_EQ(h.record.chapterMarks[1], "Poklop");
    const auto mark = std::find(h.record.events.begin(), h.record.events.end(), "addAchievement(Poklop)");
    const auto fade = std::find_if(h.record.events.begin(), h.record.events.end(), [](const std::string& e) {
        return e.rfind("zatmeni(true, 2.3, \"Sopouch\"", 0) == 0;
    });
    ASSERT_NE(fade, h.record.events.end()) << h.report();
    EXPECT_LT(std::find(mark + 1, h.record.events.end(), "addAchievement(Poklop)"), fade);
    expectExit("Sopouch", 2.3, "stopLoop(Poklop/PoklopPalmy, 2.8)");
    EXPECT_EQ(Global::levelNames[pellimor::States::resumeLevel], "Sopouch") << "Sopouch marks its own chapter";
}

TEST_F(PlaythroughPoklop, BackFromSnekounTheHubStandsAsLeftAndTheLadderLeadsOn) {
    ASSERT_TRUE(enter("Snekoun"));
    EXPECT_TRUE(h.record.chapterMarks.empty());
    ASSERT_FALSE(h.record.loops.empty());
    EXPECT_EQ(h.record.loops[0].name, "Poklop/PoklopPalmy");
    EXPECT_EQ(hub->animRaketa->currentFrame(), 3);
    EXPECT_EQ(hub->animSlahoun->currentFrame(), 2);
    EXPECT_EQ(hub->animMsice->currentFrame(), 3);
    auto ufo = std::dynamic_pointer_cast<TimelineMovie>(
        hub->_layerScene->getChildByName("Ufo")->sharedFromThis());
    ASSERT_TRUE(ufo);
    EXPECT_FALSE(ufo->isPlaying());
    // A cockpit placed by a timeline is hidden; the aphid's home spot is live although it lies placed.
    ASSERT_TRUE(hub->animKokpit);
    EXPECT_FALSE(hub->animKokpit->visible());
    EXPECT_TRUE(on("Msice"));
    EXPECT_FALSE(on("MsiceDrop"));
    EXPECT_DOUBLE_EQ(cameraOf(*hub).camAtY, 0.12);
    // The gnome climbs out of the hatch ("Vyliza" moves him on) and comes to the robot.
    EXPECT_EQ(hub->animSkret->currentFrame(), 5);
    ASSERT_TRUE(route::play(
        h, route::poklopUpTheLadder(),
        {
            {"the gnome out of the hatch",
             [&] {
                 EXPECT_EQ(hub->animSkret->currentFrame(), 6);
                 EXPECT_TRUE(h.record.hasLabel("Vyliza"));
             }},
            {"the gnome by the robot and the cockpit open",
             [&] {
                 EXPECT_TRUE(h.record.hasLabel("URobota"));
                 EXPECT_EQ(hub->animRaketa->currentFrame(), 4);
             }},
            {"label OdchodZebrik",
             [&] { EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Poklop"}); }},
        }));
    expectExit("Sopouch", 2.3, "stopLoop(Poklop/PoklopPalmy, 2.8)");
}

TEST_F(PlaythroughPoklop, FromBudoarTheDepartureRunFliesToPlanina) {
    ASSERT_TRUE(enter("Budoar"));
    EXPECT_TRUE(hub->bOdlet);
    EXPECT_TRUE(h.record.chapterMarks.empty());
    EXPECT_TRUE(h.record.loopsStarted().empty()) << "the outro instead of the ambience";
    EXPECT_EQ(soundCount("Poklop/PellimorOutro"), 1);
    EXPECT_EQ(hub->animRaketa->currentFrame(), 4);
    EXPECT_EQ(hub->animSlahoun->currentFrame(), 2);
    EXPECT_EQ(hub->animMsice->currentFrame(), 3);
    // The end of the entry fade sweeps the camera from the bottom up.
    EXPECT_TRUE(h.record.hasLabel("onZatmeni"));
    EXPECT_DOUBLE_EQ(cameraOf(*hub).camAtY, 1.99);
    EXPECT_TRUE(hub->zoomEnabled());

    ASSERT_TRUE(route::play(
        h, route::poklopDepartureRun(),
        {
            {"label Budicek",
             [&] { EXPECT_EQ(hub->animRobot->currentFrame(), 3) << "in the run the robot always wakes to frame 3"; }},
            {"label Usnul",
             [&] {
                 EXPECT_EQ(hub->animRobot->currentFrame(), 1);
                 EXPECT_EQ(hub->animRaketa->currentFrame(), 4) << "the rocket keeps its frame";
             }},
            // "Odlet": black over 1.4 s, then the space layer for good, zoom off, covers hidden.
            {"label Odlet",
             [&] {
                 ASSERT_FALSE(h.record.fades.empty());
                 EXPECT_DOUBLE_EQ(h.record.fades.back().time, 1.4);
                 EXPECT_EQ(h.record.fades.back().marker, "Odlet");
                 EXPECT_FALSE(h.record.fades.back().stopAtmo);
             }},
            {"the cut to space",
             [&] {
                 EXPECT_EQ(h.global().lastScenePosition, "Choros");
                 EXPECT_DOUBLE_EQ(h.record.fades.back().time, 0.4);
                 EXPECT_EQ(hub->_layerScene->name().empty() ? std::string("Vesmir") : hub->_layerScene->name(),
                           "Vesmir");
                 ASSERT_TRUE(hub->_layerSceneVesmir);
                 EXPECT_EQ(hub->_layerSceneVesmir->currentFrame(), 1);
                 EXPECT_FALSE(hub->animSkret || hub->animRaketa || hub->animMsice || hub->animSipkaMsice ||
                              hub->animKokpit);
                 // The hub's hot spots left the stage with its picture: no touch finds one.
                 for (const char* name : {"Msice", "BG", "C0", "Robot"})
                     EXPECT_TRUE(!h.sensor(name) || !h.sensor(name)->displayObject().stage()) << name;
                 EXPECT_FALSE(h.global().hitTestSensor(platform::Point{640, 360}));
                 EXPECT_FALSE(hub->zoomEnabled());
                 EXPECT_DOUBLE_EQ(cameraOf(*hub).scalePercent, 0);
                 EXPECT_FALSE(pellimor::Scene::_layerBoky->visible());
             }},
            {"label HvezdyLet",
             [&] {
                 ASSERT_TRUE(hub->_layerHvezdy);
                 EXPECT_DOUBLE_EQ(hub->_layerHvezdy->centerX, 1200);
                 EXPECT_DOUBLE_EQ(hub->_layerHvezdy->scaleX(), 1);
                 EXPECT_DOUBLE_EQ(hub->_layerHvezdy->rotation(), pellimor::LevelScene::kHalfPi);
                 EXPECT_DOUBLE_EQ(Hvezdy::speed, -1.25e-4);
             }},
            {"label ZChorose", [&] { EXPECT_DOUBLE_EQ(h.record.fades.back().time, 2.5); }},
            {"the flight shot",
             [&] {
                 EXPECT_EQ(hub->_layerSceneVesmir->currentFrame(), 2);
                 EXPECT_DOUBLE_EQ(h.record.fades.back().time, 2.4);
                 EXPECT_DOUBLE_EQ(cameraOf(*hub)._focusZoom, std::min(0.2, cameraOf(*hub).zoomFactor))
                     << "the camera set on the centre";
                 EXPECT_DOUBLE_EQ(cameraOf(*hub).positionX, 0);
                 EXPECT_DOUBLE_EQ(hub->_layerHvezdy->centerY, 740);
                 EXPECT_DOUBLE_EQ(Hvezdy::rotSpeed, 0);
                 EXPECT_DOUBLE_EQ(Hvezdy::speed, -1.25e-4);
                 EXPECT_FALSE(hub->zoomEnabled());
             }},
            {"label Zastaveni",
             [&] {
                 h.frames(60);
                 EXPECT_GT(Hvezdy::speed, -1.25e-4) << "the stars slow down";
                 EXPECT_LT(Hvezdy::speed, 0);
             }},
            {"label Pad", [&] { EXPECT_DOUBLE_EQ(h.record.fades.back().time, 1.2); }},
            {"the approach",
             [&] {
                 EXPECT_EQ(hub->_layerSceneVesmir->currentFrame(), 3);
                 EXPECT_DOUBLE_EQ(h.record.fades.back().time, 0.8);
                 EXPECT_FALSE(hub->zoomEnabled());
             }},
        }));
    expectExit("Planina", 2.3, "");
    EXPECT_TRUE(h.record.chapterMarks.size() == 1 && h.record.chapterMarks[0] == "Planina")
        << "the run marks no chapter of the hub";
}

// ----------------------------------------------------------------------------- the whole game's route

// The states the hub's visits of the route find, as the visits before them leave them.
// Left by the title and the intro.
void afterTheIntro() {
    route::setRouteState(route::kAfterTheIntro);
}
// Left by the fresh hub and Snekoun.
void afterSnekoun() {
    route::setRouteState(route::kAfterSnekoun);
}
// Left by everything up to the boudoir: the hub's ladder, Sopouch, the fridge room, the sewer, the
// engine room with its pear room, and Budoar.
void afterBudoar() {
    route::setRouteState(route::kAfterBudoar);
}

// One visit of the hub on the whole game's route, and the slot to resume once the next level has
// marked its chapter.
struct RouteVisit {
    route::Visit visit;
    int resumeInNext;
};

const RouteVisit kRouteVisits[] = {
    {{"Intro", afterTheIntro, route::poklopToSnekoun, "OdchodSnekoun", "Snekoun", "Poklop", route::kAfterTheFreshHub,
      {"Poklop"}},
     2},
    // The ladder marks the hub's chapter again.
    {{"Snekoun", afterSnekoun, route::poklopToSopouch, "OdchodZebrik", "Sopouch", "Poklop", route::kAfterTheLadder,
      {"Poklop"}},
     3},
    // The departure run marks none.
    {{"Budoar", afterBudoar, route::poklopToPlanina, "Planina", "Planina", "Poklop", route::kAfterBudoar, {}}, 7},
};

class PoklopRoute : public PlaythroughPoklop, public ::testing::WithParamInterface<RouteVisit> {};

TEST_P(PoklopRoute, PlaysFromTheStateTheEarlierVisitsLeaveToItsExit) {
    route::playVisit(h, "Poklop", GetParam().visit);
    if (HasFatalFailure()) return;
    EXPECT_EQ(pellimor::States::resumeLevel, GetParam().resumeInNext);
}

INSTANTIATE_TEST_SUITE_P(PlaythroughPoklop, PoklopRoute, ::testing::ValuesIn(kRouteVisits));

// ----------------------------------------------------------------------------- the aphid

// One drop of the aphid, as a row: the state before, where it is picked up and dropped, and the
// state after.
struct Drop {
    const char* what;
    bool caught;      // the creeper has caught the gnome before the drag
    bool placedFirst; // the aphid was dropped at the creeper before the drag
    const char* from; // "Msice" or "MsiceDrop"
    const char* to;   // the hot spot at the drop point
    int aphidFrame;
    bool msiceOn, dropOn;
    bool hintWanted; // bSipkaMsice after the drop
    int gnomeFrame;  // 3 once freed
    double arrowAlphaEnd; // the aphid arrow's alpha 2 s later (-1: not looked at)
};

const Drop kDrops[] = {
    {"before the catch onto the drop area: placed", false, false, "Msice", "MsiceDrop", 3, false, true, false, 1, 1},
    {"before the catch onto the creeper: placed", false, false, "Msice", "Slahoun", 3, false, true, false, 1, 1},
    {"before the catch onto empty ground: home", false, false, "Msice", "BG", 1, true, false, true, 1, 1},
    {"a placed aphid onto empty ground: home", false, true, "MsiceDrop", "BG", 1, true, false, false, 1, -1},
    {"caught, onto the creeper: freed", true, false, "Msice", "Slahoun", 3, false, false, false, 3, -1},
    {"caught, onto the drop area: freed", true, false, "Msice", "MsiceDrop", 3, false, false, false, 3, -1},
    {"caught, onto a curiosity: hint retired, home", true, false, "Msice", "C8", 1, true, false, false, 1, 0},
    {"caught, onto empty ground: the arrow comes back", true, false, "Msice", "BG", 1, true, false, true, 1, 1},
};

class PoklopDrops : public PlaythroughPoklop, public ::testing::WithParamInterface<Drop> {};

TEST_P(PoklopDrops, TheAphidLandsByTheDropTable) {
    const Drop& d = GetParam();
    ASSERT_TRUE(enter("Intro"));
    if (d.placedFirst) h.drag("Msice", "MsiceDrop", DropRule::RaisedByPicture);
    if (d.caught) {
        ASSERT_TRUE(h.runUntilLabel("Lapeny"));
    } else {
        ASSERT_FALSE(hub->bSkretLapeny) << "the drag must come before the catch";
    }
    h.drag(d.from, d.to, DropRule::RaisedByPicture);
    EXPECT_FALSE(hub->dragHolder());
    EXPECT_EQ(hub->animMsice->currentFrame(), d.aphidFrame);
    EXPECT_EQ(on("Msice"), d.msiceOn);
    EXPECT_EQ(on("MsiceDrop"), d.dropOn);
    EXPECT_EQ(hub->bSipkaMsice, d.hintWanted);
    EXPECT_EQ(hub->animSkret->currentFrame(), d.gnomeFrame);
    EXPECT_TRUE(hub->zoomEnabled()) << "the end of the drag gives the zoom back";
    if (d.gnomeFrame == 3) {
        EXPECT_FALSE(on("Slahoun"));
        ASSERT_FALSE(h.record.sounds.empty());
        EXPECT_EQ(h.record.sounds.back().name, "Poklop/Msicazere");
        EXPECT_DOUBLE_EQ(h.record.sounds.back().volume, 0.4);
    }
    if (d.aphidFrame == 1) {
        EXPECT_EQ(h.record.voices.size(), 1u) << "the refusal under the voice limiter";
    }
    if (d.arrowAlphaEnd >= 0) {
        runFor(2.1);
        EXPECT_DOUBLE_EQ(hub->animSipkaMsice->alpha(), d.arrowAlphaEnd) << d.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Drops, PoklopDrops, ::testing::ValuesIn(kDrops));

TEST_F(PlaythroughPoklop, AnAphidPlacedBeforeTheCatchFreesTheGnomeAtTheCatch) {
    ASSERT_TRUE(enter("Intro"));
    h.drag("Msice", "MsiceDrop", DropRule::RaisedByPicture);
    ASSERT_EQ(hub->animMsice->currentFrame(), 3);
    ASSERT_TRUE(h.runUntilLabel("Lapeny"));
    EXPECT_TRUE(hub->bSkretLapeny);
    EXPECT_EQ(hub->animSkret->currentFrame(), 3);
    EXPECT_FALSE(on("Slahoun"));
    EXPECT_FALSE(on("MsiceDrop"));
    EXPECT_EQ(soundCount("Poklop/Msicazere"), 1);
    EXPECT_FALSE(hub->animSipkaMsice->isPlaying()) << "no hint for a gnome freed at once";
    ASSERT_TRUE(h.runUntilLabel("Pusteny"));
    EXPECT_TRUE(on("P0"));
    EXPECT_TRUE(on("Robot"));
}

TEST_F(PlaythroughPoklop, TheAphidArrowFadesOutWhileTheCaughtGnomesAphidIsCarried) {
    ASSERT_TRUE(enter("Intro"));
    // Before the catch a drag leaves the arrow alone.
    h.press("Msice");
    runFor(1);
    EXPECT_DOUBLE_EQ(hub->animSipkaMsice->alpha(), 1);
    h.release();
    ASSERT_TRUE(h.runUntilLabel("Lapeny"));
    EXPECT_TRUE(hub->animSipkaMsice->isPlaying());
    h.press("Msice");
    runFor(1);
    EXPECT_GT(hub->animSipkaMsice->alpha(), 0.3);
    EXPECT_LT(hub->animSipkaMsice->alpha(), 0.7);
    runFor(1.1);
    EXPECT_DOUBLE_EQ(hub->animSipkaMsice->alpha(), 0);
    h.release();
    // Dropped on the spot it came from: no real attempt, the arrow comes back.
    runFor(2.1);
    EXPECT_DOUBLE_EQ(hub->animSipkaMsice->alpha(), 1);
    EXPECT_TRUE(hub->bSipkaMsice);
}

TEST_F(PlaythroughPoklop, ARetiredHintHidesTheArrowAtItsNextTurn) {
    ASSERT_TRUE(enter("Intro"));
    ASSERT_TRUE(h.runUntilLabel("Lapeny"));
    h.drag("Msice", "C8", DropRule::RaisedByPicture);
    ASSERT_FALSE(hub->bSipkaMsice);
    ASSERT_TRUE(h.runUntilLabel("TestSipkaMsice"));
    EXPECT_FALSE(hub->animSipkaMsice->visible());
    // With the arrow hidden a later drag on empty ground leaves its alpha alone.
    h.drag("Msice", "BG", DropRule::RaisedByPicture);
    EXPECT_FALSE(hub->animSipkaMsice->visible());
}

TEST_F(PlaythroughPoklop, ARefusedDropSoonAfterAnotherVoiceLineStaysSilent) {
    ASSERT_TRUE(enter("Intro"));
    h.global().rekniNe();
    const std::size_t voices = h.record.voices.size();
    h.drag("Msice", "BG", DropRule::RaisedByPicture, 0.3);
    EXPECT_EQ(h.record.voices.size(), voices);
    EXPECT_EQ(soundCount("Poklop/Msicazere"), 0);
    runFor(0.6);
    h.drag("Msice", "BG", DropRule::RaisedByPicture, 0.3);
    EXPECT_EQ(soundCount("Poklop/Msicazere"), 1);
}

// ----------------------------------------------------------------------------- taps

TEST_F(PlaythroughPoklop, EachCuriosityPlaysOnceAVisitAndAllAreLiveAfterAReturn) {
    ASSERT_TRUE(enter("Intro"));
    for (const std::string& name : kCuriosities) {
        SCOPED_TRACE(name);
        auto movie = std::dynamic_pointer_cast<TimelineMovie>(
            hub->_layerScene->getChildByName(name)->sharedFromThis());
        ASSERT_TRUE(movie);
        EXPECT_FALSE(movie->isPlaying());
        h.tap(name);
        EXPECT_TRUE(movie->isPlaying());
        EXPECT_FALSE(on(name));
    }
    h.global().loadScene("Poklop");
    h.global().lastScenePosition = "Snekoun";
    ASSERT_TRUE(h.runUntilLevel("Poklop"));
    for (const std::string& name : kCuriosities) EXPECT_TRUE(on(name)) << name;
}

TEST_F(PlaythroughPoklop, TheRobotSaysNoUntilTheGnomeStandsByIt) {
    ASSERT_TRUE(enter("Intro"));
    ASSERT_TRUE(h.runUntilLabel("Lapeny"));
    h.drag("Msice", "Slahoun", DropRule::RaisedByPicture);
    ASSERT_TRUE(h.runUntilLabel("Pusteny"));
    ASSERT_TRUE(on("Robot"));
    const std::size_t voices = h.record.voices.size();
    runFor(0.6);
    h.tap("Robot");
    EXPECT_EQ(h.record.voices.size(), voices + 1);
    EXPECT_TRUE(on("Robot"));
    EXPECT_FALSE(hub->animSkret2->isPlaying());
}

TEST_F(PlaythroughPoklop, TappingTheCreeperSpeedsTheStruggleAndTheNextTurnStartsItOver) {
    ASSERT_TRUE(enter("Intro"));
    ASSERT_TRUE(h.runUntilLabel("Lapeny"));
    auto* body = dynamic_cast<TimelineMovie*>(hub->animSkret->childAt(0));
    ASSERT_TRUE(body);
    auto* struggle = dynamic_cast<TimelineMovie*>(body->childAt(0));
    ASSERT_TRUE(struggle);
    // Each turn of the struggle asks at its frame 3 whether to start over.
    ASSERT_TRUE(h.runUntilLabel("TestPomoc"));
    EXPECT_EQ(struggle->currentFrame(), 4) << "no tap: the struggle goes on";
    h.fixRandom({0.5});
    h.tap("Slahoun");
    EXPECT_TRUE(hub->bPomoc);
    EXPECT_GT(struggle->speedUpExtra(), 0);
    EXPECT_TRUE(on("Slahoun"));
    ASSERT_TRUE(h.runUntilLabel("TestPomoc"));
    // Back at frame 1 (sped up, it may have built frame 2 in the same tick) instead of on to 4.
    EXPECT_LE(struggle->currentFrame(), 2) << "the tap's turn starts over";
    EXPECT_FALSE(hub->bPomoc);
    ASSERT_TRUE(h.runUntilLabel("TestPomoc"));
    EXPECT_EQ(struggle->currentFrame(), 4);
}

TEST_F(PlaythroughPoklop, TheCockpitWaitsForTheGnomeAtItsFirstFrame) {
    ASSERT_TRUE(enter("Intro"));
    ASSERT_TRUE(h.runUntilLabel("Lapeny"));
    h.drag("Msice", "Slahoun", DropRule::RaisedByPicture);
    ASSERT_TRUE(h.runUntilLabel("Pusteny"));
    h.tap("P0");
    ASSERT_EQ(hub->animSkret->currentFrame(), 4);
    EXPECT_FALSE(on("P0"));
    EXPECT_FALSE(hub->animSipka->isPlaying());
    ASSERT_TRUE(h.runUntilLabel("RaketaDole"));
    ASSERT_TRUE(on("Kokpit"));
    h.tap("Kokpit");
    EXPECT_TRUE(on("Kokpit")) << "the gnome is still walking (frame 4)";
    EXPECT_FALSE(hub->animKokpit->isPlaying());
}

// ----------------------------------------------------------------------------- the swap to space

TEST_F(PlaythroughPoklop, ADragHeldThroughTheCutToSpaceEndsThereAndTheHubsLabelsDoNothing) {
    ASSERT_TRUE(enter("Budoar"));
    // In the run a curiosity still plays as in the hub.
    h.tap("C3");
    EXPECT_FALSE(on("C3"));
    h.press("Msice");
    ASSERT_TRUE(hub->dragHolder());
    ASSERT_TRUE(h.runUntilLabel("Odlet", 600));
    ASSERT_TRUE(h.runUntil([&] { return !hub->hubShown(); }, "the cut to space"));
    EXPECT_FALSE(hub->dragHolder()) << "the drag ended with the hub";
    EXPECT_FALSE(hub->zoomEnabled());
    const std::size_t sounds = h.record.sounds.size();
    h.release();
    EXPECT_EQ(h.record.sounds.size(), sounds);
    EXPECT_FALSE(hub->dragHolder());
    // Labels of the hub that arrive after it has gone find nothing to move and change nothing.
    const std::vector<const char*> spots{"Slahoun", "Robot", "Kokpit", "P0", "MsiceDrop", "Msice"};
    std::vector<bool> before;
    for (const char* name : spots) before.push_back(on(name));
    for (const char* label : {"Lapeny", "Pusteny", "URobota", "RaketaDole", "Cink", "Budicek", "Usnul", "Poklop0",
                              "Poklop1", "Poklop2", "Vyliza", "Slahoun", "VytahPryc", "DoKokpitu", "URakety",
                              "TestPomoc", "TestSipka", "TestSipkaMsice", "OdchodSnekoun", "OdchodZebrik"})
        h.sendLabel(label, hub->_layerSceneVesmir.get());
    EXPECT_FALSE(hub->bSkretLapeny);
    for (std::size_t i = 0; i < spots.size(); ++i) EXPECT_EQ(on(spots[i]), before[i]) << spots[i];
    EXPECT_EQ(h.record.chapterMarks.size(), 0u);
    EXPECT_FALSE(exitFade("Snekoun") || exitFade("Sopouch"));
    EXPECT_TRUE(hub->_layerSceneVesmir->currentFrame() == 1);
    // The run goes on to its exit.
    ASSERT_TRUE(h.runUntilLabel("Planina", kFrames30s));
    ASSERT_TRUE(h.runUntilLevel("Planina"));
}

// ----------------------------------------------------------------------------- leaving mid-way

TEST_F(PlaythroughPoklop, LeavingDuringTheStarsStopLeavesPlaninasStarsAlone) {
    ASSERT_TRUE(enter("Budoar"));
    ASSERT_TRUE(h.runUntilLabel("Zastaveni", kFrames30s));
    ASSERT_TRUE(h.runUntilLabel("Planina", kFrames30s));
    ASSERT_TRUE(h.runUntilLevel("Planina"));
    const double planinaSpeed = Hvezdy::speed;
    EXPECT_DOUBLE_EQ(planinaSpeed, -7.5e-6);
    EXPECT_FALSE(pellimor::frameClock().containsTweens(Hvezdy::values()));
    h.frames(120);
    EXPECT_DOUBLE_EQ(Hvezdy::speed, planinaSpeed);
}

TEST_F(PlaythroughPoklop, LeavingWhileTheAphidIsCarriedOrTheArrowFades) {
    ASSERT_TRUE(enter("Intro"));
    ASSERT_TRUE(h.runUntilLabel("Lapeny"));
    h.press("Msice");
    runFor(0.2);
    ASSERT_TRUE(hub->dragHolder());
    h.global().loadScene("Snekoun");
    ASSERT_TRUE(h.runUntilLevel("Snekoun"));
    h.release();
    h.frames(150);
    EXPECT_FALSE(h.level<Poklop>());
}

TEST_F(PlaythroughPoklop, LeavingAfterTheCutToSpaceDisposesOnlyTheSpaceLayer) {
    ASSERT_TRUE(enter("Budoar"));
    ASSERT_TRUE(h.runUntilLabel("HvezdyLet", kFrames30s));
    h.global().loadScene("Planina");
    ASSERT_TRUE(h.runUntilLevel("Planina"));
    h.frames(60);
    EXPECT_FALSE(h.level<Poklop>());
}

} // namespace
