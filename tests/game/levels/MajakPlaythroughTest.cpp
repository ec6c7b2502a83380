// The lighthouse on the demo archive: from the fresh entry out to the seals, from the seals with the
// full balloon to the flight to the ending (and from stop 2), the walk's taps and arrivals by stop,
// the cupboard, the kettle and the coffee test, the balloon cascade, the charges of the bellows, the
// state shared with the seals, and leaving the level in the middle of its timers, tweens and drags.
#include "game/levels/LevelHarness.h"
#include "game/levels/RouteSupport.h"
#include "game/levels/Routes.h"

#include "States.h"
#include "display/Hvezdy.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "platform/animation/Juggler.h"
#include "platform/audio/SoundChannel.h"
#include "scenes/Majak.h"
#include "scenes/MajakNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using leveltest::DropRule;
using leveltest::Harness;
namespace route = leveltest::route;
using pellimor::Global;
using pellimor::Majak;
using pellimor::States;
using pellimor::TimelineMovie;

using Names = std::set<std::string>;

// These are compared as one block: from stop 3 the enabled set is exactly BG plus these seven, and
// a walk that starts at stop 2 or 3 must turn all seven off together.
const Names kWalkPoints{"P0", "P1", "P2", "P3", "P4", "P5", "P6"};
// These hot spots go on and off with bSkrinOpen. The list leaves out "Skrin" itself, whose tap
// opens and closes the cupboard and which depends on the gnome's stop instead.
const Names kCupboardItems{"Konvice", "Kohoutek", "Rum", "Kafe", "Sul", "Oil", "Chilli"};
// The exact enabled set after "NaA". P0 and P3 are missing because they lead to the stop where the
// gnome already stands. At stop 2 they join, so kStop0 + kWalkPoints has 13 + 2 = 15 names.
const Names kStop0{"BG",   "P1",       "P2",    "P4",     "P5",        "P6",    "Namornik",
                   "Lano", "Zvonecek", "Otvor", "Balonek", "Dmychadlo", "Pumpa"};

// The state of both levels after the balloon went to the seals and the ship was refuelled, with a
// drink and the kettle on the fire left from before.
void afterATripToTheSeals() {
    // Each value here differs from the one a fresh entry sets (1, false, 0, false, 1 for Majak and
    // 1, 1 for Tuleni). A field that was kept can therefore be told from one that was reset,
    // whichever way a test expects it.
    States::Majak.balonek = 3;
    States::Majak.natankoval = true;
    States::Majak.nasaty = 2;
    States::Majak.napity = true;
    States::Majak.konev = 3;
    States::Tuleni.balonek = 2;
    States::Tuleni.vidle = 3;
}

// The left set is taken by value, so the shared constants stay unchanged. Names present in both
// sets count once, as in any std::set.
Names operator+(Names a, const Names& b) {
    a.insert(b.begin(), b.end());
    return a;
}

// Gives null both for a null container and when child 0 is not a TimelineMovie. Callers that
// dereference the result directly rely on the clip having been built on its present frame.
TimelineMovie* firstMovie(const platform::DisplayObjectContainer* c) {
    return c ? dynamic_cast<TimelineMovie*>(c->childAt(0)) : nullptr;
}

// The tests drive the level in two ways: through taps and labels that occur as the movies run, and
// by writing the level's fields or sending a label to jump to a situation that would take long to
// play. The helpers below use m without a check, so enter() must have succeeded first.
class PlaythroughMajak : public ::testing::Test {
protected:
    // Enters the lighthouse with the marker; `prepare` sets the shared state first.
    bool enter(const std::string& marker, const std::function<void()>& prepare = {}) {
        // Returns false instead of asserting, so that the caller can wrap it in ASSERT_TRUE and
        // stop its own body. An assertion inside a helper would end just the helper.
        if (!h.enter("Majak", marker, prepare)) return false;
        m = h.level<Majak>();
        return m != nullptr;
    }
    // Fresh from the forest, then the arrival walk up to stop 0.
    bool enterAtStop0() {
        // The position is -1 from the entry until "NaA" sets it to 0, so checking both the label
        // and the position proves that the arrival was accepted.
        if (!enter("Les")) return false;
        return h.runUntilLabel("NaA") && m->skretPozice == 0;
    }
    // The gnome's walk movie, his child 0.
    TimelineMovie* walk() const { return m && m->animSkret ? firstMovie(m->animSkret.get()) : nullptr; }
    // The outer frame selects the movement, and walk()->currentFrame() tells how far it has run.
    // Frames met below: 4 to stop 2, 5 back from it, 2 up into the lighthouse, 3 down from stop 5,
    // 10 down from stop 3, 6 the way out, 7 and 11 the arrivals from the seals, 8 and 9 the
    // balloon fetch, 13 the action at stop 2, 15 the boarding. After a frame change, walk() has to
    // be asked again.
    int gnomeFrame() const { return m->animSkret->currentFrame(); }
    // Frames met below: 1 asleep, 2 leaning back, 3 spitting, 4 woken by the coffee, 5 awake, 6
    // talking, 7 standing up, 8 on his way to the ship. Several tests jump straight to 5 to skip
    // the coffee.
    int sailorFrame() const { return m->animNamornik->currentFrame(); }
    // The walk now running reports an arrival label, as its last frames do.
    void arrive(const std::string& label) { h.sendLabel(label, walk()); }
    // The gnome arrives at the stop through its arrival label.
    void arriveAt(int stop) {
        // The last branch serves stop 5. There is no label for another number: arriveAt(4) would
        // send "NaD" as well, and the comparison below would then fail.
        const char* label = stop == 0 ? "NaA" : stop == 2 ? "NaB" : stop == 3 ? "NaC" : "NaD";
        arrive(label);
        // A fatal assertion in a void helper returns from the helper but not from the test that
        // called it. The test goes on with the failure recorded, so later failures may just follow
        // from this one.
        ASSERT_EQ(m->skretPozice, stop);
    }
    // Collects names and not sensors, so the comparison does not depend on the order of mSensors,
    // and a name that is enabled twice appears once.
    Names on() const {
        Names names;
        for (const auto& s : Global::mSensors)
            if (s->enabled()) names.insert(s->name());
        return names;
    }
    // A name without a sensor counts as off, so that a check needs no null test of its own.
    bool isOn(const std::string& name) { return h.sensor(name) && h.sensor(name)->enabled(); }
    // Converts seconds to frames at 60 per second. The added 0.5 rounds to the nearest frame: 0.8
    // s is 48 frames even if the product comes out a hair below 48, where plain truncation would
    // give 47.
    void runFor(double seconds) { h.frames(static_cast<int>(seconds * 60 + 0.5)); }
    std::size_t voices() const { return h.record.voices.size(); }
    // Returns an empty string when nothing was said, so a search for a part of a name fails
    // cleanly instead of reading the back of an empty vector.
    std::string lastVoice() const { return h.record.voices.empty() ? "" : h.record.voices.back(); }
    // At stop 5 with the cupboard open and its tween over.
    void openCupboardAtStop5() {
        // The tap on "Skrin" toggles, so this helper needs a closed cupboard. The 0.8 s let the
        // opening tween reach its end pose, so that later presses aim at hot spots which have
        // stopped moving.
        arriveAt(5);
        h.tap("Skrin");
        runFor(0.8);
        ASSERT_TRUE(m->bSkrinOpen);
    }
    // The exit's fade and the level it lands in.
    void expectExit(const std::string& level, double time) {
        // The level change must come first: the fade is looked up afterwards in the record, by the
        // name of its target scene.
        ASSERT_TRUE(h.runUntilLevel(level));
        auto exit = std::find_if(h.record.fades.begin(), h.record.fades.end(),
                                 [&](const leveltest::Record::Fade& f) { return f.scene == level; });
        // Fatal, because the checks below dereference the iterator.
        ASSERT_NE(exit, h.record.fades.end());
        EXPECT_TRUE(exit->toBlack);
        EXPECT_DOUBLE_EQ(exit->time, time);
        EXPECT_EQ(exit->marker, "Majak");
        EXPECT_TRUE(exit->stopAtmo) << "the ambience fades out";
        // Compares the whole list of loads, so this helper fits the first level change of a test.
        // A test that has already gone to another level and back has to use runUntilLevel instead.
        EXPECT_EQ(h.record.scenesLoaded, std::vector<std::string>{level});
        // The exit writes the marker that the next level reads as its origin. The fade carries the
        // same marker.
        EXPECT_EQ(h.global().lastScenePosition, "Majak");
    }

    // Declared before m, so it is destroyed after it: the test lets go of the level before the
    // harness goes away.
    Harness h;
    // Shared ownership keeps the level object readable after the harness has moved on to the next
    // level. The tests about leaving use this to check that sndBub1, sndBub2 and sprMajak were
    // released.
    std::shared_ptr<Majak> m;
};

// ----------------------------------------------------------------------------- entries and exits

