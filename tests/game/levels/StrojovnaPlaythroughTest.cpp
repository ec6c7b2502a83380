// The engine room on the demo archive: the sewer road from the coin to the motor and out to the
// sewer, the fridge road with the battery, the walk back and the ladder, the pear room's flow,
// vessels and pears, the return to the engine room and the way out to the boudoir; the buttons,
// the robot and the key drops as tables; the pear landing as a table; the key and pear drags ending
// with their lift stopped; the pear room released while a pear is falling; and the level left in the
// middle of its drags, tweens and timers.
#include "game/levels/LevelHarness.h"
#include "game/levels/Routes.h"
#include "game/levels/StrojovnaRoute.h"

#include "States.h"
#include "core/Assets.h"
#include "core/FrameClock.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "display/TimelineSprite.h"
#include "platform/animation/Juggler.h"
#include "scenes/Strojovna.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace route = leveltest::route::strojovna;
using leveltest::DropRule;
using leveltest::Harness;
using leveltest::inOrder;
using pellimor::States;
using pellimor::Strojovna;
using pellimor::TimelineMovie;

// The unsigned result compares with sizes and with literals such as 0u without a signed/unsigned
// mismatch.
std::size_t count(const std::vector<std::string>& seen, const std::string& item) {
    return static_cast<std::size_t>(std::count(seen.begin(), seen.end(), item));
}

// A refusal. It is kept apart from kDontKnow, which the gnome says when a button or a vessel
// cannot act yet, so that the tables can tell the two answers apart.
constexpr const char* kNo = "Univerzal/SkretNe_";
constexpr const char* kDontKnow = "Univerzal/SkretNevim1_";
// The tests count this sound around a drop: it comes at once for a discarded pear and 350 ms later
// for one that lands.
constexpr const char* kPlaced = "Strojovna/HruskaPolozeni";

// Holds one game world in `h` and the level entered in `level`. The enter methods fill `level`,
// and the methods after them drive the level from there. Most of them use ASSERT, which on failure
// leaves the method and not the test, so a test that cannot go on without their result wraps the
// call in ASSERT_NO_FATAL_FAILURE.
class PlaythroughStrojovna : public ::testing::Test {
protected:
    // A new game world for the next row of a table: the last one's checks run as it ends.
    void restart() {
        // The order matters. The reference to the level goes before the world it lives in, and the
        // old world is gone before the next is built; assigning the new Harness straight away
        // would construct it while the old one still existed.
        level.reset();
        h.reset();
        // This state is static and outlives the Harness. Without the reset, a row that sets the
        // alien repairing or takes the battery would change the entry of the next one.
        States::Kompotarna.reset();
        h = std::make_unique<Harness>();
    }
    // Each test thus starts from the same state as each row of a table.
    void SetUp() override { restart(); }
    void TearDown() override {
        level.reset();
        h.reset();
    }
    // Takes seconds, while stepFor takes milliseconds: 0.6 becomes 600.
    void runFor(double seconds) { h->rt.stepFor(seconds * 1000); }

    // ---- entries
    void enterFromSewer() {
        ASSERT_TRUE(h->enter("Strojovna", "Kanalizace")) << h->report();
        level = h->level<Strojovna>();
        ASSERT_TRUE(level);
        ASSERT_TRUE(h->record.hasLabel("ZKanalu")) << "the gnome is up before the fade-in ends";
    }
    void enterFromFridgeRoom(bool repairing, bool battery = false) {
        // The flags are set through the entry's callback because the level lays itself out by
        // them: the ladder, the screws and the alien go by `repairing`, the battery on the wall by
        // `battery`.
        ASSERT_TRUE(h->enter("Strojovna", "Kompotarna", [&] {
            States::Kompotarna.ufonOpravuje = repairing;
            States::Kompotarna.baterka = battery;
        })) << h->report();
        level = h->level<Strojovna>();
        ASSERT_TRUE(level);
        ASSERT_TRUE(h->record.hasLabel("SkretA")) << "the gnome waits before the fade-in ends";
    }
    // Up the ladder into the pear room, with the gnome arrived there.
    void enterPearRoom() {
        // The alien has to be repairing, since the ladder's hot spot is closed otherwise.
        enterFromFridgeRoom(true);
        ASSERT_TRUE(route::climbToThePearRoom(*h));
        // roomToStage and pear go through this sprite without a check, so the entry ends by making
        // sure of it.
        ASSERT_TRUE(level->sprSceneHruskarna);
    }

    // ---- the sewer road
    // The coin in, then a button sends the robot out with its key, which it then holds out.
    void coinIn() {
        ASSERT_TRUE(route::coinIn(*h));
        ASSERT_TRUE(level->coinIn());
    }
    void robotOut(const std::string& button) {
        ASSERT_TRUE(route::robotOut(*h, button));
        ASSERT_TRUE(h->sensor("Klic")->enabled());
    }
    // A screw has three names: "Sroub2" is its own hot spot, "Sroub2B" the target that takes the
    // key, "Sroub2M" its movie. This method wants the one with the B.
    void turnScrew(const std::string& dropTarget) { ASSERT_TRUE(route::turnScrew(*h, dropTarget)); }
    void openMotor() {
        // Plays the whole way from a sewer entry, coin and robot included, until all four screws
        // have fallen; call it with nothing done before.
        ASSERT_TRUE(route::openMotor(*h));
        EXPECT_TRUE(h->record.hasLabel("MotorOpen"));
    }

    // ---- the pear room
    // The stage point of a point of the pear room.
    platform::Point roomToStage(double x, double y) const {
        // The result holds for the room's place and scale at this moment, so convert again after
        // either has changed. dropPearAt does that once its long move is over.
        platform::Point out{0, 0};
        level->sprSceneHruskarna->localToGlobal(platform::Point{x, y}, out);
        return out;
    }
    // A pear pressed out of `vessel` and let go where its drop point is (x, y) of the room.
    void dropPearAt(const std::string& vessel, double x, double y) {
        h->press(vessel);
        ASSERT_TRUE(level->dragHolder()) << "no pear taken";
        h->moveTo(roomToStage(x, y), 36); // while the lift runs
        // What counts for the drop is a point of the raised pear and not the finger. aimedAt gives
        // the finger position that brings that point to (x, y), and one more step goes there.
        h->moveTo(h->aimedAt(roomToStage(x, y), DropRule::RaisedUnscaled), 1);
        h->release();
    }
    // The flow closed and the falling pears stopped.
    void closeFlow() {
        // Close the flow before relying on a count: while it is open, new pears go on filling the
        // right vessel.
        ASSERT_TRUE(route::closeTheFlow(*h));
        ASSERT_FALSE(level->pearsFlowing());
    }
    platform::DisplayObject* pear(int n) const {
        // H8 is the top pear of the right vessel and H1 the bottom one. With seven pears left H8
        // has alpha 0 and H7 still alpha 1.
        return level->sprSceneHruskarna->getChildByName("H" + std::to_string(n));
    }

