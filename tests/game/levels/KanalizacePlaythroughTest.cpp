// The sewer on the demo archive: its layout by entry marker and battery; the lit sewer from the
// gnome's arrival through the waters, the taps, the hatch, the dials, the wheel and water B to the
// walk point and the engine room; the dark sewer and the engine room's way through to the fridge
// room; the dial combinations, the drains, the plug's pokes, the hatch on a later visit, the labels
// that find no child in a layout, and leaving while the camera's timer and the cover fades run.
#include "game/levels/KanalizaceRoute.h"
#include "game/levels/LevelHarness.h"
#include "game/levels/Routes.h"

#include "States.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineSprite.h"
#include "scenes/Kanalizace.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using leveltest::Harness;
using pellimor::ISensor;
using pellimor::Kanalizace;
using pellimor::States;
using pellimor::TimelineMovie;
using Layout = Kanalizace::Layout;

// The harness records voices by name and the tests compare the whole string, so the trailing
// underscore is part of what has to match.
constexpr const char* kVoiceNo = "Univerzal/SkretNe_";
constexpr const char* kVoiceDontKnow = "Univerzal/SkretNevim1_";

// The lit sewer's thirteen hot spots.
const std::vector<std::string> kLitSensors = {"BG", "Splach", "Koule", "Kohout1", "Kohout2", "Poklop", "KA",
                                              "KB", "KC", "Kolo", "SpuntDole", "SpuntNahore", "P2"};

// The marker and the battery together pick the layout, so both are fixed here. The battery is
// written in the callback handed to enter. A failed entry gives null, which callers turn into a
// fatal check that prints the harness report.
std::shared_ptr<Kanalizace> enterKanalizace(Harness& h, const std::string& marker, bool baterka) {
    if (!h.enter("Kanalizace", marker, [baterka] { States::Kompotarna.baterka = baterka; })) return nullptr;
    return h.level<Kanalizace>();
}

// The lit sewer with the gnome arrived ("Skret1").
std::shared_ptr<Kanalizace> enterLit(Harness& h) {
    // "Lednicka" with the battery is the pair that gives Layout::Lit. At "Skret1" only "BG",
    // "Splach" and "Koule" are on, so a test that needs another hot spot sends the label that
    // switches it on or enables it by hand. Null means that the entry failed or the label never
    // came.
    auto level = enterKanalizace(h, "Lednicka", true);
    if (!level || !h.runUntilLabel("Skret1")) return nullptr;
    return level;
}

// The result keeps the order of `names`, so expected lists must be written in the order of
// kLitSensors. A hot spot that is not registered is left out just like one that is off; a test
// that has to tell the two apart asks for the sensor itself.
std::vector<std::string> enabledSensors(Harness& h, const std::vector<std::string>& names) {
    std::vector<std::string> on;
    for (const std::string& name : names)
        if (auto sensor = h.sensor(name); sensor && sensor->enabled()) on.push_back(name);
    return on;
}

// Null stands for three cases alike: no parent, no child of that name, or a child that is not a
// TimelineMovie. Callers check the result before they use it.
TimelineMovie* childMovie(const platform::DisplayObjectContainer* parent, const std::string& name) {
    return parent ? dynamic_cast<TimelineMovie*>(parent->getChildByName(name)) : nullptr;
}

// A null parent gives null, so calls can be nested: firstChild(firstChild(water)) reaches the
// grandchild without a check in between.
TimelineMovie* firstChild(const platform::DisplayObjectContainer* parent) {
    return parent && parent->numChildren() > 0 ? dynamic_cast<TimelineMovie*>(parent->childAt(0)) : nullptr;
}

// ----------------------------------------------------------------------------- entries

struct EntryCase {
    const char* marker;
    // The flag as it stands before the entry, which may change it: in the table each marker other
    // than "Lednicka" ends with the battery held, even where it started without.
    bool baterkaBefore;
    Layout layout;
    // Whether the entry records the chapter mark "Kanalizace". In the table this goes with
    // Layout::Lit alone.
    bool chapter;
    bool baterkaAfter;
    std::vector<std::string> sensorsOn; // of the lit sewer's names, those registered and on
    bool atEngineRoomCamera;
};