TEST_F(PlaythroughMajak, AFreshEntryResetsBothLevelsStateReportsTheChapterAndStartsAtThePump) {
    // Starts from used state, so the defaults checked below can come only from the reset at entry
    // and not from a clean start.
    ASSERT_TRUE(enter("Les", afterATripToTheSeals));
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Majak"});
    EXPECT_EQ(States::Majak.balonek, 1);
    EXPECT_FALSE(States::Majak.natankoval);
    EXPECT_EQ(States::Majak.nasaty, 0);
    EXPECT_FALSE(States::Majak.napity);
    EXPECT_EQ(States::Majak.konev, 1);
    EXPECT_EQ(States::Tuleni.balonek, 1);
    EXPECT_EQ(States::Tuleni.vidle, 1);
    EXPECT_TRUE(h.record.loopsStarted().empty()) << "the lighthouse starts no ambience";
    // Before the first arrival no walk point is on, yet the sailor, the bell, the bellows, the
    // pump and the balloon can already be tapped. "NaA" then adds the walk points and "Otvor".
    EXPECT_EQ(on(), (Names{"BG", "Lano", "Zvonecek", "Dmychadlo", "Namornik", "Pumpa", "Balonek"}));
    // The count covers disabled sensors too: 30 are registered, while the set above names the 7
    // that are on.
    EXPECT_EQ(Global::mSensors.size(), 30u);
    // The cupboard's hot spots are its own children.
    EXPECT_EQ(h.sensor("SkrinVnitrek")->displayObject().parent(), m->objSkrin.get());
    // Index 0 is the bottom of the display list, so BG lies beneath the other hot spots of the
    // layer and does not cover them.
    EXPECT_EQ(m->_layerScene->getChildIndex(&h.sensor("BG")->displayObject()), 0);
    // The closed pose: small, transparent and low on the left. Opening moves the cupboard to (953,
    // 320) at scale 1.2 and alpha 1, and closing must lead back to exactly these numbers.
    EXPECT_DOUBLE_EQ(m->objSkrin->x(), 485);
    EXPECT_DOUBLE_EQ(m->objSkrin->y(), 646);
    EXPECT_DOUBLE_EQ(m->objSkrin->scaleX(), 0.224);
    EXPECT_DOUBLE_EQ(m->objSkrin->alpha(), 0);
    // At entry the balloon's frame follows States::Majak.balonek: frame 1 here for 1, and frame 3
    // in the entry from the seals, where the value is 3.
    EXPECT_EQ(m->animBalonek->currentFrame(), 1);
    // -1 means that the gnome stands at no stop. He keeps it until his arrival walk reports a
    // label.
    EXPECT_EQ(m->skretPozice, -1);
    ASSERT_TRUE(m->_layerHvezdy);
    // The layer lies at the bottom of the root, below everything else the level shows.
    EXPECT_EQ(h.root->getChildIndex(m->_layerHvezdy.get()), 0);

    ASSERT_TRUE(h.runUntilLabel("NaA"));
    EXPECT_EQ(m->skretPozice, 0);
    EXPECT_EQ(on(), kStop0);
    EXPECT_EQ(h.sensor("P1")->cursor(), "walk");
}

TEST_F(PlaythroughMajak, FreshTheBalloonFetchedAtStop0LeadsOutToTheSeals) {
    // As the forest's second visit sends the gnome here.
    ASSERT_TRUE(enter("Les", [] { route::setRouteState(route::kAfterTheForestsSecondVisit); }));
    // Plays the whole fetch through the shared route, so a change to the taps this way needs is
    // made in the route and reaches this test with it.
    ASSERT_TRUE(route::majakToTuleni(h));
    route::expectExit(h, "Majak", "OdchodTuleni");
    ASSERT_TRUE(route::untilLoadOf(h, "Tuleni")) << h.report();
    // The shared state is compared right after the wait for the load and before expectExit waits
    // for the next level, so that it shows what the lighthouse left behind.
    EXPECT_EQ(route::currentRouteState(), route::kAfterTheLighthouseOut);
    expectExit("Tuleni", 0.8);
    EXPECT_EQ(States::Majak.balonek, 3) << "the balloon goes to the seals with the gnome";
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Majak"});
}

// The counterpart of the fetch: the gnome may leave without the balloon, and then balonek stays 1
// instead of becoming 3.
TEST_F(PlaythroughMajak, FreshTheWayOutFromStop0LeadsToTheSeals) {
    ASSERT_TRUE(enterAtStop0());
    h.tap("P4");
    EXPECT_EQ(gnomeFrame(), 6);
    // Once he is on the way out, just BG stays on, so no further tap can divert him or queue
    // another walk.
    EXPECT_EQ(on(), Names{"BG"});
    ASSERT_TRUE(h.runUntilLabel("OdchodTuleni"));
    expectExit("Tuleni", 0.8);
    EXPECT_EQ(States::Majak.balonek, 1);
}

TEST_F(PlaythroughMajak, FromTheSealsEverythingIsOffUntilTheArrivalAndTheStateIsKept) {
    ASSERT_TRUE(enter("Tuleni", afterATripToTheSeals));
    EXPECT_TRUE(h.record.chapterMarks.empty());
    EXPECT_EQ(on(), Names{"BG"});
    // The marker picks the arrival: "Tuleni" gives frame 7, which ends at stop 3, and
    // "TuleniBalon" gives frame 11, in which he carries the balloon.
    EXPECT_EQ(gnomeFrame(), 7);
    EXPECT_EQ(m->animPes->currentFrame(), 2);
    ASSERT_TRUE(firstMovie(m->animPes.get()));
    EXPECT_FALSE(firstMovie(m->animPes.get())->isPlaying());
    EXPECT_EQ(States::Majak.balonek, 3);
    EXPECT_TRUE(States::Majak.natankoval);
    EXPECT_EQ(States::Majak.nasaty, 2);
    EXPECT_EQ(States::Tuleni.balonek, 2);
    EXPECT_EQ(States::Tuleni.vidle, 3);
    // The kettle and the drink start afresh at every entry.
    EXPECT_FALSE(States::Majak.napity);
    // These two were set to true and 3 beforehand, so the entry keeps the balloon, the fuel and
    // the charges but resets the kettle's part of the same state.
    EXPECT_EQ(States::Majak.konev, 1);
    EXPECT_EQ(m->animBalonek->currentFrame(), 3);
    // The ship built with the level shows its refuelling; its cover is hidden.
    auto* content = firstMovie(m->animLod.get());
    ASSERT_TRUE(content);
    // The ship's inner picture is built from natankoval at entry. Without this, a ship refuelled
    // on an earlier visit would look empty after coming back.
    auto* tank = dynamic_cast<TimelineMovie*>(content->getChildByName("LodObj"));
    ASSERT_TRUE(tank);
    EXPECT_EQ(tank->currentFrame(), 2);
    ASSERT_TRUE(content->getChildByName("KrytkaLod"));
    EXPECT_FALSE(content->getChildByName("KrytkaLod")->visible());

    ASSERT_TRUE(h.runUntilLabel("NaC"));
    EXPECT_EQ(m->skretPozice, 3);
    // Stop 3 is inside the lighthouse, so what belongs outdoors (the sailor, bellows, pump and
    // balloon) stays off and the walk points are all that joins BG.
    EXPECT_EQ(on(), Names{"BG"} + kWalkPoints);
}

// The whole second half: the full balloon onto the pump, the ship lowered and refuelled, the coffee,
// the sailor's call and the flight.
TEST_F(PlaythroughMajak, FromTheSealsWithTheFullBalloonToTheFlight) {
    // As the seals send the gnome back with the balloon they filled.
    ASSERT_TRUE(enter("TuleniBalon", [] { route::setRouteState(route::kAfterTheSeals); }));
    // Frame 11 is the arrival with the balloon in his hands, as opposed to frame 7 for the plain
    // return.
    EXPECT_EQ(gnomeFrame(), 11);
    EXPECT_EQ(on(), Names{"BG"});
    ASSERT_TRUE(route::majakToKonec(h));
    route::expectExit(h, "Majak", "OdletPryc");
    ASSERT_TRUE(route::untilLoadOf(h, "Konec")) << h.report();
    EXPECT_EQ(route::currentRouteState(), route::kAfterTheFlight);
    // Compared with a tolerance because the zoom is a computed floating-point value, not a
    // constant copied over.
    EXPECT_NEAR(States::lastSceneZoom, pellimor::majak::kZoom, 1e-9) << "the zoom the ending inherits";
    expectExit("Konec", 0.8);
    EXPECT_TRUE(h.record.chapterMarks.empty());
    EXPECT_TRUE(States::Majak.natankoval);
}

TEST_F(PlaythroughMajak, WhenTheSailorStandsUpWhileTheGnomeIsAtStop2HeBoardsFromThere) {
    ASSERT_TRUE(enterAtStop0());
    h.tap("P1");
    ASSERT_TRUE(h.runUntilLabel("NaB"));
    // The ship lowered and refuelled from stop 2.
    States::Majak.nasaty = 3;
    // At stop 2 a tap on P1 does not start a walk to another stop but the action of frame 13,
    // which brings the ship down. The refuelling below depends on it: a stroke with the ship up
    // spends its charge for nothing.
    h.tap("P1");
    h.tap("Dmychadlo");
    ASSERT_TRUE(h.runUntilLabel("Dmych1"));
    ASSERT_TRUE(States::Majak.natankoval);
    // Waits for the ship to begin rising and then for its movie to stop, so that the bell is rung
    // with the ship back up. The lambda fetches the movie anew at each check, since a change of
    // the ship's frame may replace it.
    ASSERT_TRUE(h.runUntilLabel("LodStoupa", 600));
    ASSERT_TRUE(h.runUntil([&] { return !firstMovie(m->animLod.get())->isPlaying(); }, "the ship up"));
    ASSERT_EQ(m->skretPozice, 2);
    // Puts the sailor straight into his awake frame. The route to the flight covers the coffee
    // that normally leads there.
    m->animNamornik->gotoAndStop(5);
    const int gnomeBefore = gnomeFrame();
    h.tap("Zvonecek");
    ASSERT_TRUE(h.runUntilLabel("Zvonek0"));
    EXPECT_EQ(sailorFrame(), 7);
    EXPECT_EQ(gnomeFrame(), gnomeBefore) << "at stop 2 the gnome stays";
    EXPECT_EQ(on(), Names{"BG"});
    // From stop 2 the gnome boards directly. No walk back to stop 0 is queued, which is how this
    // case differs from the boarding through "NaA" with frame 15.
    EXPECT_TRUE(m->nextAnim.empty());
    ASSERT_TRUE(h.runUntilLabel("Vstal"));
    EXPECT_EQ(sailorFrame(), 8);
    ASSERT_TRUE(h.runUntilLabel("NamNaLod"));
    EXPECT_EQ(m->animLod->currentFrame(), 5);
    // The boarding movie on the ship's frame 5 takes over from here, so the gnome's own clip has
    // to disappear or he would be seen twice.
    EXPECT_FALSE(m->animSkret->visible());
    ASSERT_TRUE(h.runUntilLabel("NZhupEnd"));
    ASSERT_TRUE(h.runUntilLabel("OdletPryc"));
    EXPECT_EQ(m->iNastup, 2);
    expectExit("Konec", 0.8);
}

