// The boiler room on the demo archive: from the hub's rocket through the plug, the pump, the seeds,
// the brew and the snail to the hammer and back to the hub; the side scroll with its drags, slides
// and sound groups; the pump's presses; the puzzle's decision labels; and leaving while the slide,
// the cover's fade, the spill line's timer and a drag are under way.
#include "game/levels/LevelHarness.h"
#include "game/levels/RouteScript.h"
#include "game/levels/RouteSteps.h"
#include "game/levels/Routes.h"
#include "game/levels/SnekounRoute.h"

#include "States.h"
#include "core/Assets.h"
#include "core/FrameClock.h"
#include "display/Hvezdy.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "platform/animation/Juggler.h"
#include "platform/display/TouchProcessor.h"
#include "scenes/Snekoun.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using leveltest::Harness;
using pellimor::Snekoun;
using pellimor::TimelineMovie;
namespace route = leveltest::route;

// Returns null when the level is not reached, so each caller asserts the pointer before using it.
// The shared pointer also keeps the level object readable after the scene is unloaded.
std::shared_ptr<Snekoun> enterSnekoun(Harness& h, const std::string& marker = "Poklop") {
    if (!h.enter("Snekoun", marker)) return nullptr;
    return h.level<Snekoun>();
}

// Where the picture really stands. sideScroll is only the target it moves towards, so the two
// differ while a scroll is under way.
double pivot(const Snekoun& level) {
    return level._layerScene->pivotX();
}

// The view held still at a pivot x, as if it had scrolled there and settled.
void holdViewAt(Snekoun& level, double p) {
    // A slide still running would go on moving the scroll in later frames, so it goes first.
    // Target, speed and pivot must then agree: with the target left at 850 and the pivot at 50,
    // the next layout step would already move the picture by 0.052 x 800 = 41.6.
    if (Snekoun::sSlideTween) pellimor::frameClock().remove(Snekoun::sSlideTween.get());
    level.sideScroll = p;
    level.sideScrollV = 0;
    level._layerScene->setPivotX(p);
}

// The hot spots the cover hides, switched together by the labels Kryt0 and Kryt1. The fallen
// plug's own spot, Spunt, is not among them: it comes on when the third plug has dropped.
const std::vector<std::string> kInner{"Kladka1", "Kladka2", "Horak", "Kotel", "Spunt1", "Spunt2", "Spunt3"};