    // A missing movie gives -1, which matches no frame, so the comparison fails with a message
    // instead of reading through null.
    static int frameOf(const std::shared_ptr<TimelineMovie>& movie) { return movie ? movie->currentFrame() : -1; }
    // False stands for a closed hot spot and for one that does not exist. Where the difference
    // matters, ask h->sensor directly.
    bool on(const std::string& sensor) { return h->sensor(sensor) && h->sensor(sensor)->enabled(); }
    const leveltest::Record::Fade* fadeTo(const std::string& scene) const {
        // Takes the first fade that leads to the scene. The cuts between the two rooms carry an
        // empty scene name and are passed over. The pointer goes into the record, so use it before
        // more fades are recorded.
        for (const auto& f : h->record.fades)
            if (f.scene == scene) return &f;
        return nullptr;
    }
    // Call this after the next level has arrived, because it expects that scene among those loaded
    // and nothing else.
    void expectExit(const std::string& scene) {
        const leveltest::Record::Fade* fade = fadeTo(scene);
        // Fatal, since the checks after it read through the pointer.
        ASSERT_TRUE(fade) << h->report();
        EXPECT_TRUE(fade->toBlack);
        EXPECT_DOUBLE_EQ(fade->time, 0.4);
        EXPECT_EQ(fade->marker, "Strojovna");
        EXPECT_TRUE(fade->stopAtmo);
        EXPECT_EQ(h->record.scenesLoaded, std::vector<std::string>{scene});
        EXPECT_EQ(h->global().lastScenePosition, "Strojovna");
        // The engine room's loop fades out over the fade and half a second more; it never reports a
        // chapter (what the next level reports is its own).
        EXPECT_TRUE(std::find(h->record.events.begin(), h->record.events.end(), "stopLoop(Strojovna/MusicStroj, 0.9)") !=
                    h->record.events.end())
            << h->report();
        EXPECT_EQ(count(h->record.chapterMarks, "Strojovna"), 0u);
    }

    // Declared before `level`, so members destroyed in reverse order would also let go of the
    // level first, as restart and TearDown do by hand.
    std::unique_ptr<Harness> h;
    std::shared_ptr<Strojovna> level;
};

// ----------------------------------------------------------------------------- the two roads

TEST_F(PlaythroughStrojovna, TheSewerRoadTurnsTheFourScrewsStartsTheMotorAndLeavesForTheSewer) {
    enterFromSewer();
    EXPECT_TRUE(h->record.chapterMarks.empty());
    // The zoom wanted is capped by the camera's own zoomFactor, and the check follows suit: with a
    // zoomFactor of 0.2, the expected value would be 0.2.
    EXPECT_DOUBLE_EQ(cameraOf(*level)._focusZoom, std::min(0.25490196078431365, cameraOf(*level).zoomFactor));
    EXPECT_FALSE(level->_layerHvezdy) << "no stars";
    EXPECT_EQ(h->record.loopsStarted(), std::vector<std::string>{"Strojovna/MusicStroj"});
    EXPECT_DOUBLE_EQ(h->record.loops[0].fadeTime, 3);
    for (const char* name : {"Tlac1", "Tlac2", "Mince", "Sroub1", "Sroub2", "Sroub3", "Sroub4", "P1"})
        EXPECT_TRUE(on(name)) << name;
    EXPECT_FALSE(level->animSkret) << "the gnome in the room is not looked up from the sewer";
    EXPECT_EQ(frameOf(level->animPas), 2);

    // A failed ASSERT inside openMotor would return from openMotor alone and let the test run on
    // with the cover still closed.
    ASSERT_NO_FATAL_FAILURE(openMotor());
    EXPECT_EQ(level->screwsHolding(), 0);
    EXPECT_FALSE(level->sprKryt->visible());
    EXPECT_TRUE(on("M1") && on("M2"));
    // The callback runs in the middle of the route, once the motor has been tapped. By then both
    // motor hot spots are closed and the level has let go of the running part.
    ASSERT_TRUE(route::startTheMotor(*h, [&](std::string_view) {
        EXPECT_FALSE(on("M1") || on("M2"));
        EXPECT_FALSE(level->animMotorBeh);
    }));
    EXPECT_TRUE(h->record.hasLabel("OdchodKanal"));
    // The shared state as the exit leaves it, before the sewer reads it.
    EXPECT_TRUE(States::Kompotarna.ufonOpravuje);
    EXPECT_FALSE(States::Kompotarna.baterka);
    ASSERT_TRUE(h->runUntilLevel("Kanalizace"));

    expectExit("Kanalizace");
    // The first key fits screws 1, 2 and 3, hence three falls in the robot's first outing. Then it
    // goes back, the light goes off and the coin comes out; a second coin and a second outing
    // bring the key for screw 4, and with the fourth fall the motor opens.
    EXPECT_TRUE(inOrder(h->record.labels, {"LED1", "Mince1", "Robot", "SroubPada", "SroubPada", "SroubPada",
                                          "RobotZpet", "LED0", "MinceVenku", "LED1", "Robot", "SroubPada",
                                          "MotorOpen", "StrojE2", "StrojE3", "Remenice1", "SkretUtek",
                                          "OdchodKanal"}))
        << h->report();
    EXPECT_TRUE(inOrder(h->record.soundNames(), {"Strojovna/StrojE2", "Strojovna/StrojE3"}));
}