// Entered from the seals after the refuelling, the ship was never lowered in this visit.
TEST_F(PlaythroughMajak, BoardingFromStop2AlsoWorksOnAShipBuiltRefuelled) {
    ASSERT_TRUE(enter("Tuleni", [] { States::Majak.natankoval = true; }));
    ASSERT_TRUE(h.runUntilLabel("NaC"));
    // The entry from the seals ends at stop 3, and there is no direct way from there to stop 2:
    // the gnome goes down to stop 0 first.
    h.tap("P0");
    ASSERT_TRUE(h.runUntilLabel("NaA"));
    h.tap("P1");
    ASSERT_TRUE(h.runUntilLabel("NaB"));
    ASSERT_EQ(m->skretPozice, 2);
    m->animNamornik->gotoAndStop(5);
    // Uses the sailor's own hot spot instead of the bell. With the ship refuelled and the sailor
    // awake, both lead to the boarding.
    h.tap("Namornik");
    ASSERT_TRUE(h.runUntilLabel("NamNaLod"));
    EXPECT_EQ(m->animLod->currentFrame(), 5);
    ASSERT_TRUE(h.runUntilLabel("OdletPryc", 1200));
    expectExit("Konec", 0.8);
}

TEST_F(PlaythroughMajak, TheStateGoesToTheSealsAndBackAndAMenuLoadResetsIt) {
    ASSERT_TRUE(enter("Les"));
    ASSERT_TRUE(route::majakToTuleni(h));
    ASSERT_TRUE(h.runUntilLevel("Tuleni"));
    EXPECT_EQ(States::Majak.balonek, 3);
    // The seals fill the balloon; their exit with it comes back here.
    States::Tuleni.balonek = 2;
    // Goes to the level now running, which is the seals: the label is their exit with the balloon.
    h.sendLabel("OdchodBal");
    ASSERT_TRUE(h.runUntilLevel("Majak"));
    // The return builds a new lighthouse. Without fetching it again, m would still point at the
    // one that was left.
    m = h.level<Majak>();
    ASSERT_TRUE(m);
    EXPECT_EQ(h.global().lastScenePosition, "TuleniBalon");
    EXPECT_EQ(gnomeFrame(), 11);
    EXPECT_EQ(States::Majak.balonek, 3);
    EXPECT_EQ(States::Tuleni.balonek, 2);
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Majak"}) << "only the fresh entry";
    // Out to the seals again, and from there a menu load: no marker, a fresh entry.
    h.sendLabel("OdchodTuleni");
    ASSERT_TRUE(h.runUntilLevel("Tuleni"));
    // An empty marker is how a load from the menu looks to the level. It is treated like the entry
    // from the forest: both levels' states are reset and the chapter is reported a second time.
    h.global().lastScenePosition.clear();
    h.root->loadLevel("Majak");
    ASSERT_TRUE(h.runUntilLevel("Majak"));
    EXPECT_EQ(States::Majak.balonek, 1);
    EXPECT_EQ(States::Tuleni.balonek, 1);
    EXPECT_EQ(h.record.chapterMarks, (std::vector<std::string>{"Majak", "Majak"}));
}

// ----------------------------------------------------------------------------- the walk

struct WalkTap {
    // Stops used here are 0, 2, 3 and 5. Those other than 0 are set by sending the arrival label,
    // not by walking there.
    int stop;
    const char* tap;
    int frame;           // the gnome's frame after the tap; 0: unchanged
    const char* pending; // nextAnim after it
    // When false the walk points are simply not checked. It does not claim that they stay on.
    bool walkPointsOff;
};

// The fixture already derives from ::testing::Test, so the parameter comes through
// WithParamInterface. Deriving from TestWithParam as well would bring in a second Test base.
class PlaythroughMajakWalkTaps : public PlaythroughMajak, public ::testing::WithParamInterface<WalkTap> {};

TEST_P(PlaythroughMajakWalkTaps, ATapActsByTheStop) {
    const WalkTap& row = GetParam();
    ASSERT_TRUE(enterAtStop0());
    if (row.stop != 0) arriveAt(row.stop);
    const int before = gnomeFrame();
    const std::string sensor = row.tap;
    // Makes sure the hot spot is enabled. Otherwise a row that expects no change would pass
    // because its tap reached nothing.
    ASSERT_TRUE(isOn(sensor));
    h.tap(sensor);
    EXPECT_EQ(gnomeFrame(), row.frame ? row.frame : before);
    EXPECT_EQ(m->nextAnim, row.pending);
    if (row.walkPointsOff) {
        for (const std::string& p : kWalkPoints) EXPECT_FALSE(isOn(p)) << p;
    }
    // Leaving stop 5 takes the upper room's hot spots with it. They belong to the place where he
    // no longer stands.
    if (row.stop == 5 && row.frame) {
        for (const char* upper : {"Skrin", "Ohen", "OhenKonev"}) EXPECT_FALSE(isOn(upper)) << upper;
    }
    // While he walks the walk points do nothing and queue nothing.
    if (row.frame && row.frame != 13 && row.frame != 6) {
        // Frame 6 is left out as everything but BG is off by then, and frame 13 as he stays at
        // stop 2. For the rows with walk points off, the loop below finds nothing to tap, so the
        // check has its weight at stops 0 and 5: after WalkTap{5, "P1", 3, "P1", false}, taps on
        // P2 and P5 must leave "P1" pending.
        ASSERT_TRUE(m->skretJde());
        const std::string pendingBefore = m->nextAnim;
        for (const char* p : {"P1", "P2", "P5"})
            if (isOn(p)) h.tap(p);
        EXPECT_EQ(gnomeFrame(), row.frame);
        EXPECT_EQ(m->nextAnim, pendingBefore);
    }
}

// Stop 0 is the hub: a walk between two other stops goes there first and keeps its goal in
// nextAnim. So {2, "P5", 5, "P5"} walks back and then continues to P5, while {2, "P0", 5, ""} has
// nothing left to do at stop 0. P1 and P2 share a goal, which is why P1 from stop 3 is queued as
// "P2". P4 from stop 2 queues nothing.
INSTANTIATE_TEST_SUITE_P(PlaythroughMajak, PlaythroughMajakWalkTaps,
                         ::testing::Values(WalkTap{0, "P1", 4, "", false}, WalkTap{0, "P2", 4, "", false},
                                           WalkTap{0, "P4", 6, "", true}, WalkTap{0, "P5", 2, "", false},
                                           WalkTap{2, "P0", 5, "", true}, WalkTap{2, "P3", 5, "", true},
                                           WalkTap{2, "P1", 13, "", true}, WalkTap{2, "P2", 13, "", true},
                                           WalkTap{2, "P4", 5, "", true}, WalkTap{2, "P5", 5, "P5", true},
                                           WalkTap{3, "P0", 10, "", true}, WalkTap{3, "P3", 10, "", true},
                                           WalkTap{3, "P1", 10, "P2", true}, WalkTap{3, "P2", 10, "P2", true},
                                           WalkTap{3, "P4", 10, "P4", true}, WalkTap{3, "P5", 10, "P5", true},
                                           WalkTap{5, "P0", 3, "", false}, WalkTap{5, "P3", 3, "", false},
                                           WalkTap{5, "P1", 3, "P1", false}, WalkTap{5, "P2", 3, "P2", false},
                                           WalkTap{5, "P4", 3, "P4", false}, WalkTap{5, "P5", 0, "", false}));

struct CupboardTap {
    const char* tap;
    bool closes;
};

class PlaythroughMajakOpenCupboard : public PlaythroughMajak, public ::testing::WithParamInterface<CupboardTap> {};

TEST_P(PlaythroughMajakOpenCupboard, P1P2AndP4OnlyCloseItP5DoesNot) {
    ASSERT_TRUE(enterAtStop0());
    openCupboardAtStop5();
    const int before = gnomeFrame();
    h.tap(GetParam().tap);
    // The same tap that starts a walk with the cupboard closed is used up by closing it when it is
    // open. P5 leads to the stop where he already is, so it leaves the cupboard alone.
    EXPECT_EQ(m->bSkrinOpen, !GetParam().closes);
    if (GetParam().closes) {
        EXPECT_EQ(gnomeFrame(), before) << "the tap only closes the cupboard";
        EXPECT_TRUE(m->nextAnim.empty());
        // The hot spots go off at once, before the closing tween has run. Otherwise items could
        // still be tapped in a shrinking, fading cupboard.
        for (const std::string& item : kCupboardItems) EXPECT_FALSE(isOn(item)) << item;
        runFor(0.8);
        EXPECT_DOUBLE_EQ(m->objSkrin->alpha(), 0);
        EXPECT_DOUBLE_EQ(m->objSkrin->x(), 485);
        // Frame 2 is the closed door. Opening sets frame 1.
        EXPECT_EQ(m->animSkrinDvere->currentFrame(), 2);
    }
}