TEST(PlaythroughSnekoun, FromThePlugToTheBrewTheSnailSleepsAndTheHammerLeadsBackToTheHub) {
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Snekoun"});
    EXPECT_EQ(h.record.loopsStarted(), std::vector<std::string>{"Snekoun/PoklopSnekounTimpani"});
    EXPECT_FALSE(level->objKladivo->visible());

    const auto innerOn = [&](bool on) {
        for (const std::string& name : kInner) EXPECT_EQ(h.sensor(name)->enabled(), on) << name;
    };
    // Entries stand in the order of play. Names such as "label Kryt0" and "tap Pumpa" occur twice,
    // so a name alone does not tell which moment is meant.
    ASSERT_TRUE(route::play(
        h, route::snekounSteps(),
        {
            // Into the boiler room: the cover opens and the inner hot spots come on.
            {"tap P0",
             [&] {
                 EXPECT_FALSE(h.sensor("P0")->enabled());
                 EXPECT_TRUE(route::snekounSliding()) << "the view slides to the boiler";
             }},
            {"label Kryt0", [&] { innerOn(true); }},
            // The third plug falls; the gnome takes it to the hole while the big creature's trunk is out.
            {"tap Spunt3", [&] { EXPECT_FALSE(h.sensor("Spunt3")->enabled()); }},
            {"label Spunt3",
             [&] {
                 EXPECT_TRUE(h.sensor("Spunt")->enabled());
                 // The frame is read at the label and compared ten frames later; a fall that kept
                 // playing or looped would show a different one.
                 const int fallen = level->animSpunt3->currentFrame();
                 h.frames(10);
                 EXPECT_EQ(level->animSpunt3->currentFrame(), fallen) << "the plug's fall stops on the ground";
             }},
            {"label BereSpunt",
             [&] {
                 EXPECT_TRUE(level->bVzalSpunt);
                 EXPECT_FALSE(level->animSpunt3->visible());
             }},
            {"label Kryt1", [&] { innerOn(false); }},
            {"the scroll settled", [&] { EXPECT_NEAR(pivot(*level), 50, 0.5); }},
            {"label SpuntDira",
             [&] {
                 // The cast gives null both for a missing child and for one of another type, so
                 // the assertion below covers either before the frame is read.
                 auto* hole = dynamic_cast<TimelineMovie*>(level->_layerScene->getChildByName("SpuntDira"));
                 ASSERT_TRUE(hole);
                 EXPECT_EQ(hole->currentFrame(), 2) << "the plug sits in the hole";
             }},
            {"label Ucpany", [&] { EXPECT_TRUE(level->bzaspuntoval); }},
            // The cover opened again: every plug answers again, the fallen one too.
            {"label Kryt0", [&] { innerOn(true); }},
            // Two strokes of the pump send the water into the boiler now.
            {"scroll to the pump", [&] { EXPECT_DOUBLE_EQ(level->sideScroll, 50); }},
            {"tap Pumpa", [&] { EXPECT_TRUE(level->zoomEnabled()); }},
            {"tap Pumpa", [&] { EXPECT_TRUE(level->zoomEnabled()); }},
            {"the stroke ended", [&] { EXPECT_EQ(level->animVytok->currentFrame(), 3); }},
            {"label VodaVKotli", [&] { EXPECT_TRUE(level->bVoda); }},
            {"label Vytok", [&] { EXPECT_EQ(level->animVytok->currentFrame(), 1); }},
            // The poppy head jumps while a chimney flap is open: its seeds fall into the boiler.
            {"scroll to the snail", [&] { EXPECT_DOUBLE_EQ(level->sideScroll, 850); }},
            {"tap Op1", [&] { EXPECT_FALSE(h.sensor("Op1")->enabled()); }},
            {"label Op2", [&] { EXPECT_EQ(level->animMakovice->currentFrame(), 2); }},
            {"tap Op2", [&] { EXPECT_TRUE(level->bSkok); }},
            {"label Komin1", [&] { EXPECT_TRUE(level->bKomin); }},
            {"label Mak1", [&] { EXPECT_EQ(level->animMak1->currentFrame(), 2); }},
            {"label VKotli",
             [&] {
                 EXPECT_TRUE(level->bMak);
                 EXPECT_EQ(level->animMak1->currentFrame(), 1);
             }},
            {"label Op1", [&] { EXPECT_TRUE(h.sensor("Op1")->enabled()); }},
            // The burner cooks the brew; the first bubbling makes the gnome giggle.
            {"label Zahorel", [&] { EXPECT_TRUE(level->bUvareno); }},
            {"label Bublal", [&] { EXPECT_TRUE(h.record.hasSound("Snekoun/SkretHihi3")); }},
            // The tap draws the brew into the bucket; the snail drinks it and falls asleep.
            {"tap Kohoutek",
             [&] {
                 EXPECT_EQ(level->animKohoutek->currentFrame(), 3);
                 // Drawing the brew empties the boiler, so water, seeds and the cooked mark go
                 // together. The brew then lives on only in the bucket, as kybl 2 from the Opiat
                 // label.
                 EXPECT_FALSE(level->bVoda || level->bMak || level->bUvareno);
             }},
            {"label Opiat", [&] { EXPECT_EQ(level->kybl, 2); }},
            {"label Vytek", [&] { EXPECT_EQ(level->animKohoutek->currentFrame(), 1); }},
            {"label TestKad",
             [&] {
                 EXPECT_EQ(level->animSnek->currentFrame(), 3);
                 EXPECT_EQ(level->kybl, 0);
                 EXPECT_FALSE(h.sensor("Snek")->enabled());
             }},
            {"label Spi",
             [&] {
                 EXPECT_EQ(level->animSnek->currentFrame(), 4);
                 EXPECT_TRUE(level->objKladivo->visible());
                 ASSERT_TRUE(h.sensor("Kladivo")->enabled());
             }},
            // The hammer, and out.
            {"tap Kladivo", [&] { EXPECT_FALSE(h.sensor("Kladivo")->enabled()); }},
            {"label BereKladivo", [&] { EXPECT_FALSE(level->objKladivo->visible()); }},
        }));
    h.expectExitFade(1.4, "Poklop", "Snekoun", true);
    // Checked again at the exit: the mark from the entry is still the only one, so nothing done in
    // the room adds a second.
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Snekoun"});
    ASSERT_TRUE(h.runUntilLevel("Poklop")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Snekoun");
}


// Left by the title, the intro and the fresh hub.
void afterTheFreshHub() {
    // A plain function without arguments, so it can be handed to the visit as the step that
    // prepares the game's state before the level is entered.
    route::setRouteState(route::kAfterTheFreshHub);
}

TEST(PlaythroughSnekoun, TheRouteFromTheFreshHubPlaysToTheExitBackToTheHub) {
    Harness h;
    // The visit is described by where it comes from, how the state is prepared, which steps are
    // played, where it must lead, what it must leave and which chapters it marks.
    route::playVisit(h, "Snekoun",
                     {"Poklop", afterTheFreshHub, route::snekounToPoklop, "Odchod", "Poklop", "Snekoun",
                      route::kAfterSnekoun, {"Snekoun"}});
    // A fatal assertion inside playVisit returns only from that function. Without this check the
    // lines below would go on and report follow-up errors.
    if (HasFatalFailure()) return;
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Snekoun"}) << "back from Snekoun the hub marks none";
    EXPECT_EQ(pellimor::States::resumeLevel, 2);
}

// The empty marker must give the same start as the one from the hub. Each pass has a harness of
// its own, so marks, loops and fades of the first entry cannot count for the second.
TEST(PlaythroughSnekoun, EveryEntryStartsAtTheRightEndWithTheChapterAndTheNineHotSpots) {
    for (const std::string marker : {"Poklop", ""}) {
        SCOPED_TRACE("marker \"" + marker + "\"");
        Harness h;
        auto level = enterSnekoun(h, marker);
        ASSERT_TRUE(level);
        EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Snekoun"});
        EXPECT_EQ(h.record.loopsStarted(), std::vector<std::string>{"Snekoun/PoklopSnekounTimpani"});
        // front() on an empty vector is undefined, so an entry without any fade has to stop here.
        ASSERT_FALSE(h.record.fades.empty());
        EXPECT_FALSE(h.record.fades.front().toBlack);
        EXPECT_DOUBLE_EQ(h.record.fades.front().time, 1.5) << "the base's fade-in stays";
        EXPECT_DOUBLE_EQ(level->sideScroll, 850);
        // Target and pivot are both at 850 from the start, so the picture does not scroll in on
        // entering.
        EXPECT_NEAR(pivot(*level), 850, 1e-9);
        for (const char* name : {"BG", "P0", "Kohoutek", "Snek", "Kad", "NosalMaly", "NosalVelky", "Dira", "Pumpa",
                                 "Op1"})
            EXPECT_TRUE(h.sensor(name)->enabled()) << name;
        for (const char* name : {"Spunt", "Spunt1", "Spunt2", "Spunt3", "Kladka1", "Kladka2", "Horak", "Kotel",
                                 "Zarovka", "Op2", "Kladivo"})
            EXPECT_FALSE(h.sensor(name)->enabled()) << name;
        EXPECT_EQ(h.sensor("P0")->cursor(), "walk");
        EXPECT_EQ(h.sensor("Kladivo")->cursor(), "button");
        EXPECT_NEAR(h.sensor("Pumpa")->displayObject().rotation(), 0.261799387799149, 1e-12);
        // Index 0 puts the background's hot spot under everything else in the layer, so the others
        // lie above it.
        EXPECT_EQ(level->_layerScene->getChildIndex(&h.sensor("BG")->displayObject()), 0);
        EXPECT_FALSE(level->objKladivo->visible());
        // The foreground: above the scene layer, not touchable, scrolled with it, a little larger.
        const auto* front = level->_layerPopredi.get();
        ASSERT_TRUE(front);
        EXPECT_EQ(level->getChildIndex(front), level->getChildIndex(level->_layerScene.get()) + 1);
        EXPECT_FALSE(front->touchable());
        EXPECT_DOUBLE_EQ(front->pivotY(), 625);
        EXPECT_DOUBLE_EQ(front->pivotX(), pivot(*level));
        // This is 1.05 times the scene layer's scale, whatever the camera does: at a scalePercent
        // of 0.1 the scene is at 1.1 and the foreground at 1.155.
        EXPECT_NEAR(front->scaleX(), 1.05 + 1.05 * cameraOf(*level).scalePercent, 1e-12);
        EXPECT_NEAR(level->_layerScene->scaleX(), 1 + cameraOf(*level).scalePercent, 1e-12);
    }
}

TEST(PlaythroughSnekoun, AOneFingerDragScrollsThePictureWithinItsEnds) {
    struct Case {
        double fromX, dx, target;
    };
    // The target is 850 minus the drag, held between 50 and 850: 850 - 300 = 550, 850 - 900 = -50
    // becomes 50, and 850 + 300 = 1150 stays at 850.
    const Case cases[] = {{400, 300, 550}, {200, 900, 50}, {900, -300, 850}};
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    for (const Case& c : cases) {
        SCOPED_TRACE("a drag by " + std::to_string(c.dx));
        holdViewAt(*level, 850);
        h.pressAt(platform::Point{c.fromX, 360});
        h.moveTo(platform::Point{c.fromX + c.dx, 360}, 6);
        // The target is there as soon as the finger has moved, before the picture has caught up;
        // that is why the pivot is compared only after settling.
        EXPECT_DOUBLE_EQ(level->sideScroll, c.target);
        h.release();
        ASSERT_TRUE(route::snekounSettle(h, *level));
        EXPECT_NEAR(pivot(*level), c.target, 0.5) << "the picture follows through the scroll's steps";
    }
}

// The press on the pump claims the finger: it sets bPumpa and takes the camera's zoom away, and
// the release undoes both. The picture's drag must not start from the same press.
TEST(PlaythroughSnekoun, ADragFromThePumpScrollsNothingAndItsReleaseGivesTheCameraBack) {
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    // Brings the pump's end of the room into view so that the press can land on it.
    holdViewAt(*level, 50);
    h.press("Pumpa");
    EXPECT_TRUE(level->bPumpa);
    EXPECT_FALSE(level->zoomEnabled());
    EXPECT_TRUE(level->animPumpa->isPlaying());
    // Moving 300 to the right from here would ask for 50 - 300, which the lower end turns into 50
    // again; bPumpa and the zoom flag are what show whose press it is.
    h.moveTo(platform::Point{h.pointOf("Pumpa").x + 300, h.pointOf("Pumpa").y}, 6);
    EXPECT_DOUBLE_EQ(level->sideScroll, 50);
    h.release();
    EXPECT_FALSE(level->bPumpa);
    EXPECT_TRUE(level->zoomEnabled());
}

TEST(PlaythroughSnekoun, APressWhileAnotherFingerIsDownStopsTheScrollUntilTheNextOneFingerPress) {
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    auto& touches = h.framework->touchProcessor();
    // The fingers are fed by their ids, each event followed by a frame, so the second press
    // arrives while the first is already held.
    touches.enqueue(1, platform::TouchPhase::Began, 400, 360);
    h.frame();
    touches.enqueue(2, platform::TouchPhase::Began, 800, 360);
    h.frame();
    // Six moves that take the first finger from 400 to 700. Alone it would have brought the target
    // to 550; with a second finger down the target stays at 850.
    for (double x = 450; x <= 700; x += 50) {
        touches.enqueue(1, platform::TouchPhase::Moved, x, 360);
        h.frame();
    }
    EXPECT_DOUBLE_EQ(level->sideScroll, 850);
    touches.enqueue(1, platform::TouchPhase::Ended, 700, 360);
    touches.enqueue(2, platform::TouchPhase::Ended, 800, 360);
    h.frame();
    // Both fingers are up before this one. The result is 850 - 300 = 550, so the moves made while
    // the scroll was stopped are not added afterwards.
    route::snekounDragPicture(h, 400, 300);
    EXPECT_DOUBLE_EQ(level->sideScroll, 550);
}

TEST(PlaythroughSnekoun, ADragStopsASlideAndASlideReplacesTheDragsTargetUntilTheFingerMoves) {
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    level->slideCam(50, 6);
    h.frames(30);
    ASSERT_TRUE(route::snekounSliding());
    // Read in the middle of the slide, where the pivot is no round number; the expected targets
    // below are worked out from it.
    const double startedAt = pivot(*level);
    h.pressAt(platform::Point{400, 360});
    h.moveTo(platform::Point{500, 360}, 4);
    EXPECT_FALSE(route::snekounSliding()) << "the drag stopped the slide";
    // The drag starts from where the picture stood at the press, not from the slide's goal of 50.
    // The finger went 100 to the right, so the target is 100 lower, within the ends.
    EXPECT_DOUBLE_EQ(level->sideScroll, std::clamp(startedAt - 100, 50.0, 850.0));
    const double dragged = level->sideScroll;
    // The finger rests but stays down. A slide that had only been paused would move the target
    // during these frames.
    h.frames(60);
    EXPECT_DOUBLE_EQ(level->sideScroll, dragged);

    // A slide during the drag takes over until the finger moves again.
    level->slideCam(690, 0.5);
    ASSERT_TRUE(h.runUntil([] { return !route::snekounSliding(); }, "the slide to end"));
    EXPECT_DOUBLE_EQ(level->sideScroll, 690);
    h.moveTo(platform::Point{520, 360}, 1);
    // Counted from the press at 400 again, not from the slide's end. Had the picture stood at 800
    // at the press, the target is 800 - 120 = 680, not 690 - 20 = 670.
    EXPECT_DOUBLE_EQ(level->sideScroll, std::clamp(startedAt - 120, 50.0, 850.0));
    h.release();
}

TEST(PlaythroughSnekoun, TheSoundGroupsFollowTheScrollUnclamped) {
    struct Case {
        double p, sosani, snek;
    };
    // Both volumes are straight lines over the pivot: Sosani is 1 - p / 1400 and Snek is (p + 200)
    // / 1000. At 690 that gives 0.507 and 0.89. At 850 Snek reaches 1.05, which shows that the
    // volume is not cut at 1.
    const Case cases[] = {{50, 0.9642857, 0.25}, {690, 0.5071429, 0.89}, {850, 0.3928571, 1.05}};
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    for (const Case& c : cases) {
        SCOPED_TRACE("pivot " + std::to_string(c.p));
        holdViewAt(*level, c.p);
        // Target and pivot are equal and the speed is 0, so this call moves nothing and leaves the
        // volumes that belong to the pivot.
        level->updateParalax(0);
        EXPECT_NEAR(pellimor::Assets::getSoundGroupVolumeByName("Sosani"), c.sosani, 1e-7);
        EXPECT_NEAR(pellimor::Assets::getSoundGroupVolumeByName("Snek"), c.snek, 1e-7);
    }
}

TEST(PlaythroughSnekoun, EachLayoutCallStepsTheScrollOnceAndTheStarsKeepTheirDrift) {
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    auto stars = level->_layerHvezdy;
    ASSERT_TRUE(stars);
    holdViewAt(*level, 850);
    // Only the target moves; the pivot stays at 850, so the first step is worked out over the
    // whole 800.
    level->sideScroll = 50;
    const double starsBefore = stars->pivotX();
    // A resize lays the scene out once more, which is one more step of the scroll.
    level->onResize();
    // One step covers 0.052 of the way: 0.052 x -800 = -41.6, so the pivot goes from 850 to 808.4.
    // A layout that stepped twice would be well outside the tolerance.
    EXPECT_NEAR(pivot(*level), 850 + 0.052 * (50 - 850), 1e-9);
    EXPECT_NEAR(level->_layerPopredi->pivotX(), pivot(*level), 1e-12);
    // The stars move a tenth of the step, -4.16. They are compared with their earlier place, not a
    // fixed number, because the layer is shared and may already have drifted.
    EXPECT_NEAR(stars->pivotX(), starsBefore + 0.052 * (50 - 850) / 10, 1e-9);
    // The speed keeps 0.03 of the step, here -1.248.
    EXPECT_NEAR(level->sideScrollV, 0.03 * 0.052 * (50 - 850), 1e-9);

    ASSERT_TRUE(route::snekounSettle(h, *level));
    const double drifted = stars->pivotX();
    // Over the whole way from 850 to about 50 the stars drift by about -80; the tolerance of 1
    // leaves room for the rest the settled scroll has not covered.
    EXPECT_NEAR(drifted - starsBefore, (pivot(*level) - 850) / 10, 1);
    h.global().unloadScene();
    h.frames(5);
    EXPECT_DOUBLE_EQ(stars->pivotX(), drifted) << "the shared star layer keeps the scroll's drift";
}

// bPump tells the strokes of a pair apart: the first sets it, the second clears it and shows the
// outflow. Frame 2 is the spill through the open hole, frame 3 the flow once it is plugged.
TEST(PlaythroughSnekoun, OnlyEverySecondStrokeShowsTheOutflowAndTheOpenHoleGetsALateLine) {
    struct Case {
        bool plugged;
        int outflow;
    };
    for (const Case& c : {Case{false, 2}, Case{true, 3}}) {
        SCOPED_TRACE(c.plugged ? "plugged" : "open");
        Harness h;
        auto level = enterSnekoun(h);
        ASSERT_TRUE(level);
        level->bzaspuntoval = c.plugged;
        // The line's delay has a random part, so the draw is fixed to make the moment predictable.
        h.fixRandom({0.25});
        // Switched off by hand first, so that finding it enabled proves the Pump label did it.
        h.global().disableSensor("Pumpa");
        h.sendLabel("Pump");
        EXPECT_TRUE(h.sensor("Pumpa")->enabled());
        EXPECT_EQ(level->animVytok->currentFrame(), 1) << "the first stroke shows nothing";
        h.sendLabel("Pump");
        EXPECT_EQ(level->animVytok->currentFrame(), c.outflow);
        EXPECT_FALSE(level->bPump);
        h.advanceWallClock(1250); // 1050 + 1000 x 0.25 = 1300 ms
        EXPECT_TRUE(h.record.voices.empty());
        // Now 1350 ms have passed, beyond the 1300 at which the line is due. With the hole plugged
        // the same wait must stay silent.
        h.advanceWallClock(100);
        if (c.plugged)
            EXPECT_TRUE(h.record.voices.empty());
        else
            EXPECT_EQ(h.record.voices, std::vector<std::string>{"Univerzal/SkretNevim1_"});
        h.sendLabel("Pump");
        EXPECT_TRUE(level->bPump) << "the third stroke starts the next pair";
    }
}

TEST(PlaythroughSnekoun, TheSpillLineOfAStrokeStaysSilentOnceTheLevelIsGone) {
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    h.sendLabel("Pump");
    h.sendLabel("Pump");
    ASSERT_EQ(level->animVytok->currentFrame(), 2);
    h.global().unloadScene();
    // The random part is not fixed here, so the wait covers the longest delay: 1050 + 1000 is 2050
    // ms, and 2100 is past it.
    h.advanceWallClock(2100);
    EXPECT_TRUE(h.record.voices.empty()) << "the don't-know line came after the level had gone";
}

// A draw needs the tap in frame 1 and water in the boiler. It leaves frame 2 for water or frame 3
// for the brew and empties the boiler; otherwise the tap's frame and the contents stay.
TEST(PlaythroughSnekoun, TheTapDrawsBrewOrWaterOnlyFromARestingTapAndAFullBoiler) {
    struct Case {
        std::string what;
        int startFrame;
        bool voda, mak, uvareno;
        int frameAfter;
        bool handlePlays;
        bool vodaAfter;
    };
    const Case cases[] = {
        {"an empty boiler", 1, false, false, false, 1, true, false},
        {"seeds without water", 1, false, true, false, 1, true, false},
        {"water", 1, true, false, false, 2, false, false},
        {"the brew", 1, true, true, true, 3, false, false},
        {"a tap not at rest", 2, true, false, false, 2, false, true},
    };
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The level is shared by all cases, so the tap and the three boiler flags are set anew
        // each time.
        level->animKohoutek->gotoAndStop(c.startFrame);
        level->bVoda = c.voda;
        level->bMak = c.mak;
        level->bUvareno = c.uvareno;
        h.tap("Kohoutek");
        EXPECT_EQ(level->animKohoutek->currentFrame(), c.frameAfter);
        // In frame 1 the tap's first child is the handle. It playing is the one sign that the tap
        // answered, since nothing else changes.
        if (c.frameAfter == 1) {
            auto* handle = dynamic_cast<TimelineMovie*>(level->animKohoutek->childAt(0));
            ASSERT_TRUE(handle);
            EXPECT_EQ(handle->isPlaying(), c.handlePlays) << "the handle turns, nothing is drawn";
        }
        EXPECT_EQ(level->bVoda, c.vodaAfter);
        // The seeds and the cooked mark are expected to go whenever there was water. That also
        // fits the tap not at rest, but only because its row has neither; a row with seeds there
        // would need its own expected value.
        EXPECT_EQ(level->bMak, c.voda ? false : c.mak);
        EXPECT_EQ(level->bUvareno, c.voda ? false : c.uvareno);
        h.frames(20);
    }
}