TEST_F(PlaythroughStrojovna, TheFridgeRoadClimbsToThePearRoomEmptiesTheVesselAndLeavesForTheBoudoir) {
    enterFromFridgeRoom(true);
    // Each moment is noted as it is reported. Comparing the whole list at the end shows that no
    // block of checks below was skipped because its moment did not come.
    std::vector<std::string> moments;
    const auto look = [&](std::string_view moment) {
        moments.emplace_back(moment);
        if (moment == "Zebrik") {
            EXPECT_EQ(frameOf(level->animSkret), 5);
        } else if (moment == "OdchodKompot") {
            // Copied, because later fades are added to the same record. An empty scene name marks
            // a cut inside the level, and the marker tells which room it leads to.
            const leveltest::Record::Fade cut = h->record.fades.back();
            EXPECT_TRUE(cut.toBlack && cut.stopAtmo && cut.scene.empty());
            EXPECT_DOUBLE_EQ(cut.time, 0.4);
            EXPECT_EQ(cut.marker, "KHruskam");
            EXPECT_TRUE(States::Kompotarna.ufonOpravuje);
        } else if (moment == "pear room") {
            EXPECT_FALSE(States::Kompotarna.ufonOpravuje) << "cleared when the pear room is shown";
            // The engine room is hidden and kept while the pear room is the active layer, and
            // AnimSkretLayer goes on pointing at it.
            EXPECT_EQ(level->_layerScene, level->sprSceneHruskarna);
            EXPECT_FALSE(level->sprSceneStrojovna->visible());
            EXPECT_EQ(level->AnimSkretLayer, level->sprSceneStrojovna);
            EXPECT_EQ(frameOf(level->animUfon), 5);
            EXPECT_FALSE(on("NadobaR") || on("NadobaL") || on("P3") || on("Paka2") || on("Zebrik"));
            EXPECT_EQ(h->record.fades.back().marker, "Hrusky");
        } else if (moment == "SkretHrusky") {
            // These four open when the gnome arrives. Paka2 is not among them, as the flow is open
            // at first and there is nothing to open.
            for (const char* name : {"Paka1", "NadobaL", "NadobaR", "P3"})
                EXPECT_TRUE(on(name)) << name;
        } else if (moment == "NadobaR") {
            // The tap on the empty vessel sends the gnome in, and from then on no hot spot may
            // interrupt him.
            EXPECT_FALSE(on("NadobaR") || on("NadobaL") || on("Paka1") || on("Paka2") || on("P3"));
        } else if (moment == "SkretDoNadoby") {
            EXPECT_EQ(h->record.fades.back().marker, "DoSkla");
        } else if (moment == "engine room") {
            // The engine room as the visit left it, its screws and cover shown again.
            EXPECT_EQ(level->_layerScene, level->sprSceneStrojovna);
            EXPECT_TRUE(level->sprSceneStrojovna->visible());
            EXPECT_EQ(frameOf(level->animUfon), 1);
            EXPECT_EQ(frameOf(level->animPas), 3);
            EXPECT_EQ(frameOf(level->animSkret), 1);
            EXPECT_EQ(frameOf(level->animKrytPad), 1);
            EXPECT_TRUE(level->sprKryt->visible());
            for (const char* screw : {"Sroub1M", "Sroub2M", "Sroub3M", "Sroub4M"})
                EXPECT_TRUE(level->sprSceneStrojovna->getChildByName(screw)->visible()) << screw;
            EXPECT_EQ(h->record.fades.back().marker, "Sklo");
            // The camera at once at the top of the ladder, the room following it at the new zoom.
            EXPECT_DOUBLE_EQ(cameraOf(*level)._focusZoom,
                             std::min(0.5298304375130283, cameraOf(*level).zoomFactor));
            // The camera's zoom is set at once, but the room takes its scale from it on the next
            // frame.
            h->frame();
            EXPECT_DOUBLE_EQ(level->sprSceneStrojovna->scaleX(), 1 + cameraOf(*level).scalePercent);
            // One start belongs to the entry from the fridge room and one to the return from the
            // pear room.
            EXPECT_EQ(count(h->record.loopsStarted(), "Strojovna/MusicStroj"), 2u) << "again with the engine room";
            EXPECT_FALSE(on("Zebrik") || on("P0") || on("Ufon") || on("Baterka"));
        }
    };
    ASSERT_TRUE(route::climbToThePearRoom(*h, look));
    // The flow has to be closed before the vessel is emptied. Otherwise new pears would replace
    // those taken out, and the gnome gets in only with the vessel empty and the pears stopped.
    ASSERT_NO_FATAL_FAILURE(closeFlow());
    EXPECT_EQ(level->pearsInRightVessel(), 8);
    ASSERT_TRUE(route::emptyTheRightVessel(*h));
    EXPECT_EQ(level->pearsInRightVessel(), 0);
    ASSERT_TRUE(route::intoTheVessel(*h, look));
    EXPECT_TRUE(h->record.hasLabel("OdchodBudoar"));
    EXPECT_EQ(moments, (std::vector<std::string>{"Zebrik", "OdchodKompot", "pear room", "SkretHrusky", "NadobaR",
                                                 "SkretDoNadoby", "engine room"}));
    EXPECT_FALSE(States::Kompotarna.ufonOpravuje);
    EXPECT_FALSE(States::Kompotarna.baterka);
    ASSERT_TRUE(h->runUntilLevel("Budoar"));

    expectExit("Budoar");
}

TEST_F(PlaythroughStrojovna, TheWalkPointLeadsBackToTheFridgeRoom) {
    enterFromFridgeRoom(false);
    ASSERT_TRUE(route::walkBack(*h, [&](std::string_view) {
        EXPECT_EQ(frameOf(level->animSkret), 4);
        EXPECT_FALSE(on("P0") || on("Ufon"));
    }));
    EXPECT_TRUE(h->record.hasLabel("OdchodLednicka"));
    EXPECT_FALSE(States::Kompotarna.ufonOpravuje);
    EXPECT_FALSE(States::Kompotarna.baterka);
    ASSERT_TRUE(h->runUntilLevel("Kompotarna"));
    expectExit("Kompotarna");
}

// ----------------------------------------------------------------------------- the route's visits

// The state each visit of the game's route finds, as the visits before it leave it.
// Left by the fridge room's fall in.
void afterTheFall() {
    leveltest::route::setRouteState(leveltest::route::kAfterTheFall);
}
// Left by this room's first visit, the fridge room's second and the lit sewer.
void afterTheLitSewer() {
    leveltest::route::setRouteState(leveltest::route::kAfterTheLitSewer);
}
// Left by the motor here, the sewer walked through from this room and the fridge room up from it.
void backThroughTheFridgeRoom() {
    leveltest::route::setRouteState(leveltest::route::kBackThroughTheFridgeRoom);
}

TEST_F(PlaythroughStrojovna, EachVisitOfTheRouteFromTheStateTheVisitsBeforeLeave) {
    namespace r = leveltest::route;
    // The rows are three visits to the same room. Two share the entry from "Kompotarna" and differ
    // in the state they find, which decides whether the gnome can leave by the walk point or climb
    // the ladder.
    const r::Visit visits[] = {
        {"Kompotarna", afterTheFall, r::strojovnaToKompotarna, "OdchodLednicka", "Kompotarna", "Strojovna",
         r::kAfterTheBattery, {}},
        {"Kanalizace", afterTheLitSewer, r::strojovnaToKanalizace, "OdchodKanal", "Kanalizace", "Strojovna",
         r::kAfterTheMotor, {}},
        {"Kompotarna", backThroughTheFridgeRoom, r::strojovnaToBudoar, "OdchodBudoar", "Budoar", "Strojovna",
         r::kAfterThePearRoom, {}},
    };
    for (const r::Visit& visit : visits) {
        // Each row sets up its own state, so a visit does not depend on the row before it having
        // gone well. playVisit enters the level itself, and the fixture's `level` stays null.
        restart();
        // No chapter of its own: the save slots stand as the visits before left them.
        r::playVisit(*h, "Strojovna", visit);
    }
}

// ----------------------------------------------------------------------------- entries

TEST_F(PlaythroughStrojovna, FromTheFridgeRoomTheAlienRepairingOpensTheLadderAndHidesTheScrews) {
    struct Case {
        bool repairing;
        int alien, belt, cover;
        bool coverShown, screwsShown, motorRunning, repairAtTwo;
    };
    // While the alien repairs, the belt stands on frame 1, the cover on frame 21, and the sprites
    // of cover and screws are hidden; otherwise the belt is on 2, the cover on 1 and everything is
    // shown.
    for (const Case c : {Case{true, 3, 1, 21, false, false, false, true},
                         Case{false, 1, 2, 1, true, true, true, false}}) {
        SCOPED_TRACE(c.repairing ? "repairing" : "not repairing");
        restart();
        // Fixed before the entry, because the repair loop may already draw while the room fades
        // in. 0.9 is above the one half below which it steps back, so the alien's frame 3 can be
        // relied on.
        h->fixRandom({0.9}); // the alien's repair loop never steps back
        enterFromFridgeRoom(c.repairing);
        EXPECT_EQ(frameOf(level->animUfon), c.alien);
        EXPECT_EQ(frameOf(level->animPas), c.belt);
        EXPECT_EQ(frameOf(level->animKrytPad), c.cover);
        EXPECT_EQ(frameOf(level->animSkret), 2);
        EXPECT_EQ(level->sprKryt->visible(), c.coverShown);
        for (const char* screw : {"Sroub1M", "Sroub2M", "Sroub3M", "Sroub4M"})
            EXPECT_EQ(level->sprSceneStrojovna->getChildByName(screw)->visible(), c.screwsShown) << screw;
        ASSERT_TRUE(level->animMotorBeh);
        EXPECT_EQ(level->animMotorBeh->isPlaying(), c.motorRunning) << "the motor stops with its running part";
        // The child lookup hands out a plain DisplayObject pointer. Going through sharedFromThis
        // gives a reference that can be cast to the movie.
        auto repair = std::dynamic_pointer_cast<TimelineMovie>(
            level->sprSceneStrojovna->getChildByName("MotorOprava")->sharedFromThis());
        ASSERT_TRUE(repair);
        EXPECT_EQ(repair->currentFrame(), c.repairAtTwo ? 2 : 1);
        if (c.repairAtTwo) {
            EXPECT_FALSE(repair->childAt(4)->visible());
        }
        // The ladder and the alien exclude each other: one of the two is open, depending on the
        // repair. The walk point and the battery are open either way.
        EXPECT_EQ(on("Zebrik"), c.repairing);
        EXPECT_EQ(on("Ufon"), !c.repairing);
        EXPECT_TRUE(on("P0") && on("Baterka"));
        EXPECT_FALSE(level->animRobot || level->animSkretDole) << "the sewer's children are not looked up";
        EXPECT_TRUE(h->record.chapterMarks.empty());
    }
}