// The balloon is in the list because its tap follows the same rule: with the cupboard open it
// closes that and starts no fetch.
INSTANTIATE_TEST_SUITE_P(PlaythroughMajak, PlaythroughMajakOpenCupboard,
                         ::testing::Values(CupboardTap{"P1", true}, CupboardTap{"P2", true}, CupboardTap{"P4", true},
                                           CupboardTap{"P5", false}, CupboardTap{"Balonek", true}));

struct Arrival {
    const char* pending;
    // Stands for bCekaNaOdchod. When true it outranks any pending walk in this table.
    bool waiting; // the sailor waits for the gnome
    int frame;    // the gnome's frame after "NaA"
    const char* pendingAfter;
};

class PlaythroughMajakArrivalA : public PlaythroughMajak, public ::testing::WithParamInterface<Arrival> {};

TEST_P(PlaythroughMajakArrivalA, NaAStartsThePendingWalk) {
    const Arrival& row = GetParam();
    ASSERT_TRUE(enterAtStop0());
    h.tap("P1");
    ASSERT_TRUE(h.runUntilLabel("NaB"));
    h.tap("P0");
    // He must really be on the walk back from stop 2, because "NaA" is reported by that movie. The
    // pending walk and the waiting flag are written just afterwards, replacing what the tap on P0
    // left.
    ASSERT_EQ(gnomeFrame(), 5);
    m->nextAnim = row.pending;
    m->bCekaNaOdchod = row.waiting;
    const int sailorBefore = sailorFrame();
    arrive("NaA");
    EXPECT_EQ(gnomeFrame(), row.frame);
    EXPECT_EQ(m->nextAnim, row.pendingAfter);
    EXPECT_FALSE(m->bCekaNaOdchod);
    // The release moves the sailor on by one frame from wherever he is, so this compares a
    // difference. In play, he waits on frame 7 and goes to 8.
    EXPECT_EQ(sailorFrame(), row.waiting ? sailorBefore + 1 : sailorBefore);
    if (row.waiting || std::string(row.pending) == "P4") { EXPECT_EQ(on(), Names{"BG"}); }
    if (row.frame == 5) {
        EXPECT_EQ(m->skretPozice, 0) << "no walk pending: stop 0";
        EXPECT_EQ(on(), kStop0);
    }
}

// {"P5", true, 15, ""} shows the priority: the waiting sailor wins, the walk to P5 is dropped and
// the boarding starts. "BereBalon" without a waiting sailor starts frame 8 and stays pending,
// unlike the plain walks, which clear nextAnim when they begin.
INSTANTIATE_TEST_SUITE_P(PlaythroughMajak, PlaythroughMajakArrivalA,
                         ::testing::Values(Arrival{"P1", false, 4, ""}, Arrival{"P2", false, 4, ""},
                                           Arrival{"P5", false, 2, ""}, Arrival{"P4", false, 6, ""},
                                           Arrival{"DKon", false, 15, ""}, Arrival{"BereBalon", false, 8, "BereBalon"},
                                           Arrival{"", false, 5, ""}, Arrival{"P5", true, 15, ""},
                                           Arrival{"BereBalon", true, 15, ""}));

TEST_F(PlaythroughMajak, NaBCountsOnlyFromTheGnomesOwnWalk) {
    ASSERT_TRUE(enterAtStop0());
    h.tap("P1");
    auto* ship = firstMovie(m->animLod.get());
    ASSERT_TRUE(ship);
    auto* inner = dynamic_cast<platform::DisplayObjectContainer*>(ship->childAt(0));
    ASSERT_TRUE(inner);
    // The dog aboard the ship reports it: its parent is no gnome.
    auto* dog = dynamic_cast<TimelineMovie*>(inner->getChildByName("Pes"));
    ASSERT_TRUE(dog);
    // Set playing first, so that the check below can show that the report stopped it.
    dog->play();
    h.sendLabel("NaB", dog);
    EXPECT_FALSE(dog->isPlaying()) << "the reporting movie stops";
    // The label alone must not move the gnome. If the dog's "NaB" counted, he would be placed at
    // stop 2 while still walking, and the stop's hot spots would come on too early.
    EXPECT_EQ(m->skretPozice, 0);
    EXPECT_TRUE(m->skretJde());
    ASSERT_TRUE(h.runUntilLabel("NaB"));
    EXPECT_EQ(m->skretPozice, 2);
    EXPECT_EQ(on(), kStop0 + kWalkPoints);
}

// This is the one indirect tap on P4 that is not remembered: from stops 3 and 5 it stays in
// nextAnim, but from stop 2 the player has to tap again at stop 0.
TEST_F(PlaythroughMajak, P4AtStop2OnlyBringsTheGnomeBackAndASecondTapLeads) {
    ASSERT_TRUE(enterAtStop0());
    h.tap("P1");
    ASSERT_TRUE(h.runUntilLabel("NaB"));
    h.tap("P4");
    EXPECT_EQ(gnomeFrame(), 5);
    ASSERT_TRUE(h.runUntilLabel("NaA"));
    EXPECT_EQ(m->skretPozice, 0);
    h.tap("P4");
    EXPECT_EQ(gnomeFrame(), 6);
    ASSERT_TRUE(h.runUntilLabel("OdchodTuleni"));
    expectExit("Tuleni", 0.8);
}

struct ShortCut {
    int stop;          // 3 or 5
    const char* label; // the short cut its walk down reports
    // A lower bound for the check, since the new movie may already have advanced by the time it is
    // read.
    int walkFrame;     // where the way out starts
};

class PlaythroughMajakShortCuts : public PlaythroughMajak, public ::testing::WithParamInterface<ShortCut> {};

TEST_P(PlaythroughMajakShortCuts, P4FromInsideTurnsTheWalkDownIntoTheWayOut) {
    ASSERT_TRUE(enterAtStop0());
    arriveAt(GetParam().stop);
    h.tap("P4");
    EXPECT_EQ(m->nextAnim, "P4");
    ASSERT_TRUE(h.runUntilLabel(GetParam().label));
    // The jump happens in the middle of the walk down, without "NaA" in between, so the gnome is
    // not seen stopping at stop 0 before he leaves.
    EXPECT_EQ(gnomeFrame(), 6);
    ASSERT_TRUE(walk());
    EXPECT_GE(walk()->currentFrame(), GetParam().walkFrame);
    EXPECT_EQ(m->nextAnim, "P4") << "a short cut keeps the pending walk";
    EXPECT_EQ(on(), Names{"BG"});
    ASSERT_TRUE(h.runUntilLabel("OdchodTuleni"));
    expectExit("Tuleni", 0.8);
}

// From stop 5 the way out is entered near its beginning, at frame 5. From stop 3 it is entered at
// 51, skipping the part that does not fit where he is at that moment.
INSTANTIATE_TEST_SUITE_P(PlaythroughMajak, PlaythroughMajakShortCuts,
                         ::testing::Values(ShortCut{5, "KaZd", 5}, ShortCut{3, "KaZc", 51}));

// Both labels are decision points that the walk down passes each time. With nextAnim empty the
// movie has to run on through them to its normal end.
TEST_F(PlaythroughMajak, AShortCutWithoutTheWayOutPendingChangesNothing) {
    ASSERT_TRUE(enterAtStop0());
    arriveAt(5);
    h.tap("P0");
    ASSERT_TRUE(h.runUntilLabel("KaZd"));
    EXPECT_EQ(gnomeFrame(), 3);
    ASSERT_TRUE(h.runUntilLabel("Tocka1"));
    EXPECT_EQ(gnomeFrame(), 3);
    ASSERT_TRUE(h.runUntilLabel("NaA"));
    EXPECT_EQ(m->skretPozice, 0);
    EXPECT_DOUBLE_EQ(m->sprMajak->alpha(), 1) << "the wall came back as he left the lighthouse";
}

TEST_F(PlaythroughMajak, P6SaysNoEvenWhileTheGnomeWalks) {
    ASSERT_TRUE(enterAtStop0());
    h.tap("P1");
    ASSERT_TRUE(m->skretJde());
    h.tap("P6");
    EXPECT_EQ(voices(), 1u);
    // Voice lines are matched by a part of the name, so the rest of it may vary. The underscore
    // matters: "SkretNe_" does not occur in "SkretNevim1_" or "SkretNevim2_".
    EXPECT_NE(lastVoice().find("SkretNe_"), std::string::npos);
    EXPECT_EQ(gnomeFrame(), 4);
}

TEST_F(PlaythroughMajak, TheOtherTapsOfTheLayout) {
    ASSERT_TRUE(enterAtStop0());
    h.tap("Otvor");
    EXPECT_NE(lastVoice().find("SkretNevim2_"), std::string::npos);
    h.tap("Lano");
    EXPECT_EQ(m->animZvonecek->currentFrame(), 2);
    ASSERT_TRUE(h.runUntilLabel("Zvonek1"));
    // The ring is remembered in bZazvonil until the sailor starts to lean back, at "Zaklon", which
    // clears it.
    EXPECT_TRUE(m->bZazvonil);
    arriveAt(5);
    runFor(0.6);
    h.tap("Ohen");
    EXPECT_NE(lastVoice().find("SkretNevim1_"), std::string::npos);
    EXPECT_TRUE(isOn("Lano2"));
}