TEST(PlaythroughSnekoun, TheBurnerBubblesBrewOrWaterBelowTheFlameOrTheGnomeWonders) {
    struct Case {
        std::string what;
        bool voda, mak;
        std::string bubbles; // empty: none, the don't-know line
    };
    const Case cases[] = {
        {"water and seeds", true, true, "Bubliny2"},
        {"water only", true, false, "Bubliny1"},
        {"neither", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new harness for each case, because the giggle comes once a visit and the bubbles stay
        // in the layer as an extra child.
        Harness h;
        auto level = enterSnekoun(h);
        ASSERT_TRUE(level);
        level->bVoda = c.voda;
        level->bMak = c.mak;
        auto* layer = level->animOhen->parent();
        ASSERT_TRUE(layer);
        // Counted before the burner lights, so that the bubbles show up as exactly one child more.
        const int children = layer->numChildren();
        h.sendLabel("Zahorel");
        if (c.bubbles.empty()) {
            EXPECT_EQ(layer->numChildren(), children);
            EXPECT_EQ(h.record.voices, std::vector<std::string>{"Univerzal/SkretNevim1_"});
            EXPECT_FALSE(level->bUvareno);
            continue;
        }
        ASSERT_EQ(layer->numChildren(), children + 1);
        const int flame = layer->getChildIndex(level->animOhen.get());
        // The bubbles are looked up one place below the flame, so the flame must not be the lowest
        // child. The index is read after the bubbles went in.
        ASSERT_GT(flame, 0);
        const platform::DisplayObject* below = layer->childAt(flame - 1);
        EXPECT_EQ(below->name(), c.bubbles);
        EXPECT_DOUBLE_EQ(below->x(), level->animOhen->x());
        EXPECT_DOUBLE_EQ(below->y(), level->animOhen->y());
        EXPECT_EQ(level->bUvareno, c.mak) << "only seeds and water make the brew";
        EXPECT_TRUE(h.record.voices.empty());
        // The first bubbling makes the gnome giggle, once a visit.
        ASSERT_TRUE(h.runUntilLabel("Bublal")) << h.report();
        // The label has already come once from the playing bubbles; sending it again must leave a
        // single giggle in the record.
        h.sendLabel("Bublal");
        EXPECT_EQ(h.record.soundNames(), std::vector<std::string>{"Snekoun/SkretHihi3"});
    }
}

TEST(PlaythroughSnekoun, TheSnailDrinksWhatTheBucketHolds) {
    struct Case {
        int kybl, snailFrame;
        bool sensorOn;
    };
    // The snail's frame is the bucket's content plus one: 0 empty, 1 water, 2 the brew. Only an
    // empty bucket leaves the snail's hot spot on.
    const Case cases[] = {{0, 1, true}, {1, 2, false}, {2, 3, false}};
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    for (const Case& c : cases) {
        SCOPED_TRACE("bucket " + std::to_string(c.kybl));
        level->animSnek->gotoAndStop(1);
        // The case before may have left the snail's spot off, which would hide whether this one
        // switches it.
        h.global().enableSensor("Snek");
        level->kybl = c.kybl;
        h.sendLabel("TestKad");
        EXPECT_EQ(level->animSnek->currentFrame(), c.snailFrame);
        EXPECT_EQ(h.sensor("Snek")->enabled(), c.sensorOn);
        // Drinking empties the bucket, so the same filling cannot be used twice.
        EXPECT_EQ(level->kybl, 0);
    }
    // Water only quenches its thirst: it comes back for more.
    h.sendLabel("Pil");
    EXPECT_EQ(level->animSnek->currentFrame(), 1);
    EXPECT_TRUE(h.sensor("Snek")->enabled());
}

TEST(PlaythroughSnekoun, TapsThatDoNotFitAnswerWithALineOrDoNothing) {
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    // While the gnome walks, the walk point and the fallen plug wait.
    level->animSkret->play();
    h.global().enableSensor("Spunt");
    for (const char* name : {"P0", "Spunt"}) {
        h.tap(name);
        // A tap on the walk point that is accepted switches its spot off, as at the start of the
        // route, so a spot still on means the tap was passed over.
        EXPECT_TRUE(h.sensor(name)->enabled()) << name;
    }
    EXPECT_FALSE(route::snekounSliding());
    level->animSkret->stop();

    struct Case {
        std::string sensor;
        bool dira, holding, plugged;
        std::string line; // empty: the gnome walks
    };
    // The hole accepts the gnome only with bDira set, the plug in hand and the hole still open.
    // The three rows after the first break one condition each and must give the refusal.
    const Case cases[] = {
        {"Dira", true, true, false, ""},
        {"Dira", false, true, false, "Univerzal/SkretNe_"},
        {"Dira", true, false, false, "Univerzal/SkretNe_"},
        {"Dira", true, true, true, "Univerzal/SkretNe_"},
        {"Snek", false, false, false, "Univerzal/SkretNevim1_"},
        {"Kad", false, false, false, "Univerzal/SkretNe_"},
        {"Kotel", false, false, false, "Univerzal/SkretNevim1_"},
    };
    h.fixRandom({0.25});
    // The boiler's spot starts switched off behind the cover and has to be on for its row.
    h.global().enableSensor("Kotel");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sensor + (c.dira ? " window" : "") + (c.holding ? " holding" : "") +
                     (c.plugged ? " plugged" : ""));
        // The hole lies at the pump's end of the room, the other spots at the end where the level
        // starts.
        holdViewAt(*level, c.sensor == "Dira" ? 50 : 850);
        h.frames(40); // past the voice lines' limiter
        level->bDira = c.dira;
        level->bVzalSpunt = c.holding;
        level->bzaspuntoval = c.plugged;
        // Emptied just before the tap, so that only this tap's line can be in the record.
        h.record.clear();
        h.tap(c.sensor);
        EXPECT_EQ(level->animSkret->isPlaying(), c.line.empty());
        if (c.line.empty())
            EXPECT_TRUE(h.record.voices.empty());
        else
            EXPECT_EQ(h.record.voices, std::vector<std::string>{c.line});
        // A gnome left walking would make the next case's tap count for nothing.
        level->animSkret->stop();
    }
}