TEST(PlaythroughKanalizace, TheLayoutFollowsTheMarkerAndTheBattery) {
    // Only "Lednicka" asks for the battery: without it the layout is Dark, with it Lit. The empty
    // marker and "Kompotarna" give Lit though the flag was false, and "Strojovna" gives
    // FromEngineRoom either way.
    const EntryCase cases[] = {
        {"Lednicka", false, Layout::Dark, false, false, {}, false},
        {"Lednicka", true, Layout::Lit, true, true, {"BG"}, false},
        {"", false, Layout::Lit, true, true, {"BG"}, false},
        {"Kompotarna", false, Layout::Lit, true, true, {"BG"}, false},
        {"Strojovna", false, Layout::FromEngineRoom, false, true, {"BG", "SpuntNahore"}, true},
        {"Strojovna", true, Layout::FromEngineRoom, false, true, {"BG", "SpuntNahore"}, true},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + (c.baterkaBefore ? " with the battery" : " without"));
        // Each row gets its own harness, so the loops, labels and chapter marks it reads were
        // recorded by that entry alone.
        Harness h;
        auto level = enterKanalizace(h, c.marker, c.baterkaBefore);
        ASSERT_TRUE(level) << h.report();
        EXPECT_EQ(level->layout(), c.layout);
        EXPECT_EQ(h.record.chapterMarks, c.chapter ? std::vector<std::string>{"Kanalizace"} : std::vector<std::string>{});
        EXPECT_EQ(States::Kompotarna.baterka, c.baterkaAfter);
        EXPECT_EQ(enabledSensors(h, kLitSensors), c.sensorsOn);
        // Fatal, because front() on an empty list is undefined behaviour.
        ASSERT_FALSE(h.record.loops.empty());
        EXPECT_EQ(h.record.loops.front().name, "Kanalizace/PodzemiVodouch");
        EXPECT_DOUBLE_EQ(h.record.loops.front().volume, 1);
        EXPECT_DOUBLE_EQ(h.record.loops.front().fadeTime, 3);
        const auto& cam = cameraOf(*level);
        // Coming from the engine room, the camera starts at a fixed negative share of _focusYMax,
        // held within the limits. With a maximum of 100 and a minimum of -10, say, the product is
        // about -16.8 and the clamp gives -10. The other layouts start at _focusYMax.
        const double expectedY = c.atEngineRoomCamera
                                     ? std::clamp(-0.1676892535080457 * cam._focusYMax, cam._focusYMin, cam._focusYMax)
                                     : cam._focusYMax;
        EXPECT_NEAR(cam._focusY, expectedY, 1e-9);
        // The lit sewer makes all thirteen; the others none of its puzzle's.
        const bool lit = c.layout == Layout::Lit;
        for (const std::string& name : kLitSensors) {
            // Here absence counts, not just being off: Dark registers none of the thirteen names
            // and FromEngineRoom only these two. The enabledSensors check above would pass for a
            // puzzle hot spot wrongly made but switched off.
            const bool expected = lit || (c.layout == Layout::FromEngineRoom && (name == "BG" || name == "SpuntNahore"));
            EXPECT_EQ(h.sensor(name) != nullptr, expected) << name;
        }
        if (lit) {
            EXPECT_DOUBLE_EQ(level->sprKrytA->alpha(), 0);
            EXPECT_EQ(h.sensor("P2")->cursor(), "walk");
            EXPECT_EQ(h.sensor("Poklop")->cursor(), "button");
            EXPECT_EQ(h.sensor("BG")->cursor(), "auto");
        }
        if (c.layout == Layout::FromEngineRoom) {
            EXPECT_EQ(level->animSkret->fps(), 40);
        }
        // The label from the entry's fade has to have reached the level by now.
        EXPECT_TRUE(h.record.hasLabel("onZatmeni"));
    }
}

// ----------------------------------------------------------------------------- the route's visits

// The state each visit of the game's route finds, as the visits before it leave it.
// Left by the fridge room's fall in, the engine room's first visit and the fridge room's second.
void downTheHatchWithTheBattery() {
    leveltest::route::setRouteState(leveltest::route::kAfterTheBattery);
}
// Left by the lit sewer and the engine room's motor.
void downFromTheEngineRoom() {
    leveltest::route::setRouteState(leveltest::route::kAfterTheMotor);
}

// Each row starts a visit from the state the route should have reached and plays it through to the
// next level. The return visit is given kAfterTheMotor both before and after, since walking back
// through the sewer changes nothing the route keeps, while the first visit moves it on to
// kAfterTheLitSewer.
TEST(PlaythroughKanalizace, EachVisitOfTheRouteFromTheStateTheVisitsBeforeLeave) {
    namespace r = leveltest::route;
    const r::Visit visits[] = {
        {"Lednicka", downTheHatchWithTheBattery, r::kanalizaceToStrojovna, "OdchodStrojovna", "Strojovna",
         "Kanalizace", r::kAfterTheLitSewer, {"Kanalizace"}},
        {"Strojovna", downFromTheEngineRoom, r::kanalizaceToKompotarna, "OdchodLednicka", "Kompotarna", "Kanal",
         r::kAfterTheMotor, {}},
    };
    for (const r::Visit& visit : visits) {
        Harness h;
        r::playVisit(h, "Kanalizace", visit);
    }
}

// ----------------------------------------------------------------------------- exits