// ----------------------------------------------------------------------------- the cupboard and the kettle

// The cupboard, its ingredients, the kettle and the coffee: suite PlaythroughMajakCupboard.
using PlaythroughMajakCupboard = PlaythroughMajak;

TEST_F(PlaythroughMajakCupboard, TheCupboardOpensAndClosesByItsTap) {
    ASSERT_TRUE(enterAtStop0());
    arriveAt(5);
    h.tap("Skrin");
    EXPECT_TRUE(m->bSkrinOpen);
    // Door, flag and hot spots switch with the tap itself. Just the pose takes time, and it is
    // checked after the 0.8 s.
    EXPECT_EQ(m->animSkrinDvere->currentFrame(), 1);
    for (const std::string& item : kCupboardItems) EXPECT_TRUE(isOn(item)) << item;
    runFor(0.8);
    EXPECT_DOUBLE_EQ(m->objSkrin->alpha(), 1);
    EXPECT_DOUBLE_EQ(m->objSkrin->x(), 953);
    EXPECT_DOUBLE_EQ(m->objSkrin->y(), 320);
    EXPECT_DOUBLE_EQ(m->objSkrin->scaleX(), 1.2);
    h.tap("Skrin");
    EXPECT_FALSE(m->bSkrinOpen);
    runFor(0.8);
    EXPECT_DOUBLE_EQ(m->objSkrin->alpha(), 0);
    EXPECT_DOUBLE_EQ(m->objSkrin->scaleX(), 0.224);
}

struct Ingredient {
    const char* tap;
    // The kettle's content: bVoda for a liquid of whatever kind, bKafe for the coffee, bBordel for
    // something that spoils it. Rum sets the first and the last, as it is liquid but does not
    // belong in coffee.
    bool voda, kafe, bordel;
};

class PlaythroughMajakIngredients : public PlaythroughMajak, public ::testing::WithParamInterface<Ingredient> {};

TEST_P(PlaythroughMajakIngredients, EachAddsItsContentWhenItsAnimationEnds) {
    const Ingredient& row = GetParam();
    ASSERT_TRUE(enterAtStop0());
    openCupboardAtStop5();
    h.tap(row.tap);
    EXPECT_FALSE(isOn(row.tap));
    EXPECT_FALSE(isOn("Konvice")) << "the kettle waits for the animation";
    // Counts the animations still running. The kettle's hot spot waits for zero, so the kettle
    // cannot be carried off while something is being poured into it.
    EXPECT_EQ(m->numSkrinAnims, 1);
    // An ingredient's movie reports a label with the same name as its hot spot, so the row's tap
    // serves for both.
    ASSERT_TRUE(h.runUntilLabel(row.tap));
    // The tap is the exception with two labels: the water counts from "Voda", which follows
    // "Kohoutek".
    if (std::string(row.tap) == "Kohoutek") { ASSERT_TRUE(h.runUntilLabel("Voda")); }
    EXPECT_EQ(m->bVoda, row.voda);
    EXPECT_EQ(m->bKafe, row.kafe);
    EXPECT_EQ(m->bBordel, row.bordel);
    EXPECT_EQ(m->numSkrinAnims, 0);
    EXPECT_TRUE(isOn(row.tap));
    EXPECT_TRUE(isOn("Konvice"));
}

// Good coffee needs bVoda and bKafe without bBordel, so of these six just "Kohoutek" together with
// "Kafe" gives a clean mix.
INSTANTIATE_TEST_SUITE_P(PlaythroughMajakCupboard, PlaythroughMajakIngredients,
                         ::testing::Values(Ingredient{"Rum", true, false, true}, Ingredient{"Oil", true, false, true},
                                           Ingredient{"Kafe", false, true, false}, Ingredient{"Sul", false, false, true},
                                           Ingredient{"Chilli", false, false, true},
                                           Ingredient{"Kohoutek", true, false, false}));

// A walk tap closes the cupboard while an ingredient's animation runs: its end still counts and
// adds its content, but nothing in the hidden cupboard can be touched until it opens again.
TEST_F(PlaythroughMajakCupboard, AnIngredientEndingAfterTheCupboardClosedLeavesItsHotSpotsOff) {
    ASSERT_TRUE(enterAtStop0());
    openCupboardAtStop5();
    h.tap("Kafe");
    h.tap("Sul");
    // Two animations run at the same time. After the later one ends, the count must be back at 0
    // although the cupboard has closed in the meantime.
    EXPECT_EQ(m->numSkrinAnims, 2);
    h.tap("P1");
    ASSERT_FALSE(m->bSkrinOpen);
    // A second tap takes the gnome down: the cupboard's own hot spot goes off with him.
    h.tap("P1");
    ASSERT_EQ(gnomeFrame(), 3);
    ASSERT_FALSE(isOn("Skrin"));
    ASSERT_TRUE(h.runUntilLabel("Sul"));
    EXPECT_EQ(m->numSkrinAnims, 0);
    EXPECT_TRUE(m->bKafe);
    EXPECT_TRUE(m->bBordel);
    for (const std::string& item : kCupboardItems) {
        EXPECT_FALSE(isOn(item)) << item;
    }
    runFor(0.8);
    // A point of the hidden cupboard's kettle that no hot spot of the layer covers.
    platform::Point kettle;
    h.sensor("Konvice")->displayObject().localToGlobal(platform::Point{115, 66}, kettle);
    // Switched on for a moment to prove that the chosen point really hits the kettle's hot spot.
    // Otherwise the press below would prove nothing, as it might simply miss.
    h.global().enableSensor("Konvice");
    ASSERT_EQ(h.global().hitTestSensor(kettle)->name(), "Konvice");
    h.global().disableSensor("Konvice");
    h.pressAt(kettle);
    EXPECT_FALSE(h.currentScene()->dragHolder()) << "nothing in the hidden cupboard can be taken";
    h.release();
    arriveAt(5);
    h.tap("Skrin");
    // The hot spots withheld when the animations ended must all be back on opening, with none left
    // off for good.
    for (const std::string& item : kCupboardItems) {
        EXPECT_TRUE(isOn(item)) << item;
    }
}

TEST_F(PlaythroughMajakCupboard, AnIngredientTappedWhileTheKettleIsOutOnlyGetsAVoiceLine) {
    ASSERT_TRUE(enterAtStop0());
    // The kettle must be away from the cupboard first: its frame 3, on the fire, is what makes the
    // ingredient refuse.
    openCupboardAtStop5();
    h.drag("Konvice", "Ohen", DropRule::RaisedByPicture);
    ASSERT_EQ(m->animKonvice->currentFrame(), 3);
    runFor(0.6);
    h.fixRandom({0.9}); // 3 x 0.9: the don't-know line
    h.tap("Rum");
    EXPECT_NE(lastVoice().find("SkretNevim1_"), std::string::npos);
    EXPECT_EQ(m->numSkrinAnims, 0);
    EXPECT_TRUE(isOn("Rum"));
    // Gives an animation started by mistake time to end and add its content, so that the last
    // check covers a late effect too.
    runFor(1);
    EXPECT_FALSE(m->bVoda || m->bBordel);
}

struct KettleDrop {
    const char* from; // "Konvice" (in the cupboard) or "OhenKonev" (on the fire)
    const char* to;
    bool leaning, water;
    // 1 is in the cupboard, 3 on the fire, 4 pouring into the sailor's mouth.
    int frame;           // the kettle's frame after the drop
    // 1 is the cupboard, 3 the fire. While it pours (frame 4) the value is 1, because the kettle
    // goes back to the cupboard afterwards.
    int konev;           // its resting place after it
    bool cupboardSound;  // "Majak/FlaskaPolozeni1E25"
    bool voiceNo;
};

class PlaythroughMajakKettleDrops : public PlaythroughMajak, public ::testing::WithParamInterface<KettleDrop> {};

TEST_P(PlaythroughMajakKettleDrops, TheDropDecidesWhereTheKettleGoes) {
    const KettleDrop& row = GetParam();
    ASSERT_TRUE(enterAtStop0());
    openCupboardAtStop5();
    // A kettle on the fire has to be brought there by a drag of its own, which also makes its hot
    // spot "OhenKonev" available.
    if (std::string(row.from) == "OhenKonev") {
        h.drag("Konvice", "Ohen", DropRule::RaisedByPicture);
        ASSERT_EQ(States::Majak.konev, 3);
    }
    // Written after that first drag, so a kettle that started on the fire was put there empty. The
    // liquid matters just for the drop under test.
    m->bVoda = row.water;
    m->bZaklon = row.leaning;
    runFor(0.6);
    const std::size_t voicesBefore = voices();
    // Clears what the setup played, so that the put-down sound can come only from this drop.
    h.record.sounds.clear();
    h.drag(row.from, row.to, DropRule::RaisedByPicture);
    EXPECT_FALSE(h.currentScene()->dragHolder());
    EXPECT_EQ(m->animKonvice->currentFrame(), row.frame);
    // Whatever the outcome, the kettle must end in the scene layer at its neutral place and scale.
    // Its frame holds the picture in position, so a leftover offset from the carry would shift it.
    EXPECT_EQ(m->animKonvice->parent(), m->_layerScene.get());
    EXPECT_DOUBLE_EQ(m->animKonvice->x(), 0);
    EXPECT_DOUBLE_EQ(m->animKonvice->scaleX(), 1);
    EXPECT_EQ(States::Majak.konev, row.konev);
    EXPECT_EQ(States::Majak.napity, row.frame == 4);
    EXPECT_EQ(h.record.hasSound("Majak/FlaskaPolozeni1E25"), row.cupboardSound);
    EXPECT_EQ(voices() > voicesBefore, row.voiceNo);
    // These two drop targets serve the carry. If they stayed on, they would lie over other hot
    // spots and catch their taps.
    EXPECT_FALSE(isOn("SkrinVnitrek"));
    EXPECT_FALSE(isOn("NamornikKonev"));
    // With the kettle at rest in the cupboard, its picture inside objSkrin has to be shown again.
    if (row.frame == 1) { EXPECT_TRUE(m->objSkrin->getChildByName("Konvice")->visible()); }
    if (row.frame == 3) {
        EXPECT_TRUE(isOn("OhenKonev"));
        EXPECT_FALSE(isOn("Konvice"));
        auto* boiling = firstMovie(m->animKonvice.get());
        ASSERT_TRUE(boiling);
        EXPECT_EQ(boiling->isPlaying(), row.water) << "without a liquid nothing boils";
    }
}