TEST(PlaythroughSnekoun, TheSnoreStartsOverOnlyBelowAHalf) {
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    // 0.5 itself is the edge: it must not start the snore over. 0.3 sends the snail from frame 3
    // back to frame 1 and sets it playing, 0.5 leaves it stopped in 3.
    for (const double r : {0.3, 0.5}) {
        SCOPED_TRACE(r);
        level->animSnek->gotoAndStop(3);
        h.fixRandom({r});
        // The snail's movie is passed as the one that reports the label, since the label acts on
        // its sender.
        h.sendLabel("Buch", level->animSnek.get());
        EXPECT_EQ(level->animSnek->currentFrame(), r < 0.5 ? 1 : 3);
        EXPECT_EQ(level->animSnek->isPlaying(), r < 0.5);
    }
}

// The pump's press and release are handled apart: the press takes the camera even during a pan,
// but the release is passed over. bPumpa and the switched-off zoom then outlast both fingers.
TEST(PlaythroughSnekoun, ASkippedPumpReleaseLeavesTheCameraOffUntilTheNextCleanPumpTap) {
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    holdViewAt(*level, 50);
    const platform::Point pump = h.pointOf("Pumpa");
    auto& touches = h.framework->touchProcessor();
    // Another finger pans the camera first.
    touches.enqueue(2, platform::TouchPhase::Began, 1100, 360);
    h.frame();
    // Five moves of 20 downwards with the second finger make a pan that is still held when the
    // pump is pressed.
    for (double y = 380; y <= 460; y += 20) {
        touches.enqueue(2, platform::TouchPhase::Moved, 1100, y);
        h.frame();
    }
    touches.enqueue(1, platform::TouchPhase::Began, pump.x, pump.y);
    h.frame();
    ASSERT_TRUE(level->bPumpa);
    touches.enqueue(1, platform::TouchPhase::Ended, pump.x, pump.y);
    h.frame();
    touches.enqueue(2, platform::TouchPhase::Ended, 1100, 460);
    h.frame();
    EXPECT_TRUE(level->bPumpa);
    EXPECT_FALSE(level->zoomEnabled()) << "the release was skipped as a pan";
    // Time alone does not give the camera back.
    h.frames(30);
    EXPECT_FALSE(level->zoomEnabled());
    // With no other finger down the press sets the flag again and this time its release is taken,
    // which clears it and returns the zoom.
    h.tap("Pumpa");
    EXPECT_TRUE(level->zoomEnabled());
    EXPECT_FALSE(level->bPumpa);
}