TEST_F(PlaythroughStrojovna, TheAlienRefusesTheGnomeWhileItIsNotRepairing) {
    enterFromFridgeRoom(false);
    h->tap("Ufon");
    EXPECT_EQ(h->record.voices, std::vector<std::string>{kNo});
}

TEST_F(PlaythroughStrojovna, TheBatteryIsTakenOnceAndStaysTaken) {
    enterFromFridgeRoom(false);
    EXPECT_TRUE(level->sprSceneStrojovna->getChildByName("BaterkaZed")->visible());
    // The shared flag is set at the label at which the gnome takes the battery, not at the tap. On
    // his return the walk point and the alien open again and the battery's hot spot stays closed.
    ASSERT_TRUE(route::takeTheBattery(*h, [&](std::string_view moment) {
        if (moment == "Baterka") {
            EXPECT_EQ(frameOf(level->animSkret), 3);
            EXPECT_FALSE(on("Baterka") || on("P0") || on("Ufon"));
        } else if (moment == "VzalBaterku") {
            EXPECT_TRUE(States::Kompotarna.baterka);
        } else if (moment == "SkretA") {
            EXPECT_TRUE(on("P0") && on("Ufon"));
            EXPECT_FALSE(on("Baterka")) << "the battery is gone";
        }
    }));
    EXPECT_TRUE(States::Kompotarna.baterka);

    // On the next visit the wall shows no battery and its hot spot never opens.
    restart();
    // The restart has cleared the flag, so the taken battery is passed in the way a later visit
    // would find it.
    enterFromFridgeRoom(false, true);
    EXPECT_FALSE(level->sprSceneStrojovna->getChildByName("BaterkaZed")->visible());
    EXPECT_FALSE(on("Baterka"));
    EXPECT_TRUE(on("P0"));
}

TEST_F(PlaythroughStrojovna, TheEntryFadesAndTheCutsFadeInsDoNothing) {
    // "KHruskam" and "DoSkla" are left out: they mark the two fades to black between the rooms,
    // and their end does switch the scene. The markers here belong to entries or to fade-ins.
    for (const char* marker : {"Kanalizace", "Kompotarna", "", "Hrusky", "Sklo"}) {
        SCOPED_TRACE(marker);
        restart();
        enterFromFridgeRoom(false);
        auto l = level;
        const std::size_t fades = h->record.fades.size();
        // The marker has to be in place before the label is sent, since it tells the level which
        // fade has ended.
        h->global().lastScenePosition = marker;
        h->sendLabel("onZatmeni");
        h->frame();
        EXPECT_EQ(h->record.fades.size(), fades);
        EXPECT_FALSE(l->sprSceneHruskarna);
        EXPECT_EQ(l->_layerScene, l->sprSceneStrojovna);
    }
}

// ----------------------------------------------------------------------------- buttons, LED, robot

// The machinery, from the buttons and the key to the motor below: suite PlaythroughStrojovnaStroj.
using PlaythroughStrojovnaStroj = PlaythroughStrojovna;

TEST_F(PlaythroughStrojovnaStroj, AButtonsReleaseByTheLedAndTheRobot) {
    struct Case {
        const char* button;
        int led, robot;      // before the release
        int ledAfter, robotAfter;
        bool robotGoesBack;  // its arm plays back and the key's hot spot closes
        bool dontKnow;
    };
    // LED 2 is the coin's light. Robot 1 is at home, 2 holds out the first button's key, 3 the
    // second's. A robot at home goes out if the light is on, and the light drops to 1. A robot
    // that is out goes back for its own button whatever the light. All else gets the don't-know
    // line.
    const Case cases[] = {
        {"Tlac1", 2, 1, 1, 2, false, false}, // out with the first key
        {"Tlac2", 2, 1, 1, 3, false, false}, // out with the second key
        {"Tlac1", 1, 2, 1, 2, true, false},  // the same button again: back
        {"Tlac2", 1, 3, 1, 3, true, false},
        {"Tlac1", 1, 3, 1, 3, false, true},  // the other button's key is out
        {"Tlac2", 2, 2, 2, 2, false, true},
        {"Tlac1", 1, 1, 1, 1, false, true},  // no coin light
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " LED " + std::to_string(c.led) + " robot " + std::to_string(c.robot));
        restart();
        enterFromSewer();
        auto l = level;
        // The frames are set directly, which reaches every pair of light and robot without playing
        // the coin.
        l->animLED->gotoAndStop(c.led);
        l->animRobot->gotoAndStop(c.robot);
        // Opened by hand, so that the rows in which the robot goes back can show it closing.
        h->global().enableSensor("Klic");
        h->tap(c.button);
        EXPECT_EQ(l->animLED->currentFrame(), c.ledAfter);
        EXPECT_EQ(l->animRobot->currentFrame(), c.robotAfter);
        EXPECT_EQ(l->animTlac1->currentFrame(), 1);
        EXPECT_EQ(l->animTlac2->currentFrame(), 1);
        // The arm belongs to the robot's present frame, so it is looked up after the tap. When the
        // robot goes back, its frame stays at 2 or 3 as long as the arm plays; it returns to 1 at
        // the label "RobotZpet".
        auto* arm = dynamic_cast<TimelineMovie*>(l->animRobot->childAt(0));
        if (c.robotGoesBack) {
            ASSERT_TRUE(arm);
            EXPECT_TRUE(arm->isPlaying());
            EXPECT_FALSE(h->sensor("Klic")->enabled());
        } else {
            EXPECT_TRUE(h->sensor("Klic")->enabled());
        }
        EXPECT_EQ(h->record.voices, c.dontKnow ? std::vector<std::string>{kDontKnow} : std::vector<std::string>{});
    }
}

TEST_F(PlaythroughStrojovnaStroj, ThePressedButtonPlaysUntilItsRelease) {
    enterFromSewer();
    h->press("Tlac2");
    EXPECT_TRUE(level->animTlac2->isPlaying());
    h->release();
    EXPECT_EQ(level->animTlac2->currentFrame(), 1);
}