// A drop that fits nowhere returns the kettle to where it came from: "Konvice" on P6 ends at 1
// with the put-down sound, "OhenKonev" on P6 ends at 3 without it. For the sailor both leaning and
// a liquid are needed: {"Konvice", leaning, water} pours at frame 4, while the empty kettle goes
// back with a refusal instead of the sound.
INSTANTIATE_TEST_SUITE_P(
    PlaythroughMajakCupboard, PlaythroughMajakKettleDrops,
    ::testing::Values(KettleDrop{"Konvice", "Ohen", false, true, 3, 3, false, false},
                      KettleDrop{"Konvice", "Ohen", false, false, 3, 3, false, false},
                      KettleDrop{"Konvice", "Namornik", false, true, 1, 1, true, false},
                      KettleDrop{"Konvice", "Namornik", true, true, 4, 1, false, false},
                      KettleDrop{"Konvice", "Namornik", true, false, 1, 1, false, true},
                      KettleDrop{"Konvice", "P6", false, true, 1, 1, true, false},
                      KettleDrop{"OhenKonev", "SkrinVnitrek", false, true, 1, 1, true, false},
                      KettleDrop{"OhenKonev", "Namornik", false, true, 3, 3, false, false},
                      KettleDrop{"OhenKonev", "Namornik", true, false, 3, 3, false, true},
                      KettleDrop{"OhenKonev", "P6", false, false, 3, 3, false, false}));

TEST_F(PlaythroughMajakCupboard, TheCupboardsKettleHotSpotStartsNoDragWhileTheKettleIsOut) {
    ASSERT_TRUE(enterAtStop0());
    openCupboardAtStop5();
    m->bZaklon = true;
    m->bVoda = true;
    h.drag("Konvice", "Namornik", DropRule::RaisedByPicture);
    ASSERT_EQ(m->animKonvice->currentFrame(), 4);
    // The hot spot itself stays on during the pour, so it is the press that has to notice that the
    // kettle is elsewhere. It answers with a line and starts no drag.
    ASSERT_TRUE(isOn("Konvice"));
    runFor(0.2);
    h.press("Konvice");
    EXPECT_FALSE(h.currentScene()->dragHolder());
    EXPECT_NE(lastVoice().find("SkretNe_"), std::string::npos);
    h.release();
    // The pour ends: the kettle is back in the cupboard, and can be taken again.
    ASSERT_TRUE(h.runUntilLabel("Vylita"));
    EXPECT_EQ(m->animKonvice->currentFrame(), 1);
    // Pouring uses up the liquid, so the kettle comes back empty and can be filled again.
    EXPECT_FALSE(m->bVoda);
    h.press("Konvice");
    EXPECT_TRUE(h.currentScene()->dragHolder());
    h.release();
}

TEST_F(PlaythroughMajakCupboard, TheKettlePutIntoTheClosedCupboardStaysOutOfReachUntilItOpens) {
    ASSERT_TRUE(enterAtStop0());
    openCupboardAtStop5();
    h.drag("Konvice", "Ohen", DropRule::RaisedByPicture);
    h.tap("Skrin");
    runFor(0.8);
    ASSERT_FALSE(m->bSkrinOpen);
    // The drop target works although the cupboard is closed, so this path can put the kettle
    // inside while bSkrinOpen is false.
    h.drag("OhenKonev", "SkrinVnitrek", DropRule::RaisedByPicture);
    EXPECT_EQ(m->animKonvice->currentFrame(), 1);
    EXPECT_EQ(States::Majak.konev, 1);
    // Turning "Konvice" on here would let the player grab a kettle inside a transparent cupboard.
    // Opening turns it on instead.
    EXPECT_FALSE(isOn("Konvice"));
    h.tap("Skrin");
    EXPECT_TRUE(isOn("Konvice"));
}

struct SailorCall {
    const char* label; // what closes the cupboard during the carry
};

class PlaythroughMajakCarryInterrupted : public PlaythroughMajak, public ::testing::WithParamInterface<SailorCall> {};

TEST_P(PlaythroughMajakCarryInterrupted, ClosingTheCupboardPutsTheCarriedKettleBackAndEndsTheDrag) {
    ASSERT_TRUE(enterAtStop0());
    openCupboardAtStop5();
    States::Majak.natankoval = true;
    // Awake sailor and refuelled ship are the conditions under which his labels lead to the
    // boarding, which closes the cupboard.
    m->animNamornik->gotoAndStop(5);
    h.press("Konvice");
    ASSERT_TRUE(h.currentScene()->dragHolder());
    // Moves away from the start, so the label arrives in mid-carry, with the kettle lifted out of
    // its usual parent and scale.
    h.moveTo("P6", 10);
    h.sendLabel(GetParam().label, m->animNamornik.get());
    EXPECT_FALSE(m->bSkrinOpen);
    EXPECT_FALSE(h.currentScene()->dragHolder());
    EXPECT_EQ(m->animKonvice->parent(), m->_layerScene.get());
    EXPECT_EQ(m->animKonvice->currentFrame(), 1);
    EXPECT_DOUBLE_EQ(m->animKonvice->scaleX(), 1);
    EXPECT_TRUE(m->objSkrin->getChildByName("Konvice")->visible());
    EXPECT_FALSE(isOn("SkrinVnitrek"));
    EXPECT_FALSE(isOn("NamornikKonev"));
    // The interrupted carry counts as a return to the cupboard, so the state and the picture agree
    // for whatever comes next.
    EXPECT_EQ(States::Majak.konev, 1);
    h.release();
    runFor(0.6);
    EXPECT_DOUBLE_EQ(m->animKonvice->scaleX(), 1) << "the lift no longer writes into the kettle";
}

// The carry can be cut off from two sides: by the sailor having stood up, and by the bell that
// calls him.
INSTANTIATE_TEST_SUITE_P(PlaythroughMajakCupboard, PlaythroughMajakCarryInterrupted,
                         ::testing::Values(SailorCall{"Vstal"}, SailorCall{"Zvonek0"}));

struct Taste {
    bool napity, kafe, varil, bordel;
    int frame; // the sailor's frame after "ZaklonTest"
};

class PlaythroughMajakCoffeeTest : public PlaythroughMajak, public ::testing::WithParamInterface<Taste> {};

TEST_P(PlaythroughMajakCoffeeTest, OnlyBoiledCoffeeWithNothingElseWakesHim) {
    const Taste& row = GetParam();
    ASSERT_TRUE(enterAtStop0());
    // Frame 2 is the lean, the movie in which "ZaklonTest" is reported.
    m->animNamornik->gotoAndStop(2);
    States::Majak.napity = row.napity;
    m->bVoda = true;
    m->bKafe = row.kafe;
    m->bVaril = row.varil;
    m->bBordel = row.bordel;
    h.sendLabel("ZaklonTest", m->animNamornik.get());
    EXPECT_EQ(sailorFrame(), row.frame);
    // A tasted drink empties the kettle; without one nothing changes.
    EXPECT_EQ(m->bVoda, !row.napity);
    // Both flags survive when nothing was drunk. For a row with kafe true, a tasted drink clears
    // it and an untouched lean leaves it.
    EXPECT_EQ(m->bKafe, row.kafe && !row.napity);
}

// Each row that spits breaks one condition at least: {true, true, true, true} has something extra
// in it, {true, true, false, false} was not boiled, {true, false, true, false} has no coffee. With
// napity false he stays on frame 2 even though the mix is right.
INSTANTIATE_TEST_SUITE_P(PlaythroughMajakCupboard, PlaythroughMajakCoffeeTest,
                         ::testing::Values(Taste{true, true, true, false, 4}, Taste{true, true, true, true, 3},
                                           Taste{true, true, false, false, 3}, Taste{true, false, true, false, 3},
                                           Taste{true, false, false, true, 3}, Taste{false, true, true, false, 2}));

TEST_F(PlaythroughMajakCupboard, ASpitOrAnUntouchedLeanSendsTheSailorBackToSleep) {
    ASSERT_TRUE(enterAtStop0());
    h.tap("Lano");
    ASSERT_TRUE(h.runUntilLabel("Zvonek1"));
    ASSERT_TRUE(h.runUntilLabel("Zaklon"));
    EXPECT_EQ(sailorFrame(), 2);
    EXPECT_FALSE(m->bZazvonil);
    ASSERT_TRUE(h.runUntilLabel("Zaklon1"));
    // A drink can be poured in between "Zaklon1" and "Zaklon0". Outside these two labels bZaklon
    // is false and a drop on him does not pour.
    EXPECT_TRUE(m->bZaklon);
    ASSERT_TRUE(h.runUntilLabel("Zaklon0"));
    EXPECT_FALSE(m->bZaklon);
    ASSERT_TRUE(h.runUntilLabel("ZaklonEnd"));
    EXPECT_EQ(sailorFrame(), 1);
    EXPECT_NE(lastVoice().find("SkretNevim1_"), std::string::npos);
    // Spitting: the same.
    m->animNamornik->gotoAndStop(3);
    States::Majak.napity = true;
    ASSERT_TRUE(h.runUntilLabel("Plivl"));
    EXPECT_EQ(sailorFrame(), 1);
    // Must be cleared here, or the next lean would count as drunk without a new pour.
    EXPECT_FALSE(States::Majak.napity);
}