TEST(PlaythroughSnekoun, LeavingDuringASlideTheCoversFadeAndADragEndsThemWithTheLevel) {
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    h.pressAt(platform::Point{400, 360});
    h.moveTo(platform::Point{450, 360}, 3);
    // Started after the finger's last move, because a moving drag removes a running slide. In this
    // order the slide, the cover's fade and the held finger are all under way at the unload.
    level->slideCam(50, 6);
    level->tweenKryt(0);
    h.frames(5);
    ASSERT_TRUE(route::snekounSliding());
    // A pointer of its own to the cover, so that its tweens and alpha can still be read once the
    // scene is gone.
    auto kryt = level->objKryt;
    ASSERT_TRUE(pellimor::frameClock().containsTweens(kryt.get()));
    h.global().unloadScene();
    EXPECT_FALSE(route::snekounSliding()) << "the slide ends with the level";
    EXPECT_FALSE(pellimor::frameClock().containsTweens(kryt.get()));
    // Taken in the middle of the fade; a tween that had survived the unload would change it within
    // the next 30 frames.
    const double alpha = kryt->alpha();
    h.frames(30);
    EXPECT_DOUBLE_EQ(kryt->alpha(), alpha);
    // The finger is still down from before the unload. Its move and release now find no level, and
    // these steps only have to run through.
    h.moveTo(platform::Point{600, 360}, 3);
    h.release();
    h.frames(5);
}