TEST_F(PlaythroughStrojovnaStroj, TheRobotWaitsWithItsKeyOnlyWhileTheCoinIsIn) {
    enterFromSewer();
    level->animLED->gotoAndStop(2); // lit, but no coin in
    h->tap("Tlac1");
    // The button goes by the light and lets the robot out. Whether its key may be taken is decided
    // at this label by the coin, so without one the hot spot stays closed and the robot turns
    // back.
    ASSERT_TRUE(h->runUntilLabel("Robot"));
    EXPECT_FALSE(on("Klic"));
    ASSERT_TRUE(h->runUntilLabel("RobotZpet"));
    EXPECT_EQ(level->animRobot->currentFrame(), 1);
}

TEST_F(PlaythroughStrojovnaStroj, TheCoinComingOutTakesTheKeyBackUnlessItIsBeingDragged) {
    for (const bool dragging : {false, true}) {
        SCOPED_TRACE(dragging ? "dragging" : "not dragging");
        restart();
        enterFromSewer();
        auto l = level;
        // The coin is put in for real here, because the key opens at "Robot" only if the level
        // counts the coin as in.
        h->tap("Mince");
        ASSERT_TRUE(h->runUntilLabel("Mince1"));
        h->tap("Tlac1");
        ASSERT_TRUE(h->runUntilLabel("Robot"));
        if (dragging) h->press("Klic");
        // Sent by hand, so the coin comes out exactly while the key is held, or while it is not.
        h->sendLabel("MinceVenku");
        EXPECT_TRUE(h->sensor("Mince")->enabled());
        auto* arm = dynamic_cast<TimelineMovie*>(l->animRobot->childAt(0));
        ASSERT_TRUE(arm);
        // With the key in the player's hand the robot must wait, as the key may still come back to
        // it; so the arm stands still and the hot spot stays open.
        EXPECT_EQ(arm->isPlaying(), !dragging);
        EXPECT_EQ(h->sensor("Klic")->enabled(), dragging);
        // Ends the drag before the next row throws this world away.
        if (dragging) h->release();
    }
}

// ----------------------------------------------------------------------------- the key

TEST_F(PlaythroughStrojovnaStroj, TheKeyOpensOnlyTheDropTargetsOfTheScrewsItFitsThatStillHold) {
    enterFromSewer();
    coinIn();
    robotOut("Tlac1");
    // The first key fits screws 1, 2 and 3. With screw 2 turned, the press below may open the
    // targets of 1 and 3 alone: 2 no longer holds and 4 needs the other key.
    turnScrew("Sroub2B");
    EXPECT_FALSE(on("Sroub2") || on("Sroub2B"));
    EXPECT_TRUE(std::dynamic_pointer_cast<TimelineMovie>(
                    level->sprSceneStrojovna->getChildByName("Sroub2M")->sharedFromThis())
                    ->currentFrame() > 1)
        << "screw 2 has turned";
    h->press("Klic");
    ASSERT_TRUE(level->dragHolder());
    EXPECT_EQ(level->dragHolder()->name(), "Klic");
    // During a drag the key in the robot's hand is hidden and a picture in the drag holder moves
    // instead. Letting go without a hit shows the first one again and closes the targets.
    EXPECT_EQ(level->objKlic->alpha(), 0);
    EXPECT_TRUE(on("Sroub1B") && on("Sroub3B"));
    EXPECT_FALSE(on("Sroub2B") || on("Sroub4B"));
    h->release();
    EXPECT_EQ(level->objKlic->alpha(), 1) << "back in the robot's hand";
    for (const char* target : {"Sroub1B", "Sroub2B", "Sroub3B", "Sroub4B"})
        EXPECT_FALSE(on(target)) << target;
}

TEST_F(PlaythroughStrojovnaStroj, KeyDropsByTheKeyAndWhereItLands) {
    struct Case {
        const char* button; // the key the robot holds out
        const char* onto;   // the hot spot at the drop point
        const char* turned; // the screw that turns, or none
        bool no;
    };
    // Names with a B are the targets, those without are the screws' own hot spots. A drop counts
    // on an open target. Any other hot spot brings the refusal, except the key's own, which means
    // the key was put back.
    const Case cases[] = {
        {"Tlac1", "Sroub1B", "Sroub1", false},
        {"Tlac1", "Sroub3B", "Sroub3", false},
        {"Tlac1", "Sroub4", nullptr, true},  // screw 4's target stays closed for the first key
        {"Tlac1", "Tlac2", nullptr, true},   // any other hot spot
        {"Tlac1", "Klic", nullptr, false},   // the key's own: nothing
        {"Tlac2", "Sroub4B", "Sroub4", false},
        {"Tlac2", "Sroub1", nullptr, true},  // the second key over screw 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " onto " + c.onto);
        restart();
        enterFromSewer();
        auto l = level;
        h->tap("Mince");
        ASSERT_TRUE(h->runUntilLabel("Mince1"));
        h->tap(c.button);
        ASSERT_TRUE(h->runUntilLabel("Robot"));
        h->drag("Klic", c.onto, DropRule::Bare);
        EXPECT_FALSE(l->dragHolder());
        EXPECT_EQ(h->record.voices, c.no ? std::vector<std::string>{kNo} : std::vector<std::string>{});
        for (const char* screw : {"Sroub1", "Sroub2", "Sroub3", "Sroub4"}) {
            // The null test has to come first, since a std::string must not be built from a null
            // pointer. Rows without a screw thus expect all four to stay as they are.
            const bool turned = c.turned && std::string(c.turned) == screw;
            EXPECT_EQ(h->sensor(screw)->enabled(), !turned) << screw;
            auto movie = std::dynamic_pointer_cast<TimelineMovie>(
                l->sprSceneStrojovna->getChildByName(std::string(screw) + "M")->sharedFromThis());
            EXPECT_EQ(movie->isPlaying(), turned) << screw;
        }
    }
}

TEST_F(PlaythroughStrojovnaStroj, APressOnTheKeyStartsNoDragWhileTheRobotHoldsNoKeyOut) {
    enterFromSewer();
    coinIn();
    robotOut("Tlac1");
    ASSERT_TRUE(level->objKlic);
    // The robot back in its place while the key's hot spot is still open: there is no key image for
    // that frame, so the press does nothing.
    level->animRobot->gotoAndStop(1);
    ASSERT_TRUE(on("Klic"));
    h->press("Klic");
    EXPECT_FALSE(level->dragHolder());
    // The picture looked up earlier is still held, and the press must not hide it.
    EXPECT_EQ(level->objKlic->alpha(), 1);
    h->release();
    for (const char* target : {"Sroub1B", "Sroub2B", "Sroub3B", "Sroub4B"})
        EXPECT_FALSE(on(target)) << target;
    // No key picture was even looked for.
    EXPECT_TRUE(std::none_of(h->logLines.begin(), h->logLines.end(),
                             [](const std::string& l) { return l.find("key picture") != std::string::npos; }))
        << h->report();
}

TEST_F(PlaythroughStrojovnaStroj, APressOnTheKeyBeforeItsPictureIsPlacedDoesNothing) {
    enterFromSewer();
    // Unlike in the test before, the robot has not been out yet, so the level has no key picture
    // at all.
    ASSERT_FALSE(level->objKlic);
    level->animRobot->gotoAndStop(1);
    h->global().enableSensor("Klic");
    h->press("Klic");
    EXPECT_FALSE(level->dragHolder());
    h->release();
}