TEST_F(PlaythroughMajakCupboard, TakingTheKettleOffTheFireFadesTheBoilingSounds) {
    ASSERT_TRUE(enterAtStop0());
    openCupboardAtStop5();
    // Without a liquid the kettle does not boil and "Vari" would not come.
    m->bVoda = true;
    h.drag("Konvice", "Ohen", DropRule::RaisedByPicture);
    ASSERT_TRUE(h.runUntilLabel("Vari"));
    // Copies of the pointers, because the level lets go of both channels as soon as the kettle is
    // taken, while the fades still run on them.
    const std::shared_ptr<platform::SoundChannel> first = m->sndBub1, second = m->sndBub2;
    ASSERT_TRUE(first && second);
    const double start = first->soundTransform().volume;
    h.press("OhenKonev");
    ASSERT_TRUE(h.currentScene()->dragHolder());
    EXPECT_FALSE(m->sndBub1);
    EXPECT_FALSE(m->sndBub2);
    runFor(0.3);
    // The first over 0.4 s, the second over 0.9 s.
    EXPECT_LT(first->soundTransform().volume, 0.4 * start);
    // If the fades were linear, 0.3 s would leave 1 - 0.3/0.4 = 25 % of the first and 1 - 0.3/0.9
    // = 67 % of the second. The bounds are loose enough for other curves but still tell the two
    // durations apart.
    EXPECT_GT(second->soundTransform().volume, first->soundTransform().volume + 0.1 * start);
    EXPECT_LT(second->soundTransform().volume, start);
    h.release();
}

TEST_F(PlaythroughMajakCupboard, ALaterBoilTakesTheChannelsOverAndLeavingFadesThem) {
    ASSERT_TRUE(enterAtStop0());
    h.sendLabel("Vari");
    const auto first = m->sndBub1;
    ASSERT_TRUE(first);
    h.sendLabel("Vari");
    ASSERT_TRUE(m->sndBub1);
    // The second boil must store its new channel. If the member kept the old one, the later fade
    // would miss the sound that is playing.
    EXPECT_NE(m->sndBub1, first);
    h.sendLabel("OdchodTuleni");
    ASSERT_TRUE(h.runUntilLevel("Tuleni"));
    EXPECT_FALSE(m->sndBub1);
    EXPECT_FALSE(m->sndBub2);
}

// ----------------------------------------------------------------------------- the balloon and the gas

// The balloon, the pump, the bellows and the sailor's boarding: suite PlaythroughMajakBalloon.
using PlaythroughMajakBalloon = PlaythroughMajak;

struct BalloonTap {
    // 1 is the balloon that can be fetched, 2 and 3 are states in which there is nothing to fetch
    // and the tap gets just a line.
    int balloon;   // the balloon's frame
    int stop;      // -1: none
    bool walking;
    bool cupboard; // open
    int frame;     // the gnome's frame after; 0: unchanged
    const char* pending;
    const char* voice; // part of the voice line; "" for none
};

class PlaythroughMajakBalloonTaps : public PlaythroughMajak, public ::testing::WithParamInterface<BalloonTap> {};

// The balloon's frame is judged first, then an open cupboard, then a walk in progress, and last
// the stop.
TEST_P(PlaythroughMajakBalloonTaps, TheFirstCaseThatHoldsActs) {
    const BalloonTap& row = GetParam();
    ASSERT_TRUE(enterAtStop0());
    if (row.stop == 5) {
        arriveAt(5);
        if (row.cupboard) {
            h.tap("Skrin");
            runFor(0.8);
        }
    } else if (row.stop == 2 || row.stop == 3) {
        arriveAt(row.stop);
    } else if (row.stop == -1) {
        // Imitates the time between stops, when no walk may start from a known place. The row
        // expects the same answer as for stop 3.
        m->skretPozice = -1;
    }
    if (row.walking) {
        h.tap("P1");
        ASSERT_TRUE(m->skretJde());
        // A different goal is put in the queue, so the row shows that the fetch replaces it.
        m->nextAnim = "P5";
    }
    m->animBalonek->gotoAndStop(row.balloon);
    const int before = gnomeFrame();
    const std::string pendingBefore = m->nextAnim;
    runFor(0.6);
    h.tap("Balonek");
    EXPECT_EQ(gnomeFrame(), row.frame ? row.frame : before);
    EXPECT_EQ(m->nextAnim, row.pending);
    // Holds for every row: it starts closed in all but one, and in that one the tap closes it.
    EXPECT_EQ(m->bSkrinOpen, false);
    if (*row.voice) {
        EXPECT_NE(lastVoice().find(row.voice), std::string::npos) << lastVoice();
    } else {
        EXPECT_TRUE(h.record.voices.empty()) << lastVoice();
    }
    if (row.frame) {
        EXPECT_FALSE(isOn("Balonek"));
        for (const std::string& p : kWalkPoints) EXPECT_FALSE(isOn(p)) << p;
    }
    // The position is dropped as soon as he sets off, so that nothing treats him as still standing
    // at stop 2.
    if (row.stop == 2 && row.frame) { EXPECT_EQ(m->skretPozice, -1); }
}

// Following {1, 5, false, false, 3, "BereBalon", ""}: the balloon can be fetched, the cupboard is
// closed and he stands at stop 5, so he walks down by frame 3 with the fetch pending. With the
// cupboard open the same stop gives no walk and no pending fetch.
INSTANTIATE_TEST_SUITE_P(
    PlaythroughMajakBalloon, PlaythroughMajakBalloonTaps,
    ::testing::Values(BalloonTap{2, 0, false, false, 0, "", "SkretNe_"},
                      BalloonTap{3, 0, false, false, 0, "", "SkretNevim1_"},
                      BalloonTap{1, 5, false, true, 0, "", ""},
                      BalloonTap{1, 0, true, false, 0, "BereBalon", ""},
                      BalloonTap{1, 0, false, false, 8, "BereBalon", ""},
                      BalloonTap{1, 2, false, false, 5, "BereBalon", ""},
                      BalloonTap{1, 5, false, false, 3, "BereBalon", ""},
                      BalloonTap{1, 3, false, false, 0, "", "SkretNevim2_"},
                      BalloonTap{1, -1, false, false, 0, "", "SkretNevim2_"}));

struct PendingFetch {
    const char* label;
    int frame;           // the gnome's frame after the label
    const char* pending; // nextAnim after it
};

class PlaythroughMajakPendingFetch : public PlaythroughMajak, public ::testing::WithParamInterface<PendingFetch> {};

TEST_P(PlaythroughMajakPendingFetch, TheFetchStartsAtStop0Stop3OrTheShortCut) {
    ASSERT_TRUE(enterAtStop0());
    h.tap("P1");
    h.tap("Balonek");
    // The tap comes during the walk to stop 2, so it can only be queued. The row's label then
    // decides whether the fetch begins.
    ASSERT_EQ(m->nextAnim, "BereBalon");
    const int before = gnomeFrame();
    arrive(GetParam().label);
    EXPECT_EQ(gnomeFrame(), GetParam().frame ? GetParam().frame : before);
    EXPECT_EQ(m->nextAnim, GetParam().pending);
    if (std::string(GetParam().label) == "Tocka1") {
        ASSERT_TRUE(walk());
        // At "Tocka1" he is already partway, so the fetch starts at its frame 49 or later instead
        // of at the beginning.
        EXPECT_GE(walk()->currentFrame(), 49);
    }
}

// Stop 3 has its own fetch, frame 9, which clears the queue. "NaB" and "NaD" start nothing and
// must keep "BereBalon" for a later arrival.
INSTANTIATE_TEST_SUITE_P(PlaythroughMajakBalloon, PlaythroughMajakPendingFetch,
                         ::testing::Values(PendingFetch{"NaA", 8, "BereBalon"}, PendingFetch{"Tocka1", 8, "BereBalon"},
                                           PendingFetch{"NaC", 9, ""}, PendingFetch{"NaB", 0, "BereBalon"},
                                           PendingFetch{"NaD", 0, "BereBalon"}));