// The brew is decided at the moment the flame reports: water and seeds must both be in the boiler
// then. Seeds that follow do not turn water already heated into brew.
TEST(PlaythroughSnekoun, SeedsThatComeAfterTheFlameNeedAnotherFlameToMakeTheBrew) {
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    level->bVoda = true;
    h.sendLabel("Zahorel");
    EXPECT_FALSE(level->bUvareno);
    // Frame 2 holds the falling seeds as its first child. That child is passed as the label's
    // sender so the level can tell which of the two falls to put back.
    level->animMak1->gotoAndStop(2);
    auto* fall = dynamic_cast<TimelineMovie*>(level->animMak1->childAt(0));
    ASSERT_TRUE(fall);
    h.sendLabel("VKotli", fall);
    EXPECT_TRUE(level->bMak);
    EXPECT_EQ(level->animMak1->currentFrame(), 1) << "the seed fall that reported is back at rest";
    EXPECT_FALSE(level->bUvareno);
    h.sendLabel("Zahorel");
    EXPECT_TRUE(level->bUvareno);
}

TEST(PlaythroughSnekoun, TheSeedsFallIntoTheBoilerOnlyWhileAFlapIsOpen) {
    struct Case {
        std::string label;
        bool komin;
        int frame;
    };
    const Case cases[] = {{"Mak1", true, 2}, {"Mak1", false, 3}, {"Mak2", true, 2}, {"Mak2", false, 3}};
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + (c.komin ? " with a flap open" : " with the flaps shut"));
        auto& fall = c.label == "Mak1" ? level->animMak1 : level->animMak2;
        // A reference, so the level's own movie is used. It goes back to frame 1 because a case
        // with the flap open leaves it in frame 2.
        fall->gotoAndStop(1);
        // The flap is set through its own labels, which covers bKomin as well as what the seeds
        // make of it.
        h.sendLabel(c.komin ? "Komin1" : "Komin0");
        EXPECT_EQ(level->bKomin, c.komin);
        h.sendLabel(c.label);
        EXPECT_EQ(fall->currentFrame(), c.frame);
        // Beside the boiler the seeds are only spilt: the fall comes back, the boiler stays empty.
        auto* seeds = dynamic_cast<TimelineMovie*>(fall->childAt(0));
        ASSERT_TRUE(seeds);
        if (!c.komin) {
            h.sendLabel("Sypal", seeds);
            EXPECT_EQ(fall->currentFrame(), 1);
            EXPECT_FALSE(level->bMak);
        }
    }
}