TEST_F(PlaythroughStrojovnaStroj, TheKeyDroppedDuringItsLiftLeavesNoTweenOnTheReleasedPicture) {
    enterFromSewer();
    coinIn();
    robotOut("Tlac1");
    h->press("Klic");
    ASSERT_TRUE(level->dragHolder());
    // After the drop this pointer is no more than a key for asking the clock about tweens; it must
    // not be read through then.
    platform::DisplayObject* picture = level->dragHolder()->childAt(0);
    ASSERT_TRUE(picture);
    // One frame passes so that the lift is under way before the drop.
    h->frame();
    ASSERT_TRUE(pellimor::frameClock().containsTweens(picture)) << "the lift runs for half a second";
    // A single step keeps the drop within the half second of the lift. A longer move would let the
    // tween end by itself, and the test would show nothing.
    h->moveTo(h->aimedAt(h->pointOf("Sroub1B"), DropRule::Bare), 1);
    h->release();
    EXPECT_FALSE(level->dragHolder());
    EXPECT_FALSE(pellimor::frameClock().containsTweens(picture));
    EXPECT_FALSE(on("Sroub1")) << "the drop counted";
    // Steps past the point at which the lift would have ended, so that a tween left behind would
    // have run.
    runFor(0.6);
}

// ----------------------------------------------------------------------------- screws and motor

TEST_F(PlaythroughStrojovnaStroj, ThreeFallenScrewsOnlyCountTheFourthDropsTheCover) {
    enterFromSewer();
    for (int i = 1; i <= 3; ++i) {
        h->sendLabel("SroubPada");
        // The count goes 3, 2, 1 over the first three labels, and the cover keeps still. Sending
        // the labels by hand leaves key and robot out of it.
        EXPECT_EQ(level->screwsHolding(), 4 - i);
        EXPECT_EQ(level->animKrytPad->currentFrame(), 1);
        EXPECT_TRUE(level->sprKryt->visible());
    }
    h->sendLabel("SroubPada");
    EXPECT_EQ(level->screwsHolding(), 0);
    EXPECT_TRUE(level->animKrytPad->isPlaying());
    EXPECT_FALSE(level->sprKryt->visible());
}

TEST_F(PlaythroughStrojovnaStroj, TheMotorsRunningPartKeepsInStepUntilTheMotorIsTapped) {
    enterFromSewer();
    ASSERT_TRUE(level->animMotorBeh);
    TimelineMovie* running = level->animMotorBeh.get();
    ASSERT_TRUE(h->runUntilLabel("MotorReset"));
    EXPECT_TRUE(running->isPlaying());
    // Opens the motor's hot spots without the four screws.
    h->sendLabel("MotorOpen");
    h->tap("M2");
    EXPECT_TRUE(level->animMotor->isPlaying());
    // The tap lets go of the running part. The motor's movie goes on sending "MotorReset", and the
    // level has to cope with the label while that member is null.
    EXPECT_FALSE(level->animMotorBeh);
    ASSERT_TRUE(h->runUntilLabel("MotorReset")) << "nothing to keep in step any more";
}

TEST_F(PlaythroughStrojovnaStroj, TheBeltStopsAndTheMotorSoundFadesAtTheBelt) {
    for (const bool sound : {false, true}) {
        SCOPED_TRACE(sound ? "with the motor's sound" : "without");
        restart();
        enterFromSewer();
        auto l = level;
        if (sound) {
            // Both labels are sent because the motor's sound is made of two, one after the other,
            // and the level holds the running one until the belt stops.
            h->sendLabel("StrojE2");
            h->sendLabel("StrojE3");
            ASSERT_TRUE(l->motorSound());
        }
        // Taken before the label, while the belt is known to run, so that its stop can be seen on
        // the same movie.
        auto* belt = dynamic_cast<TimelineMovie*>(l->animPas->childAt(0));
        ASSERT_TRUE(belt && belt->isPlaying());
        h->sendLabel("Remenice1");
        EXPECT_FALSE(belt->isPlaying());
        EXPECT_EQ(l->animUfon->currentFrame(), 2);
        EXPECT_FALSE(l->motorSound());
        EXPECT_TRUE(inOrder(h->record.soundNames(),
                            sound ? std::vector<std::string>{"Strojovna/StrojE2", "Strojovna/StrojE3"}
                                  : std::vector<std::string>{}));
    }
}

TEST_F(PlaythroughStrojovnaStroj, TheAlienRepairsInALoopOfOilingAndMending) {
    enterFromSewer();
    // Two draws for two ends of the mending: 0.49 is below one half and sends the alien from frame
    // 3 back to 2 to oil again, 0.5 is not below it and leaves him on 3.
    h->fixRandom({0.49, 0.5});
    h->sendLabel("Remenice1");
    ASSERT_TRUE(h->runUntilLabel("OlejLoop"));
    // The label comes first and the change of frame shows after it, hence a frame between each
    // label and its check.
    h->frame();
    EXPECT_EQ(level->animUfon->currentFrame(), 3);
    ASSERT_TRUE(h->runUntilLabel("OpravLoop"));
    h->frame();
    EXPECT_EQ(level->animUfon->currentFrame(), 2) << "a draw below one half steps back";
    ASSERT_TRUE(h->runUntilLabel("OlejLoop"));
    ASSERT_TRUE(h->runUntilLabel("OpravLoop"));
    h->frame();
    EXPECT_EQ(level->animUfon->currentFrame(), 3) << "a draw of one half stays";
}

// ----------------------------------------------------------------------------- the pear room

// The pear room's flow, vessels and pears: suite PlaythroughStrojovnaHruskarna.
using PlaythroughStrojovnaHruskarna = PlaythroughStrojovna;

TEST_F(PlaythroughStrojovnaHruskarna, PearsComeOutOfTheRightVesselFromTheTop) {
    enterPearRoom();
    ASSERT_NO_FATAL_FAILURE(closeFlow());
    ASSERT_EQ(level->pearsInRightVessel(), 8);
    h->press("NadobaR");
    EXPECT_EQ(level->pearsInRightVessel(), 7);
    EXPECT_EQ(pear(8)->alpha(), 0);
    EXPECT_EQ(pear(7)->alpha(), 1);
    EXPECT_TRUE(h->record.hasSound("Strojovna/HruskaVzani"));
    // The pear has to go to the other vessel. Let go over its own it could be put back, and the
    // next press would start from eight again.
    h->moveTo(h->aimedAt(h->pointOf("NadobaL"), DropRule::RaisedUnscaled));
    h->release();
    h->press("NadobaR");
    EXPECT_EQ(level->pearsInRightVessel(), 6);
    EXPECT_EQ(pear(7)->alpha(), 0);
    h->release();
}