class PlaythroughMajakBalloonDrops : public PlaythroughMajak, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlaythroughMajakBalloonDrops, TheFullBalloonFitsOnlyOnThePump) {
    const std::string to = GetParam();
    // Three targets stand for the same place. "Balonek2" is on just during the carry and helps the
    // drop to land.
    const bool fits = to == "Balonek" || to == "Pumpa" || to == "Balonek2";
    ASSERT_TRUE(enter("TuleniBalon", [] { States::Majak.balonek = 3; }));
    ASSERT_TRUE(h.runUntilLabel("NaA"));
    h.press("SkBalon");
    ASSERT_TRUE(h.currentScene()->dragHolder());
    EXPECT_TRUE(isOn("Balonek2"));
    ASSERT_TRUE(walk());
    // Frame 2 of his movie shows him without the balloon, which now hangs on the pointer. Frame 1
    // shows him holding it.
    EXPECT_EQ(walk()->currentFrame(), 2) << "his hands are empty";
    h.moveTo(to, 40);
    h.moveTo(h.aimedAt(h.pointOf(to), DropRule::RaisedByPicture), 1);
    h.release();
    EXPECT_FALSE(h.currentScene()->dragHolder());
    EXPECT_FALSE(isOn("Balonek2"));
    // 2 is the balloon on the pump, 3 the one still in the gnome's hands.
    EXPECT_EQ(States::Majak.balonek, fits ? 2 : 3);
    // Fitting it is what completes his arrival. After a miss he stays at -1, so the player can try
    // the drop again but cannot walk away with the balloon.
    EXPECT_EQ(m->skretPozice, fits ? 0 : -1);
    EXPECT_EQ(isOn("SkBalon"), !fits);
    EXPECT_EQ(isOn("P1"), fits) << "no walk point before the balloon is fitted";
    if (!fits) {
        EXPECT_EQ(walk()->currentFrame(), 1) << "he holds it again";
        EXPECT_NE(lastVoice().find("SkretNe_"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(PlaythroughMajakBalloon, PlaythroughMajakBalloonDrops,
                         ::testing::Values("Balonek", "Pumpa", "Balonek2", "Namornik", "Lano"));

TEST_F(PlaythroughMajakBalloon, ThePumpWithoutAFullBalloonAnswersLater) {
    ASSERT_TRUE(enterAtStop0());
    h.fixRandom({0.5}); // 1050 + 500 ms
    // The delay is 1050 + 0.5 x 1000 = 1550 ms after "Nafuka". At 1450 ms there must be silence,
    // and at 1450 + 200 = 1650 ms exactly one line. The timer follows the wall clock, so running
    // frames is not what moves it here.
    h.tap("Pumpa");
    ASSERT_TRUE(h.runUntilLabel("Nafuka"));
    EXPECT_TRUE(h.record.voices.empty());
    h.advanceWallClock(1450);
    EXPECT_TRUE(h.record.voices.empty());
    h.advanceWallClock(200);
    ASSERT_EQ(voices(), 1u);
    EXPECT_NE(lastVoice().find("SkretNevim1_"), std::string::npos);
}

struct Stroke {
    int charges;
    bool shipDown;
    // The hose's frame: 1 at rest, 2 for a stroke that does not reach the ship, 3 for the one that
    // refuels it.
    int hose;
    int chargesAfter;
    bool refuelled;
};

class PlaythroughMajakStrokes : public PlaythroughMajak, public ::testing::WithParamInterface<Stroke> {};

TEST_P(PlaythroughMajakStrokes, EachStrokeSpendsACharge) {
    const Stroke& row = GetParam();
    ASSERT_TRUE(enterAtStop0());
    States::Majak.nasaty = row.charges;
    m->bLodDole = row.shipDown;
    h.tap("Dmychadlo");
    ASSERT_TRUE(h.runUntilLabel("Dmych1"));
    EXPECT_EQ(m->animHadice->currentFrame(), row.hose);
    EXPECT_EQ(States::Majak.nasaty, row.chargesAfter);
    EXPECT_EQ(States::Majak.natankoval, row.refuelled);
    // With no charge the hose stays on frame 1 and plays its small movie there, so no "HadEnd" is
    // awaited in that case.
    if (row.charges == 0) {
        ASSERT_TRUE(firstMovie(m->animHadice.get()));
        EXPECT_TRUE(firstMovie(m->animHadice.get())->isPlaying()) << "only a puff";
    } else {
        ASSERT_TRUE(h.runUntilLabel("HadEnd"));
        EXPECT_EQ(m->animHadice->currentFrame(), 1);
    }
}

// A charge is spent whether or not it helps: {1, false} ends at 0 with the ship still empty, {1,
// true} ends at 0 with it refuelled. {0, true} shows that the ship being down is not enough, and
// the count does not go below 0.
INSTANTIATE_TEST_SUITE_P(PlaythroughMajakBalloon, PlaythroughMajakStrokes,
                         ::testing::Values(Stroke{3, false, 2, 2, false}, Stroke{3, true, 3, 2, true},
                                           Stroke{1, true, 3, 0, true}, Stroke{1, false, 2, 0, false},
                                           Stroke{0, true, 1, 0, false}, Stroke{0, false, 1, 0, false}));

TEST_F(PlaythroughMajakBalloon, TheAwakeSailorTalksWhileTheShipIsNotRefuelled) {
    ASSERT_TRUE(enterAtStop0());
    // natankoval is false after the fresh entry, so both the tap on him and the bell lead to his
    // talk on frame 6 and not to the boarding.
    m->animNamornik->gotoAndStop(5);
    h.tap("Namornik");
    EXPECT_EQ(sailorFrame(), 6);
    ASSERT_TRUE(h.runUntilLabel("Domluvil"));
    EXPECT_EQ(sailorFrame(), 5);
    h.tap("Zvonecek");
    ASSERT_TRUE(h.runUntilLabel("Zvonek0"));
    EXPECT_EQ(sailorFrame(), 6);
    // The talk must not lock the scene, because the player still has to refuel the ship.
    EXPECT_EQ(on(), kStop0) << "nothing went off";
}

TEST_F(PlaythroughMajakBalloon, AWaitingSailorIsReleasedByATapWhenTheGnomeStandsAtStop0) {
    ASSERT_TRUE(enterAtStop0());
    m->animNamornik->gotoAndStop(7);
    // Sets the situation after the call by hand: he stands on frame 7 and waits. The tap then does
    // what the gnome's arrival at "NaA" would do, since the gnome is already there.
    m->bCekaNaOdchod = true;
    h.tap("Namornik");
    EXPECT_FALSE(m->bCekaNaOdchod);
    EXPECT_EQ(sailorFrame(), 8);
    EXPECT_EQ(gnomeFrame(), 15);
    EXPECT_EQ(on(), Names{"BG"});
    ASSERT_TRUE(h.runUntilLabel("OdletPryc"));
    expectExit("Konec", 0.8);
}

// ----------------------------------------------------------------------------- leaving mid-way

TEST_F(PlaythroughMajak, LeavingWithThePumpsTimerPendingSaysNothingLater) {
    ASSERT_TRUE(enterAtStop0());
    h.fixRandom({0.5});
    h.tap("Pumpa");
    ASSERT_TRUE(h.runUntilLabel("Nafuka"));
    // Leaves while the 1550 ms of the answer are still running.
    h.sendLabel("OdchodTuleni");
    ASSERT_TRUE(h.runUntilLevel("Tuleni"));
    h.record.voices.clear();
    // 3000 ms is well beyond the delay, so a timer that survived the level would have spoken by
    // now.
    h.advanceWallClock(3000);
    EXPECT_TRUE(h.record.voices.empty());
}

// The wall's return (1.5 s) outlasts the exit's fade (0.8 s): the level ends with it running.
TEST_F(PlaythroughMajak, LeavingDuringTheWallsTweenStopsIt) {
    ASSERT_TRUE(enterAtStop0());
    h.tap("P5");
    ASSERT_TRUE(h.runUntilLabel("DoMajaku"));
    runFor(0.8);
    // A copy of the pointer keeps the wall alive after the level has released it, so its alpha can
    // still be watched.
    const std::shared_ptr<platform::DisplayObject> wall = m->sprMajak;
    ASSERT_DOUBLE_EQ(wall->alpha(), 0);
    // Starts the wall's return and the exit back to back. At the level's end a good part of the
    // 1.5 s is still left, which is why alpha is below 1 there.
    h.sendLabel("ZMajaku");
    h.sendLabel("OdletPryc");
    ASSERT_TRUE(h.runUntilLevel("Konec"));
    const double alphaAtTheEnd = wall->alpha();
    EXPECT_LT(alphaAtTheEnd, 1);
    // Long enough for the rest of the tween: 0.8 + 1 s exceeds 1.5 s. A tween that still ran would
    // have changed alpha by the comparison.
    runFor(1);
    EXPECT_DOUBLE_EQ(wall->alpha(), alphaAtTheEnd) << "no tween of the level writes after it";
    EXPECT_FALSE(m->sprMajak);
}

class PlaythroughMajakLeaveDragging : public PlaythroughMajak, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlaythroughMajakLeaveDragging, LeavingDuringADragEndsIt) {
    const std::string from = GetParam();
    // The two things that can be carried need different entries: the balloon comes with the gnome
    // from the seals, the kettle from the open cupboard.
    if (from == "SkBalon") {
        ASSERT_TRUE(enter("TuleniBalon", [] { States::Majak.balonek = 3; }));
        ASSERT_TRUE(h.runUntilLabel("NaA"));
    } else {
        ASSERT_TRUE(enterAtStop0());
        openCupboardAtStop5();
    }
    h.press(from);
    ASSERT_TRUE(h.currentScene()->dragHolder());
    h.moveTo("P6", 6);
    h.sendLabel("OdchodTuleni");
    ASSERT_TRUE(h.runUntilLevel("Tuleni"));
    EXPECT_FALSE(h.currentScene()->dragHolder());
    // Goes on moving and releasing in the next level. A drag left over from the lighthouse would
    // now act on objects of a level that has ended.
    h.moveTo(platform::Point{400, 300}, 3);
    h.release();
    runFor(0.5);
    EXPECT_FALSE(h.currentScene()->dragHolder());
}

INSTANTIATE_TEST_SUITE_P(PlaythroughMajak, PlaythroughMajakLeaveDragging,
                         ::testing::Values("Konvice", "SkBalon"));

} // namespace