// The tap on Op2 only sets bSkok; the jump waits for the head's next Op3 label. That label reads
// the wish, moves the head to frame 3 and clears it, so one tap gives one jump.
TEST(PlaythroughSnekoun, ThePoppyHeadJumpsOnlyWhenAskedAndComesBackToItsFirstPlace) {
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    h.sendLabel("Op2");
    EXPECT_EQ(level->animMakovice->currentFrame(), 2);
    EXPECT_TRUE(h.sensor("Op2")->enabled());
    h.sendLabel("Op3");
    EXPECT_EQ(level->animMakovice->currentFrame(), 2) << "no jump without the tap";
    h.tap("Op2");
    EXPECT_FALSE(h.sensor("Op2")->enabled());
    h.sendLabel("Op3");
    EXPECT_EQ(level->animMakovice->currentFrame(), 3);
    EXPECT_FALSE(level->bSkok);
    // Off beforehand, so that the spot found on afterwards was switched on by the label.
    h.global().disableSensor("Op1");
    h.sendLabel("Op1");
    EXPECT_EQ(level->animMakovice->currentFrame(), 1);
    EXPECT_TRUE(h.sensor("Op1")->enabled());
}

// A tap on the big one is decided by the small one's frame: in 2 it gets taken, in 1 the trunk
// goes up alone. The labels that follow must come in the order Vzal, Pustil, ChobotDole, Satra,
// Sosa, as the movies play them.
TEST(PlaythroughSnekoun, TheBigSnoutTakesTheSmallOneOrLiftsItsTrunkOverTheHole) {
    Harness h;
    auto level = enterSnekoun(h);
    ASSERT_TRUE(level);
    holdViewAt(*level, 50);
    h.tap("NosalMaly");
    EXPECT_EQ(level->animNosalMaly->currentFrame(), 2);
    EXPECT_FALSE(h.sensor("NosalMaly")->enabled());
    h.tap("NosalVelky");
    EXPECT_EQ(level->animNosalVelky->currentFrame(), 2) << "the small one waits: the big one takes it";
    EXPECT_FALSE(h.sensor("NosalVelky")->enabled());
    EXPECT_TRUE(route::snekounSliding());
    ASSERT_TRUE(h.runUntilLabel("Vzal")) << h.report();
    EXPECT_FALSE(level->animNosalMaly->visible());
    ASSERT_TRUE(h.runUntilLabel("Pustil")) << h.report();
    EXPECT_TRUE(level->animNosalMaly->visible());
    EXPECT_EQ(level->animNosalMaly->currentFrame(), 1);
    // Setting the small one down makes it whole again: visible, in its first frame and tappable,
    // so the play can be repeated.
    EXPECT_TRUE(h.sensor("NosalMaly")->enabled());
    ASSERT_TRUE(h.runUntilLabel("ChobotDole")) << h.report();
    EXPECT_EQ(level->animNosalVelky->currentFrame(), 3) << "trunk up over the open hole";
    ASSERT_TRUE(h.runUntilLabel("Satra")) << h.report();
    EXPECT_EQ(level->animNosalVelky->currentFrame(), 5);
    EXPECT_TRUE(h.sensor("NosalVelky")->enabled());
    ASSERT_TRUE(h.runUntilLabel("Sosa")) << h.report();
    EXPECT_EQ(level->animNosalVelky->currentFrame(), 1);

    // Alone, the big one lifts its trunk; where it ends tells the plugged hole from the open one.
    struct Case {
        int small;
        bool plugged;
        std::string label;
        int big;
    };
    // At Zvedl only the hole counts: 3 when open, 4 when plugged, wherever the small one is. At
    // ChobotDole the small one in frame 2 makes the big one take it, and with the small one at
    // rest the same 3 or 4 comes out.
    const Case cases[] = {{1, false, "Zvedl", 3}, {1, true, "Zvedl", 4},      {2, true, "Zvedl", 4},
                          {2, false, "ChobotDole", 2}, {1, false, "ChobotDole", 3}, {1, true, "ChobotDole", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label + ", small at " + std::to_string(c.small) + (c.plugged ? ", plugged" : ", open"));
        // Each case starts from the resting frame, so the frame found after the label is the
        // label's own choice.
        level->animNosalVelky->gotoAndStop(1);
        level->animNosalMaly->gotoAndStop(c.small);
        level->bzaspuntoval = c.plugged;
        h.sendLabel(c.label);
        EXPECT_EQ(level->animNosalVelky->currentFrame(), c.big);
    }
    level->animNosalMaly->gotoAndStop(1);
    level->animNosalVelky->gotoAndStop(1);
    h.global().enableSensor("NosalVelky");
    h.tap("NosalVelky");
    // With the small one at rest the tap starts frame 6, not the 2 it gave above while the small
    // one was up.
    EXPECT_EQ(level->animNosalVelky->currentFrame(), 6);
}

} // namespace