TEST_F(PlaythroughStrojovnaHruskarna, APearLandsInTheVesselNearestItsDropOrIsDiscardedBelowTheFloor) {
    struct Case {
        const char* vessel;
        double x, y;     // the drop point in the room
        bool lands;
        double landX;
        int countAfter;  // once the fall has ended
    };
    // A drop down to y 430 lands and 431 is discarded. Up to x 917 it goes to the left vessel,
    // from 918 to the right one. Then x is kept within 650 to 780 or 1011 to 1110: 917 lands at
    // 780, 918 at 1011, 600 at 650, 1200 at 1110, while 700 and 1050 stay.
    const Case cases[] = {
        {"NadobaL", 917, 400, true, 780, 7},
        {"NadobaL", 918, 400, true, 1011, 8},
        {"NadobaL", 600, 400, true, 650, 7},
        {"NadobaL", 1200, 400, true, 1110, 8},
        {"NadobaL", 700, 430, true, 700, 7},
        {"NadobaL", 700, 431, false, 0, 7},
        {"NadobaR", 1050, 431, false, 0, 7}, // back into the right vessel
        {"NadobaR", 1050, 300, true, 1050, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.vessel) + " at " + std::to_string(c.x) + ", " + std::to_string(c.y));
        restart();
        enterPearRoom();
        ASSERT_NO_FATAL_FAILURE(closeFlow());
        h->press("NadobaR"); // one pear out first, so that a pear into the right vessel can count
        h->moveTo(h->aimedAt(h->pointOf("NadobaL"), DropRule::RaisedUnscaled));
        h->release();
        // Lets the first pear finish its fall, its sound and its label, so that the sounds and
        // children counted next belong to the pear under test.
        runFor(1);
        ASSERT_EQ(level->pearsInRightVessel(), 7);
        const std::size_t sounds = count(h->record.soundNames(), kPlaced);
        const int children = level->sprSceneHruskarna->numChildren();
        dropPearAt(c.vessel, c.x, c.y);
        ASSERT_FALSE(level->dragHolder());
        EXPECT_TRUE(level->zoomEnabled());
        // A discarded pear adds no child to the room and sounds at once. Taken from the left
        // vessel it leaves the count alone; taken from the right one it goes back in, so 7 becomes
        // 6 and then 7 again.
        if (!c.lands) {
            EXPECT_EQ(level->sprSceneHruskarna->numChildren(), children);
            EXPECT_EQ(count(h->record.soundNames(), kPlaced), sounds + 1) << "at once";
            EXPECT_EQ(level->pearsInRightVessel(), c.countAfter);
            continue;
        }
        ASSERT_EQ(level->sprSceneHruskarna->numChildren(), children + 1);
        auto* holder = level->sprSceneHruskarna->childAt(13)->asContainer();
        ASSERT_TRUE(holder && holder->numChildren() == 1) << "the holder at child index 13";
        EXPECT_EQ(count(h->record.soundNames(), kPlaced), sounds) << "not yet";
        // The two landing ranges end at 780 and begin at 1011, so the dividing x tells them apart
        // as well. A pear bound for the right vessel is counted when its fall ends, so until then
        // the count is one short.
        const bool intoRight = c.landX > 917;
        EXPECT_EQ(level->pearsInRightVessel(), c.countAfter - (intoRight ? 1 : 0)) << "not before the fall ends";
        runFor(0.3);
        EXPECT_EQ(count(h->record.soundNames(), kPlaced), sounds);
        // The sound hangs on a timer of the wall clock. After 300 ms it has not come, and 60 more
        // bring the time to 360, just past the 350 at which it is due.
        h->advanceWallClock(60);
        EXPECT_EQ(count(h->record.soundNames(), kPlaced), sounds + 1) << "350 ms after the drop";
        // By now half a second of frames has run, which is past the end of the fall: the holder
        // rests at its landing point and the count is final.
        runFor(0.2);
        EXPECT_NEAR(holder->x(), c.landX, 1e-6);
        EXPECT_NEAR(holder->y(), 430, 1e-6);
        EXPECT_EQ(level->pearsInRightVessel(), c.countAfter);
        runFor(0.6);
        EXPECT_EQ(holder->numChildren(), 0) << "the pear's picture went at its label";
        EXPECT_EQ(level->pearsInRightVessel(), c.countAfter) << "a dropped pear adds none at its label";
    }
}

TEST_F(PlaythroughStrojovnaHruskarna, ADiscardedPearLeavesNoTweenOnItsReleasedPicture) {
    enterPearRoom();
    h->press("NadobaL");
    ASSERT_TRUE(level->dragHolder());
    platform::DisplayObject* picture = level->dragHolder()->childAt(0);
    h->frame();
    ASSERT_TRUE(pellimor::frameClock().containsTweens(picture));
    // One step to y 500, well below the floor at 430, lets go of the pear while its lift still
    // runs.
    h->moveTo(h->aimedAt(roomToStage(700, 500), DropRule::RaisedUnscaled), 1);
    h->release();
    EXPECT_FALSE(level->dragHolder());
    EXPECT_FALSE(pellimor::frameClock().containsTweens(picture));
    runFor(0.6);
}

TEST_F(PlaythroughStrojovnaHruskarna, APearReturnedToTheRightVesselFadesBackIn) {
    enterPearRoom();
    ASSERT_NO_FATAL_FAILURE(closeFlow());
    // Just below the floor, so the pear is put back without a fall. The count is 8 at once, while
    // H8 still has to fade in from 0, which takes up to 0.2 s.
    dropPearAt("NadobaR", 1050, 431);
    EXPECT_EQ(level->pearsInRightVessel(), 8);
    EXPECT_LT(pear(8)->alpha(), 1);
    runFor(0.2);
    EXPECT_EQ(pear(8)->alpha(), 1);
}

TEST_F(PlaythroughStrojovnaHruskarna, ANewPearIntoAFullVesselOnlyFadesTheTopPearIn) {
    enterPearRoom();
    ASSERT_EQ(level->pearsInRightVessel(), 8);
    // The vessel is full and the count cannot show the new pear. Hiding the top one by hand makes
    // its fade-in visible.
    pear(8)->setAlpha(0);
    h->sendLabel("NovaHruska");
    EXPECT_EQ(level->pearsInRightVessel(), 8);
    runFor(0.2);
    EXPECT_EQ(pear(8)->alpha(), 1);
}

TEST_F(PlaythroughStrojovnaHruskarna, AMovieNamedAsTheRightVesselAddsAPearAtItsLabel) {
    enterPearRoom();
    ASSERT_NO_FATAL_FAILURE(closeFlow());
    // Makes room for one pear, as the count does not go above 8.
    h->drag("NadobaR", "NadobaL", DropRule::RaisedUnscaled);
    ASSERT_EQ(level->pearsInRightVessel(), 7);
    std::shared_ptr<pellimor::TimelineObject> movie = pellimor::Assets::getTimelineObject("Hruska");
    // The level goes by the name of the movie that sent the label. A pear dropped by the player
    // adds nothing at this label, since it was counted when its fall ended; one that bears the
    // vessel's name is counted here.
    movie->setName("NadobaR");
    level->sprSceneHruskarna->addChild(movie);
    h->sendLabel("HruskaVKosi", movie.get());
    EXPECT_FALSE(movie->parent());
    EXPECT_EQ(level->pearsInRightVessel(), 8);
}