TEST(PlaythroughKanalizace, TheLitSewerFromTheWatersThroughTheHatchAndTheDialsToTheEngineRoom) {
    Harness h;
    auto level = enterKanalizace(h, "Lednicka", true);
    ASSERT_TRUE(level) << h.report();
    std::vector<std::string> moments;
    // The route calls this at its named moments, so each check sees the level exactly between two
    // steps. The expectations are non-fatal: a failed one is reported and the route plays on. A
    // moment without a branch is only noted in the list.
    const auto look = [&](std::string_view moment) {
        // The name is copied into a string of its own, because a string_view does not keep its
        // text alive until the list is compared at the end.
        moments.emplace_back(moment);
        if (moment == "Skret1") {
            EXPECT_EQ(enabledSensors(h, kLitSensors), (std::vector<std::string>{"BG", "Splach", "Koule"}));
            EXPECT_FALSE(level->animSkret->isPlaying());
        } else if (moment == "KohHubOn") {
            // The open water drains, not for good, and shows the tap.
            EXPECT_FALSE(level->bVodaAVypustena);
        } else if (moment == "Kohout1") {
            EXPECT_TRUE(States::Kompotarna.vodaZavrena);
        } else if (moment == "drain") {
            // The same lever as at "KohHubOn", but the tap has been closed in between, so this
            // drain counts for good and the flag stays set.
            EXPECT_TRUE(level->bVodaAVypustena);
        } else if (moment == "Voda2") {
            EXPECT_TRUE(level->bVoda2);
            EXPECT_TRUE(h.sensor("Kohout2")->enabled());
            EXPECT_TRUE(h.sensor("Poklop")->enabled());
        } else if (moment == "PoklopOn") {
            // The second tap opens the hatch; the hatch sends the gnome down to the dials.
            EXPECT_TRUE(States::Kompotarna.poklop2);
            // The cursor turns from "button" to "walk" only when the hatch opens in this visit; a
            // hatch opened on an earlier one keeps "button".
            EXPECT_EQ(h.sensor("Poklop")->cursor(), "walk");
        } else if (moment == "Poklop") {
            // While the gnome climbs down, every puzzle hot spot is off, so no tap can start
            // something else before "Skret2" switches the lower set on.
            EXPECT_EQ(enabledSensors(h, kLitSensors), std::vector<std::string>{"BG"});
            EXPECT_TRUE(level->animSkret->isPlaying());
        } else if (moment == "Skret2") {
            EXPECT_EQ(enabledSensors(h, kLitSensors),
                      (std::vector<std::string>{"BG", "KA", "KB", "KC", "Kolo", "SpuntDole"}));
        } else if (moment == "dials") {
            // A dial's setting is its movie's current frame, and 5, 6, 2 is the one combination
            // that the wheel lets through.
            EXPECT_EQ(level->animKA->currentFrame(), 5);
            EXPECT_EQ(level->animKB->currentFrame(), 6);
            EXPECT_EQ(level->animKC->currentFrame(), 2);
        } else if (moment == "KoloEnd") {
            EXPECT_TRUE(level->bVodaBVypustena);
            // The echo is the sound of a refused wheel, so its absence shows that the dials were
            // accepted at the first try.
            EXPECT_FALSE(h.record.hasSound("Kanalizace/Zachodpaka2Echo"));
        } else if (moment == "SpuntNahore") {
            EXPECT_TRUE(h.sensor("P2")->enabled());
            EXPECT_TRUE(h.sensor("SpuntNahore")->enabled());
        } else if (moment == "P2") {
            EXPECT_EQ(enabledSensors(h, kLitSensors), std::vector<std::string>{"BG"});
        }
    };
    ASSERT_TRUE(leveltest::route::kanalizace::throughTheLitSewer(h, look));
    EXPECT_TRUE(h.record.hasLabel("Skret1"));
    EXPECT_TRUE(h.record.hasLabel("OdchodStrojovna"));
    // The full list in order proves that each branch above really ran. Were the route to rename or
    // skip a moment, its checks would silently fall away and only this comparison would fail.
    EXPECT_EQ(moments, (std::vector<std::string>{"Skret1", "Splach", "KohHubOn", "Kohout1", "water closed", "drain",
                                                 "Voda2", "Kohout2", "PoklopOn", "Poklop", "Skret2", "dials", "Kolo",
                                                 "KoloEnd", "SpuntNahore", "P2"}));
    h.expectExitFade(0.4, "Strojovna", "Kanalizace", true);
    EXPECT_EQ(States::Kompotarna.baterka, true);
    EXPECT_EQ(States::Kompotarna.vodaZavrena, true);
    EXPECT_EQ(States::Kompotarna.poklop2, true);
    // `poklop` and `poklop2` are separate flags: the hatch in this level sets only the second, and
    // the first must stay as it was.
    EXPECT_FALSE(States::Kompotarna.poklop);
    EXPECT_EQ(States::Kompotarna.rozdvojka, 0);
    ASSERT_TRUE(h.runUntilLevel("Strojovna")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Kanalizace");
    // The camera's return 6.5 s after the walk point is due after the level was left: nothing.
    auto next = h.currentScene();
    const double focusY = cameraOf(*next)._focusY;
    // 7000 ms go past the 6500 ms of the camera's return, so a timer that had outlived its level
    // would have fired by now and moved the new level's camera.
    h.advanceWallClock(7000);
    EXPECT_EQ(cameraOf(*next)._focusY, focusY);
}

// Nothing is tapped here: the dark layout plays by itself up to its exit label. It makes no lever,
// sets no chapter mark and leaves the battery flag false, so the next entry from the fridge room
// without the battery is dark again.
TEST(PlaythroughKanalizace, TheDarkSewerIsWatchedBackToTheFridgeRoom) {
    Harness h;
    auto level = enterKanalizace(h, "Lednicka", false);
    ASSERT_TRUE(level) << h.report();
    EXPECT_FALSE(level->animSplach);
    ASSERT_TRUE(h.runUntilLabel("OdchodLednicka")) << h.report();
    h.expectExitFade(0.4, "Kompotarna", "Kanal", true);
    EXPECT_FALSE(States::Kompotarna.baterka);
    EXPECT_TRUE(h.record.chapterMarks.empty());
    ASSERT_TRUE(h.runUntilLevel("Kompotarna")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Kanal");
}

// Entered without the battery on purpose: the flag must still be true at the end, since this
// layout sets it on entry. The labels are awaited in the order in which the walk meets them: cover
// A in, cover B in, cover A out.
TEST(PlaythroughKanalizace, FromTheEngineRoomTheCoversFadeAndTheGnomeWalksOnToTheFridgeRoom) {
    Harness h;
    auto level = enterKanalizace(h, "Strojovna", false);
    ASSERT_TRUE(level) << h.report();
    ASSERT_TRUE(h.runUntilLabel("KrytA1")) << h.report();
    EXPECT_TRUE(h.sensor("SpuntNahore")->enabled());
    ASSERT_TRUE(h.runUntilLabel("KrytB1")) << h.report();
    // "KrytB1" switches the upper plug off, so it can be poked only in the first part of the walk.
    EXPECT_FALSE(h.sensor("SpuntNahore")->enabled());
    ASSERT_TRUE(h.runUntilLabel("KrytA0")) << h.report();
    // Cover A's fade in (2.7 s) ended before its fade out began.
    EXPECT_NEAR(level->sprKrytA->alpha(), 1, 0.01);
    // One second on, both fades are under way at once: cover A is already below full and cover B
    // above zero.
    h.rt.stepFor(1000);
    EXPECT_LT(level->sprKrytA->alpha(), 1);
    EXPECT_GT(level->sprKrytB->alpha(), 0);
    ASSERT_TRUE(leveltest::route::kanalizaceToKompotarna(h));
    EXPECT_TRUE(h.record.hasLabel("OdchodLednicka"));
    h.expectExitFade(0.4, "Kompotarna", "Kanal", true);
    EXPECT_TRUE(States::Kompotarna.baterka);
    EXPECT_FALSE(States::Kompotarna.poklop2);
    ASSERT_TRUE(h.runUntilLevel("Kompotarna")) << h.report();
}

// Each layout is sent the exit that its own course does not take: the dark one goes to the engine
// room, the lit one to the fridge room, and the way back from the engine room returns there. The
// markers differ by target: "Kanalizace" for the engine room, "Kanal" for the fridge room.
TEST(PlaythroughKanalizace, EveryLayoutTakesBothExitLabels) {
    struct Case {
        const char* marker;
        bool baterka;
        const char* label;
        const char* level;
        const char* exitMarker;
    };
    const Case cases[] = {
        {"Lednicka", false, "OdchodStrojovna", "Strojovna", "Kanalizace"},
        {"Lednicka", true, "OdchodLednicka", "Kompotarna", "Kanal"},
        {"Strojovna", true, "OdchodStrojovna", "Strojovna", "Kanalizace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + " " + c.label);
        Harness h;
        ASSERT_TRUE(enterKanalizace(h, c.marker, c.baterka)) << h.report();
        h.sendLabel(c.label);
        h.expectExitFade(0.4, c.level, c.exitMarker, true);
        ASSERT_TRUE(h.runUntilLevel(c.level)) << h.report();
    }
}

// ----------------------------------------------------------------------------- the puzzle

// The dials, the wheel, the waters, the plugs and the hatch: suite PlaythroughKanalizacePuzzle.

TEST(PlaythroughKanalizacePuzzle, OnlyFiveSixTwoLetTheWheelPass) {
    struct Case {
        int a, b, c;
        bool passes;
    };
    // Besides the right setting there is one with a single dial off, the dials as they start, and
    // the right numbers with the first two swapped, which shows that the order of the dials
    // counts.
    const Case cases[] = {{5, 6, 2, true}, {5, 6, 3, false}, {1, 1, 1, false}, {6, 5, 2, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + std::to_string(c.b) + std::to_string(c.c));
        Harness h;
        auto level = enterLit(h);
        ASSERT_TRUE(level) << h.report();
        // The label is sent by hand to switch the dials and the wheel on without playing the
        // waters and the hatch first.
        h.sendLabel("Skret2");
        // The dials are put straight on their frames. The wheel reads the frames only, so no
        // turning is needed.
        level->animKA->gotoAndStop(c.a);
        level->animKB->gotoAndStop(c.b);
        level->animKC->gotoAndStop(c.c);
        h.tap("Kolo");
        // The tap merely starts the wheel; the dials are judged when its movie reaches "TestKola".
        // Checked any earlier, a refused wheel would still be seen turning.
        ASSERT_TRUE(h.runUntilLabel("TestKola")) << h.report();
        if (c.passes) {
            EXPECT_TRUE(level->animKolo->isPlaying());
            EXPECT_FALSE(h.record.hasSound("Kanalizace/Zachodpaka2Echo"));
            ASSERT_TRUE(h.runUntilLabel("KoloEnd")) << h.report();
            EXPECT_TRUE(level->bVodaBVypustena);
            EXPECT_TRUE(level->animVodaB->isPlaying());
        } else {
            // A refused wheel jumps back to its first frame and stops, so "KoloEnd" is never
            // reached and water B stays.
            EXPECT_EQ(level->animKolo->currentFrame(), 1);
            EXPECT_FALSE(level->animKolo->isPlaying());
            auto echo = std::find_if(h.record.sounds.begin(), h.record.sounds.end(),
                                     [](const auto& sound) { return sound.name == "Kanalizace/Zachodpaka2Echo"; });
            // Fatal, since the next line reads through the iterator and end() must not be
            // dereferenced.
            ASSERT_NE(echo, h.record.sounds.end());
            EXPECT_DOUBLE_EQ(echo->volume, 0.4);
            ASSERT_FALSE(h.record.voices.empty());
            EXPECT_EQ(h.record.voices.back(), kVoiceDontKnow);
            EXPECT_FALSE(level->bVodaBVypustena);
        }
    }
}

// The dial is first brought to 6 with the route's helper; one more tap has to end at "KC1" on
// frame 1, not on a seventh setting. The other two, untouched, still stand on 1.
TEST(PlaythroughKanalizacePuzzle, ADialTurnsOneSettingAtATimeAndBackToOneAfterItsLast) {
    Harness h;
    auto level = enterLit(h);
    ASSERT_TRUE(level) << h.report();
    h.sendLabel("Skret2");
    ASSERT_TRUE(leveltest::route::kanalizace::turnDialTo(h, "KC", 6));
    h.tap("KC");
    ASSERT_TRUE(h.runUntilLabel("KC1")) << h.report();
    EXPECT_EQ(level->animKC->currentFrame(), 1);
    EXPECT_EQ(level->animKA->currentFrame(), 1) << "the other dials stay";
    EXPECT_EQ(level->animKB->currentFrame(), 1);
}

TEST(PlaythroughKanalizacePuzzle, KoloEndLetsWaterBGoOnceAVisit) {
    Harness h;
    auto level = enterLit(h);
    ASSERT_TRUE(level) << h.report();
    h.sendLabel("KoloEnd");
    EXPECT_TRUE(level->bVodaBVypustena);
    EXPECT_TRUE(level->animVodaB->isPlaying());
    // Water B is parked on frame 1 so that a second start would show. With bVodaBVypustena already
    // set, the repeated label must leave it there.
    level->animVodaB->gotoAndStop(1);
    h.sendLabel("KoloEnd");
    EXPECT_FALSE(level->animVodaB->isPlaying());
    EXPECT_EQ(level->animVodaB->currentFrame(), 1);
}

// The flag decides what the gnome says, not the count of taps in this visit: with the water closed
// on an earlier visit, even the first tap here gets the "no". The tap's own movie plays each time.
TEST(PlaythroughKanalizacePuzzle, TheFirstTapOnTheTapClosesTheWaterAndEveryLaterOneSaysNo) {
    for (const bool closedBefore : {false, true}) {
        SCOPED_TRACE(closedBefore ? "closed on an earlier visit" : "open");
        Harness h;
        ASSERT_TRUE(h.enter("Kanalizace", "Lednicka", [closedBefore] {
            States::Kompotarna.baterka = true;
            States::Kompotarna.vodaZavrena = closedBefore;
        }));
        auto level = h.level<Kanalizace>();
        ASSERT_TRUE(level);
        // Switched on by hand, because the tap is otherwise shown only after a drain of the open
        // water.
        h.global().enableSensor("Kohout1");
        auto tap = childMovie(level->_layerScene.get(), "Kohout1");
        ASSERT_TRUE(tap);
        h.tap("Kohout1");
        EXPECT_TRUE(tap->isPlaying());
        EXPECT_TRUE(States::Kompotarna.vodaZavrena);
        EXPECT_EQ(h.record.voices, closedBefore ? std::vector<std::string>{kVoiceNo} : std::vector<std::string>{});
        h.rt.stepFor(1000);
        h.tap("Kohout1");
        EXPECT_TRUE(tap->isPlaying());
        ASSERT_FALSE(h.record.voices.empty());
        EXPECT_EQ(h.record.voices.back(), kVoiceNo);
        EXPECT_TRUE(States::Kompotarna.vodaZavrena);
    }
}

TEST(PlaythroughKanalizacePuzzle, TheLeverDrainsOnlyFromRestAndForGoodOnlyOnceTheWaterIsClosed) {
    struct Case {
        int water;     // water A's frame
        int lever;     // the lever's frame
        bool drained;  // drained for good before
        bool drains;   // the drain plays
        bool forGood;  // drained for good after
    };
    // Water A's frame 1 is the open water and 2 the closed one; the lever rests on frame 1. So {1,
    // 1} drains but leaves the flag false, {2, 1} drains and sets it, a lever caught on frame 3
    // drains neither water, and a water already drained for good does not drain again.
    const Case cases[] = {
        {1, 1, false, true, false},
        {2, 1, false, true, true},
        {2, 3, false, false, false},
        {1, 3, false, false, false},
        {2, 1, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "water " << c.water << " lever " << c.lever << " drained " << c.drained);
        Harness h;
        auto level = enterLit(h);
        ASSERT_TRUE(level) << h.report();
        level->animVodaA->gotoAndStop(c.water);
        level->animSplach->gotoAndStop(c.lever);
        level->bVodaAVypustena = c.drained;
        // Fetched only after water A stands on its frame, because the movies found under it change
        // with that frame.
        TimelineMovie* drain = firstChild(level->animVodaA.get());
        ASSERT_TRUE(drain);
        h.tap("Splach");
        // The lever moves in every case, even when no water follows, so its movement says nothing
        // about the drain.
        EXPECT_TRUE(level->animSplach->isPlaying());
        EXPECT_EQ(drain->isPlaying(), c.drains);
        EXPECT_EQ(level->bVodaAVypustena, c.forGood);
    }
}

// "Voda1" reaches the point where the water may change over. Open, water A stays on frame 1 and
// the tap is hidden; closed, it goes to frame 2, and the flow there must carry on from the open
// flow's frame so that the picture does not jump.
TEST(PlaythroughKanalizacePuzzle, TheClosedWaterTakesTheFlowOnAtTheSamePointAndTheOpenOneHidesTheTap) {
    Harness h;
    auto level = enterLit(h);
    ASSERT_TRUE(level) << h.report();
    h.global().enableSensor("Kohout1");
    h.sendLabel("Voda1");
    EXPECT_FALSE(h.sensor("Kohout1")->enabled());
    EXPECT_EQ(level->animVodaA->currentFrame(), 1);

    States::Kompotarna.vodaZavrena = true;
    TimelineMovie* openFlow = firstChild(firstChild(level->animVodaA.get()));
    ASSERT_TRUE(openFlow);
    // Any frame away from the start would do: a closed flow that began afresh would stand on 1,
    // not 17.
    openFlow->gotoAndPlay(17);
    h.sendLabel("Voda1");
    EXPECT_EQ(level->animVodaA->currentFrame(), 2);
    TimelineMovie* closedFlow = firstChild(firstChild(level->animVodaA.get()));
    ASSERT_TRUE(closedFlow);
    // Two different movies, so the equal frame below was carried over and is not the same object
    // read twice.
    EXPECT_NE(closedFlow, openFlow);
    EXPECT_EQ(closedFlow->currentFrame(), 17);
    EXPECT_TRUE(closedFlow->isPlaying());
}

// bVoda2 is a one-time permit for "VypustA". The test goes through it in three stages: no permit,
// so nothing drains; a permit with the closed water, which drains and uses it up; and a permit
// with the open water, which is kept for later.
TEST(PlaythroughKanalizacePuzzle, Voda2ArmsOneMoreDrainOfTheClosedWater) {
    Harness h;
    auto level = enterLit(h);
    ASSERT_TRUE(level) << h.report();
    // Not armed: nothing.
    level->animVodaA->gotoAndStop(2);
    TimelineMovie* drain = firstChild(level->animVodaA.get());
    ASSERT_TRUE(drain);
    h.sendLabel("VypustA");
    EXPECT_FALSE(drain->isPlaying());
    // "Voda2" stops its reporter, switches the lever on and arms the next "VypustA".
    drain->play();
    // Switched off first, so that the label can be seen to switch it on.
    h.global().disableSensor("Splach");
    // The second argument is the movie that reports the label; "Voda2" stops exactly that one.
    h.sendLabel("Voda2", drain);
    EXPECT_FALSE(drain->isPlaying());
    EXPECT_TRUE(h.sensor("Splach")->enabled());
    EXPECT_TRUE(level->bVoda2);
    h.sendLabel("VypustA");
    EXPECT_TRUE(drain->isPlaying());
    EXPECT_FALSE(level->bVoda2);
    // Armed while water A runs open: "VypustA" waits.
    level->animVodaA->gotoAndStop(1);
    level->bVoda2 = true;
    h.sendLabel("VypustA");
    EXPECT_FALSE(firstChild(level->animVodaA.get())->isPlaying());
    EXPECT_TRUE(level->bVoda2);
}

TEST(PlaythroughKanalizacePuzzle, TheUpperPlugReplaysOnlyPastFrameNinety) {
    struct Case {
        const char* marker;
        int frame;
        bool replays;
    };
    // The limit is tried from both sides, 91 and 90, in both layouts that have the plug.
    const Case cases[] = {
        {"Lednicka", 91, true}, {"Lednicka", 90, false}, {"Strojovna", 91, true}, {"Strojovna", 90, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.marker) + " at " + std::to_string(c.frame));
        Harness h;
        auto level = enterKanalizace(h, c.marker, true);
        ASSERT_TRUE(level) << h.report();
        // The plug has a different parent in each layout: the scene layer when coming from the
        // engine room, water B in the lit sewer. There it appears only once water B has run as far
        // as "SpuntNahore", hence the wait below.
        const platform::DisplayObjectContainer* holder = level->_layerScene.get();
        if (level->layout() == Layout::Lit) {
            h.sendLabel("KoloEnd");
            ASSERT_TRUE(h.runUntilLabel("SpuntNahore")) << h.report();
            holder = level->animVodaB.get();
        }
        auto plug = childMovie(holder, "SpuntZhup");
        ASSERT_TRUE(plug);
        // Held at the frame, so that the poke meets it there.
        plug->gotoAndStop(c.frame);
        // Cleared just before the poke, so that the count of exactly one sound and of no voices
        // covers the poke alone.
        h.record.clear();
        h.tap("SpuntNahore");
        if (c.replays) {
            ASSERT_EQ(h.record.sounds.size(), 1u);
            EXPECT_EQ(h.record.sounds[0].name, "Kanalizace/Spunt");
            EXPECT_DOUBLE_EQ(h.record.sounds[0].volume, 1);
            // The replay starts at frame 40. One frame more is allowed, as the movie may already
            // have moved on while the tap was played.
            EXPECT_GE(plug->currentFrame(), 40);
            EXPECT_LE(plug->currentFrame(), 41);
            EXPECT_TRUE(plug->isPlaying());
        } else {
            EXPECT_TRUE(h.record.sounds.empty());
            EXPECT_EQ(plug->currentFrame(), c.frame);
        }
        EXPECT_TRUE(h.record.voices.empty());
    }
}

TEST(PlaythroughKanalizacePuzzle, APokeOnTheUpperPlugSpeedsItUpForThreeSeconds) {
    // Frames the plug runs through in the first second after a poke at `frame` (or none), and in
    // the fourth. Its loop is 100 frames at 25 a second; the burst adds time to each tick, more for
    // the plain poke than for the replay, and is gone after 3 s.
    struct Counts {
        // -1 marks a run that found no plug. No real count can be negative, so such a run fails
        // the comparisons below.
        int first = -1, fourth = -1;
    };
    // A lambda that returns a value cannot use the ASSERT macros, which leave with a plain return.
    // So failures are noted with EXPECT and a missing plug returns the -1 counts.
    auto framesAfter = [](int frame, bool poke) {
        Counts counts;
        Harness h;
        auto level = enterKanalizace(h, "Strojovna", true);
        EXPECT_TRUE(level) << h.report();
        TimelineMovie* plug = level ? childMovie(level->_layerScene.get(), "SpuntZhup") : nullptr;
        if (!plug) return counts;
        plug->gotoAndPlay(frame);
        if (poke) h.tap("SpuntNahore");
        auto framesInASecond = [&] {
            // Read after the poke, so the replay's jump from 95 back to 40 is not counted as
            // frames played.
            const int from = plug->currentFrame();
            h.rt.stepFor(1000);
            // The remainder handles the loop's wrap: from frame 90 to 15 is (15 - 90 + 100) % 100
            // = 25. It holds only while fewer than 100 frames pass in a second.
            return (plug->currentFrame() - from + 100) % 100;
        };
        counts.first = framesInASecond();
        // With the second measured above, this brings the time to 3 s, so the next measurement
        // begins when the burst has ended.
        h.rt.stepFor(2000);
        counts.fourth = framesInASecond();
        return counts;
    };
    // 50 lies below the replay's limit, so that poke only speeds the loop up, while 95 lies beyond
    // it and also sends the plug back.
    const Counts plain = framesAfter(50, false);
    const Counts poked = framesAfter(50, true);
    const Counts replayed = framesAfter(95, true);
    EXPECT_NEAR(plain.first, 25, 2);
    // With about 25 frames for the plain run, the replay has to pass 40 and the plain poke has to
    // beat the replay by more than 10. All three are back at 25 in the fourth second.
    EXPECT_GT(replayed.first, plain.first + 15);
    EXPECT_GT(poked.first, replayed.first + 10);
    for (const Counts& counts : {plain, poked, replayed}) EXPECT_NEAR(counts.fourth, 25, 2);
}

// Before water B runs it has no plug in it, and the hot spot is off. Switched on by hand, it must
// cope with the missing child: the gnome answers and no plug sound is played.
TEST(PlaythroughKanalizacePuzzle, APokeWhileWaterBHoldsNoPlugIsADontKnow) {
    Harness h;
    auto level = enterLit(h);
    ASSERT_TRUE(level) << h.report();
    ASSERT_FALSE(level->animVodaB->getChildByName("SpuntZhup"));
    h.global().enableSensor("SpuntNahore");
    h.tap("SpuntNahore");
    EXPECT_EQ(h.record.voices, std::vector<std::string>{kVoiceDontKnow});
    EXPECT_FALSE(h.record.hasSound("Kanalizace/Spunt"));
}

TEST(PlaythroughKanalizacePuzzle, TheGnomesLinesAtTheBallThePlugBelowAndTheClosedHatch) {
    struct Case {
        const char* hotSpot;
        const char* voice;
    };
    const Case cases[] = {{"Koule", kVoiceNo}, {"SpuntDole", kVoiceNo}, {"Poklop", kVoiceDontKnow}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hotSpot);
        Harness h;
        auto level = enterLit(h);
        ASSERT_TRUE(level) << h.report();
        h.global().enableSensor(c.hotSpot);
        // The lower plug sits at the picture's bottom.
        level->focusTo(0, -1, Kanalizace::kWideZoom, false);
        // Time for the camera to arrive, so that the tap meets the hot spot where it then stands
        // on the screen.
        h.rt.stepFor(1000);
        h.tap(c.hotSpot);
        // The whole list is compared: one line and no second. The checks after it make sure that
        // the answer neither sends the gnome off nor uses the hot spot up.
        EXPECT_EQ(h.record.voices, std::vector<std::string>{c.voice});
        EXPECT_FALSE(level->animSkret->isPlaying());
        EXPECT_TRUE(h.sensor(c.hotSpot)->enabled());
    }
}

// With poklop2 set before the entry, "PoklopOn" plays nothing: the hatch keeps frame 1 and its
// "button" cursor. The tap goes by the flag and not by the picture, so the gnome still climbs down
// and says nothing.
TEST(PlaythroughKanalizacePuzzle, OnALaterVisitTheHatchStaysShutButStillSendsTheGnome) {
    Harness h;
    ASSERT_TRUE(h.enter("Kanalizace", "Lednicka", [] {
        States::Kompotarna.baterka = true;
        States::Kompotarna.poklop2 = true;
    }));
    auto level = h.level<Kanalizace>();
    ASSERT_TRUE(level);
    auto hatch = childMovie(level->_layerScene.get(), "Poklop");
    ASSERT_TRUE(hatch);
    h.sendLabel("Kohout2On");
    h.sendLabel("PoklopOn");
    EXPECT_FALSE(hatch->isPlaying());
    EXPECT_EQ(hatch->currentFrame(), 1);
    EXPECT_EQ(h.sensor("Poklop")->cursor(), "button");
    h.tap("Poklop");
    EXPECT_TRUE(level->animSkret->isPlaying());
    EXPECT_EQ(enabledSensors(h, kLitSensors), std::vector<std::string>{"BG"});
    EXPECT_TRUE(h.record.voices.empty());
}

TEST(PlaythroughKanalizacePuzzle, CoverFadesStartAnewAndKrytB1SwitchesThePlugOff) {
    Harness h;
    auto level = enterLit(h);
    ASSERT_TRUE(level) << h.report();
    h.global().enableSensor("SpuntNahore");
    h.sendLabel("KrytB1");
    EXPECT_FALSE(h.sensor("SpuntNahore")->enabled());
    h.rt.stepFor(1000);
    const double midway = level->sprKrytB->alpha();
    // A fade out begun meanwhile leaves the running fade in alone; the later one ends last.
    h.sendLabel("KrytB0");
    // Long enough for both fades to finish, so the value read is the final one and not a moment of
    // their overlap.
    h.rt.stepFor(4000);
    EXPECT_DOUBLE_EQ(level->sprKrytB->alpha(), 0) << "from " << midway;
    h.sendLabel("KrytA1");
    // Just over the 2.7 s of the fade in, so the cover must be fully opaque.
    h.rt.stepFor(2800);
    EXPECT_DOUBLE_EQ(level->sprKrytA->alpha(), 1);
    h.sendLabel("KrytA0");
    h.rt.stepFor(3800);
    EXPECT_DOUBLE_EQ(level->sprKrytA->alpha(), 0);
}

// ----------------------------------------------------------------------------- layouts without the puzzle

// The puzzle's labels and hatch where the layout lacks them: suite PlaythroughKanalizacePuzzle.

TEST(PlaythroughKanalizacePuzzle, LabelsAndTheHatchFindNothingInTheLayoutsWithoutThem) {
    const char* labels[] = {"Skret1", "Skret2", "KohHubOn", "Kohout2On", "Voda1", "VypustA", "Voda2",
                            "PoklopOn", "KA", "KB", "KC", "KA1", "KB1", "KC1", "KrytA1", "KrytA0",
                            "KrytB1", "KrytB0", "TestKola", "KoloEnd", "SpuntNahore", "Neznamy"};
    struct Case {
        const char* marker;
        bool baterka;
    };
    for (const Case c : {Case{"Lednicka", false}, Case{"Strojovna", false}}) {
        SCOPED_TRACE(c.marker);
        Harness h;
        ASSERT_TRUE(h.enter("Kanalizace", c.marker, [] {
            States::Kompotarna.baterka = false;
            // Closed water is the harder case: for it "Voda1" and "VypustA" reach for water A's
            // second frame and its drain, which these layouts do not have.
            States::Kompotarna.vodaZavrena = true;
        }));
        auto level = h.level<Kanalizace>();
        ASSERT_TRUE(level);
        // Counted after the entry, whose own fade is already on record. An equal count later means
        // that none of the labels began an exit.
        const std::size_t fades = h.record.fades.size();
        for (const char* label : labels) h.sendLabel(label);
        EXPECT_FALSE(States::Kompotarna.poklop2) << "no hatch opened";
        EXPECT_FALSE(level->bVodaBVypustena);
        EXPECT_FALSE(h.sensor("Poklop"));
        EXPECT_FALSE(h.sensor("P2"));
        EXPECT_EQ(h.record.fades.size(), fades);
        EXPECT_TRUE(h.record.sounds.empty());
        // Half a second more gives anything the labels might have started time to show; the level
        // must still be the current one.
        h.rt.stepFor(500);
        EXPECT_EQ(h.currentScene(), level);
    }
}

// ----------------------------------------------------------------------------- touches

TEST(PlaythroughKanalizace, ATapThatEndsACameraPanDoesNothing) {
    Harness h;
    auto level = enterLit(h);
    ASSERT_TRUE(level) << h.report();
    // The drag can move the camera only while the zoom is enabled; otherwise it would not be a pan
    // at all.
    level->setZoomEnabled(true);
    const platform::Point at = h.pointOf("Koule");
    h.pressAt(at);
    h.moveTo(platform::Point{at.x + 200, at.y + 150}, 6);
    // The finger comes back to where it went down, so the release is on the hot spot and the
    // distance between press and release is zero. Only the path in between tells this from a tap.
    h.moveTo(at, 6);
    h.release();
    EXPECT_TRUE(h.record.voices.empty());
    h.rt.stepFor(1000);
    // The counter-check: a plain tap on the same spot does get its answer, so the silence before
    // came from the pan.
    h.tap("Koule");
    EXPECT_EQ(h.record.voices, std::vector<std::string>{kVoiceNo});
}

TEST(PlaythroughKanalizace, TwoFingersLiftedTogetherOnTheTapActOnce) {
    Harness h;
    auto level = enterLit(h);
    ASSERT_TRUE(level) << h.report();
    h.global().enableSensor("Kohout1");
    h.tapWithTwoFingers("Kohout1");
    // Once: the water closed, and no "no" line of a second tap.
    EXPECT_TRUE(States::Kompotarna.vodaZavrena);
    EXPECT_TRUE(h.record.voices.empty());
}

// ----------------------------------------------------------------------------- leaving midway

TEST(PlaythroughKanalizace, LeavingWhileTheCoversFadeAndTheMoviesRunEndsTheirTweens) {
    Harness h;
    auto level = enterLit(h);
    ASSERT_TRUE(level) << h.report();
    h.sendLabel("KrytA1");
    h.sendLabel("KrytB0");
    h.tap("Splach");
    // Far shorter than a cover's fade, so the exit begins while the tweens are still running.
    h.rt.stepFor(300);
    h.sendLabel("OdchodLednicka");
    h.expectExitFade(0.4, "Kompotarna", "Kanal", true);
    ASSERT_TRUE(h.runUntilLevel("Kompotarna")) << h.report();
    // The test's shared_ptr keeps the object alive after the level is left, which is why its
    // members can still be read here.
    EXPECT_TRUE(level->isDisposed());
    EXPECT_FALSE(level->sprKrytA);
    // Runs past the end of both fades. A tween still alive would now be working on covers that the
    // level has already let go.
    h.rt.stepFor(4000);
    EXPECT_EQ(h.global().lastScenePosition, "Kanal");
}

TEST(PlaythroughKanalizace, LeavingBeforeTheCameraReturnsFromTheWalkPointDropsTheReturn) {
    Harness h;
    auto level = enterLit(h);
    ASSERT_TRUE(level) << h.report();
    // "P2" normally comes on with "SpuntNahore", at the end of the puzzle; enabling it by hand
    // skips the way there.
    h.global().enableSensor("P2");
    h.tap("P2");
    h.sendLabel("OdchodStrojovna");
    ASSERT_TRUE(h.runUntilLevel("Strojovna")) << h.report();
    auto next = h.currentScene();
    const double focusY = cameraOf(*next)._focusY;
    h.advanceWallClock(6600);
    EXPECT_EQ(cameraOf(*next)._focusY, focusY);
    EXPECT_EQ(h.currentScene(), next);
}

TEST(PlaythroughKanalizace, TheCameraComesBackFromTheWalkPointAfterSixAndAHalfSeconds) {
    Harness h;
    auto level = enterLit(h);
    ASSERT_TRUE(level) << h.report();
    h.global().enableSensor("P2");
    level->animSkret->stop();
    h.tap("P2");
    level->animSkret->stop(); // the gnome stays, so that the level is not left meanwhile
    h.rt.stepFor(3000);
    // A reference, so both checks below read the camera as it then is and not a copy from this
    // moment.
    const auto& cam = cameraOf(*level);
    EXPECT_NEAR(cam._focusY, cam._focusYMin, 1e-6) << "out towards -1 (clamped)";
    // The wall clock makes the return due; the frames stepped after it give the camera time to
    // travel back before it is measured.
    h.advanceWallClock(6500);
    h.rt.stepFor(3000);
    EXPECT_NEAR(cam._focusY, cam._focusYMax, 1e-6) << "back towards +1 (clamped)";
}

} // namespace