// An empty right vessel: with the flow open, or closed while the last pears still fall, the gnome
// does not know what to do; closed with the pears stopped, he gets in and every hot spot closes.
TEST_F(PlaythroughStrojovnaHruskarna,
       TheEmptyRightVesselTakesTheGnomeOnlyWithTheFlowClosedAndThePearsStopped) {
    // "Closed" and "stopped" are separate states: the lever ends the flow at once, but pears on
    // their way fall on until their own test stops them.
    enum class Flow { Open, ClosedStillFalling, ClosedStopped };
    for (const Flow flow : {Flow::Open, Flow::ClosedStillFalling, Flow::ClosedStopped}) {
        SCOPED_TRACE(static_cast<int>(flow));
        restart();
        enterPearRoom();
        // All three cases start with the flow closed and the vessel empty. The two that need
        // falling pears open it again afterwards, because the vessel could not be emptied with
        // pears coming in.
        ASSERT_NO_FATAL_FAILURE(closeFlow());
        ASSERT_TRUE(route::emptyTheRightVessel(*h));
        runFor(0.6); // past the voice limiter
        if (flow != Flow::ClosedStopped) {
            h->tap("Paka2"); // the flow open again ...
            ASSERT_TRUE(h->runUntilLabel("Paka1"));
            ASSERT_TRUE(level->animPadaji->isPlaying());
            if (flow == Flow::ClosedStillFalling) h->tap("Paka1"); // ... and closed before a fall ends
        }
        // A precondition: with a pear in the vessel the tap would take that pear and not ask the
        // gnome at all.
        ASSERT_EQ(level->pearsInRightVessel(), 0) << "pressed before the next pear comes";
        const std::size_t voices = h->record.voices.size();
        h->tap("NadobaR");
        EXPECT_FALSE(level->dragHolder());
        auto gnome = std::dynamic_pointer_cast<TimelineMovie>(
            level->sprSceneHruskarna->getChildByName("SkretHrusky")->sharedFromThis());
        const bool goes = flow == Flow::ClosedStopped;
        EXPECT_EQ(gnome->isPlaying(), goes);
        EXPECT_EQ(on("NadobaL"), !goes);
        EXPECT_EQ(h->record.voices.size(), voices + (goes ? 0 : 1));
        if (!goes) {
            EXPECT_EQ(h->record.voices.back(), kDontKnow);
        }
    }
}

TEST_F(PlaythroughStrojovnaHruskarna, TheLeverClosesAndOpensTheFlow) {
    enterPearRoom();
    h->tap("Paka1");
    // The flag changes with the tap, but the falling pears play on until the label "TestHruska",
    // where they stop if the flow is closed.
    EXPECT_FALSE(level->pearsFlowing());
    // The lever has one hot spot for each of its ends. The one used closes at once, and the other
    // opens when the lever's movement reaches its label.
    EXPECT_FALSE(on("Paka1"));
    EXPECT_TRUE(level->animPosuvnik->isPlaying() && level->animDekl->isPlaying());
    ASSERT_TRUE(h->runUntilLabel("Paka2"));
    h->frame();
    EXPECT_TRUE(on("Paka2"));
    ASSERT_TRUE(h->runUntil([&] { return !level->animPadaji->isPlaying(); }, "the pears stop at their test"));
    EXPECT_TRUE(h->record.hasLabel("TestHruska"));
    h->tap("Paka2");
    EXPECT_TRUE(level->pearsFlowing());
    EXPECT_FALSE(on("Paka2"));
    ASSERT_TRUE(h->runUntilLabel("Paka1"));
    EXPECT_TRUE(on("Paka1"));
    EXPECT_TRUE(level->animPadaji->isPlaying());
    h->tap("P3");
    EXPECT_EQ(h->record.voices, std::vector<std::string>{kNo});
}

TEST_F(PlaythroughStrojovnaHruskarna, ThePearRoomReleasedWhileAPearFallsLeavesNoTweenAndCountsNothing) {
    enterPearRoom();
    ASSERT_NO_FATAL_FAILURE(closeFlow());
    h->press("NadobaR");
    h->moveTo(h->aimedAt(h->pointOf("NadobaL"), DropRule::RaisedUnscaled));
    h->release();
    // Seven and not eight, so that a pear wrongly counted later would show; a full vessel would
    // swallow it.
    ASSERT_EQ(level->pearsInRightVessel(), 7);
    // A pear held over the right vessel while the cut back fades to black (0.4 s), let go halfway:
    // the room is released while it falls.
    h->press("NadobaL");
    h->moveTo(roomToStage(1050, 300), 36);
    h->sendLabel("SkretDoNadoby");
    runFor(0.2);
    h->moveTo(h->aimedAt(roomToStage(1050, 300), DropRule::RaisedUnscaled), 1);
    h->release();
    auto* holder = level->sprSceneHruskarna->childAt(13);
    ASSERT_TRUE(holder && pellimor::frameClock().containsTweens(holder));
    // Casting to void gives the address of the complete object, which serves to ask the clock
    // after the holder is gone. The cast itself needs a living object, so it is made before the
    // room is released.
    const void* fall = dynamic_cast<const void*>(holder); // the holder goes with the room
    ASSERT_TRUE(h->runUntil([&] { return level->sprSceneHruskarna == nullptr; }, "the pear room released", 60));
    EXPECT_FALSE(pellimor::frameClock().containsTweens(fall)) << "the fall ended with the room";
    EXPECT_EQ(level->pearsInRightVessel(), 7);
    // Longer than the fall would have taken, so a tween that had survived would have ended and
    // added its pear.
    runFor(1);
    EXPECT_EQ(level->pearsInRightVessel(), 7) << "the fall never ends in a room that is gone";
    h->sendLabel("NovaHruska");
    EXPECT_EQ(level->pearsInRightVessel(), 7) << "no pear into a room that is gone";
}

// ----------------------------------------------------------------------------- leaving mid-way

TEST_F(PlaythroughStrojovna, LeavingTheLevelInTheMiddleOfItsDragsTweensAndTimers) {
    // Each name stands for something that is still running when the level is left. "robot arm" has
    // no branch of its own: the tap on the button, with no wait after it, leaves the arm on its
    // way out.
    const std::vector<std::string> moments{"key drag", "pear drag", "pear fall", "pear fade", "camera glide",
                                           "robot arm", "motor sound"};
    for (const std::string& moment : moments) {
        SCOPED_TRACE(moment);
        restart();
        if (moment == "key drag" || moment == "robot arm" || moment == "motor sound") {
            enterFromSewer();
            coinIn();
            h->tap("Tlac1");
            if (moment == "key drag") {
                ASSERT_TRUE(h->runUntilLabel("Robot"));
                h->press("Klic");
                ASSERT_TRUE(level->dragHolder());
            }
            if (moment == "motor sound") h->sendLabel("StrojE3");
        } else if (moment == "camera glide") {
            // Needs the alien repairing, as the ladder is closed otherwise. The tap starts the
            // climb, and the camera goes along.
            enterFromFridgeRoom(true);
            h->tap("Zebrik");
        } else {
            enterPearRoom();
            if (moment == "pear drag") h->press("NadobaL");
            // Over the right vessel and above the floor, so the pear really falls and both its
            // tween and its sound are still to come.
            if (moment == "pear fall") dropPearAt("NadobaL", 1050, 300);
            if (moment == "pear fade") {
                pear(8)->setAlpha(0);
                h->sendLabel("NovaHruska");
            }
        }
        // Counted directly after the drop, before the sound's 350 ms are over. A timer that
        // outlived the level would add one.
        const std::size_t sounds = count(h->record.soundNames(), kPlaced);
        // Loads the next scene directly, without the room's own exits, which could not be reached
        // from most of these moments.
        h->global().loadScene("Budoar");
        // The test's reference has to go as well. As long as it is held the level lives on, and
        // nothing would show whether its drags, tweens and timers end with it.
        level.reset();
        ASSERT_TRUE(h->runUntilLevel("Budoar"));
        // 400 ms pass the 350 of the placement sound, and the second of frames after it gives any
        // tween left over the time to run.
        h->advanceWallClock(400);
        runFor(1);
        EXPECT_EQ(count(h->record.soundNames(), kPlaced), sounds) << "the placement sound's timer did nothing";
        EXPECT_FALSE(h->currentScene()->dragHolder()) << "no drag outlived the level";
    }
}

} // namespace
