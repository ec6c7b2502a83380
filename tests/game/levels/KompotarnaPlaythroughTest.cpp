// The fridge room on the demo archive: the fall in played through the mouse, the hole, the splitter,
// the cord, the fridge and the hook to the sewer; each entry to each exit; the entry table; the
// splitter's drops; the holds on the cord, the socket and the door; the room's darkness and its
// fright; junk missing from the packs; and leaving the level while its timer, tweens and drag run.
#include "game/levels/KompotarnaRoute.h"
#include "game/levels/LevelHarness.h"
#include "game/levels/Routes.h"

#include "States.h"
#include "core/Assets.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "display/TimelineSprite.h"
#include "platform/display/Quad.h"
#include "scenes/Kompotarna.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace route = leveltest::route;
using leveltest::DropRule;
using leveltest::Harness;
using pellimor::Kompotarna;
using pellimor::LevelScene;
using pellimor::States;
using pellimor::StatesKompotarna;
using pellimor::TimelineMovie;

// Compared whole with the recorded voice lines, so a check passes just on the exact name, trailing
// underscore included.
constexpr const char* kNo = "Univerzal/SkretNe_";
constexpr const char* kDontKnow = "Univerzal/SkretNevim1_";

// The shared state with every field set away from its reset value.
StatesKompotarna dirtyState() {
    // Entries that reset the room are started from this, so a field they forgot to clear shows up
    // in the comparison with StatesKompotarna{}. A field added to the state belongs here too, with
    // a value other than its reset one, or its clearing goes unchecked.
    StatesKompotarna s;
    s.poklop = true;
    s.rozdvojka = 1;
    s.baterka = true;
    s.vodaZavrena = true;
    s.poklop2 = true;
    s.ufonOpravuje = true;
    return s;
}

// Serves both as the state to enter with and as the expected result. The fields not named here
// keep their reset values, so comparing with state(true, 2) also demands that baterka, vodaZavrena
// and poklop2 are unset. rozdvojka is 0 while the splitter is still in the hole, 1 when it lies in
// the room and 2 when it is in the socket.
StatesKompotarna state(bool poklop, int rozdvojka, bool ufonOpravuje = false) {
    StatesKompotarna s;
    s.poklop = poklop;
    s.rozdvojka = rozdvojka;
    s.ufonOpravuje = ufonOpravuje;
    return s;
}

// One visit of the room, with the steps the tests share.
struct Room {
    // Enters the room with that marker and shared state; true once its fade-in has ended.
    bool enter(const std::string& marker, const StatesKompotarna& state = {}) {
        // The state is assigned in the callback handed to the harness, and an omitted argument
        // means the reset state. Inside this method the name `state` is the parameter and hides
        // the helper function above.
        if (!h.enter("Kompotarna", marker, [&] { States::Kompotarna = state; })) return false;
        // Room keeps its own share of the level, so after a change of level this pointer still
        // leads to the old object. To learn which level is shown, or to get a newly entered room,
        // ask h.level again.
        room = h.level<Kompotarna>();
        return room != nullptr;
    }
    // The camera at the bottom of the picture, where the cord and the hatch lie.
    void lookDown() {
        // The time stepped after the call lets the camera settle, so that a tap or press that
        // follows is aimed at the final view.
        room->focusTo(0, -1, LevelScene::kWideZoom, false);
        h.rt.stepFor(1000);
    }
    // A sensor that does not exist counts as off. An EXPECT_FALSE on this therefore accepts both a
    // disabled sensor and an absent one, while an EXPECT_TRUE needs it present and enabled.
    bool on(const std::string& sensor) {
        const auto s = h.sensor(sensor);
        return s && s->enabled();
    }
    // Counts over the whole record of the harness, not since the last call, so tests that play a
    // sound repeatedly expect running totals such as 1, 2, 3.
    int soundCount(const std::string& name) const {
        const auto names = h.record.soundNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    int voiceCount(const std::string& line) const {
        return static_cast<int>(std::count(h.record.voices.begin(), h.record.voices.end(), line));
    }
    // Gives null for an unknown sensor, so comparing the result with a real parent fails instead
    // of crashing.
    const platform::DisplayObjectContainer* parentOfSensor(const std::string& name) {
        const auto s = h.sensor(name);
        return s ? s->displayObject().parent() : nullptr;
    }
    // The voice limiter lets the next line through.
    void pauseForVoice() { h.rt.stepFor(600); }
    // Looks for the hole by name among the direct children of the scene layer. It reads `room`
    // unchecked, so the room must have been entered; several callers also use the result without a
    // null check.
    platform::DisplayObjectContainer* diraContainer() const {
        platform::DisplayObject* dira = room->_layerScene->getChildByName("Dira");
        return dira ? dira->asContainer() : nullptr;
    }
    // The door opened and the mouse run into the hole (iMys 4).
    bool letTheMouseOut() {
        // The door is tapped once the gnome stands at the fridge. On success the first junk fall
        // is already under way: iBrdel is 1 and the Bordel sound has been heard once, which later
        // counts must include.
        if (!h.runUntilLabel("ULednicky")) return false;
        h.tap("Lednicka");
        return h.runUntilLabel("MysPryc");
    }
    // From a fresh entry: the mouse out and the splitter shaken out of the hole and lying.
    bool shakeOutTheSplitter() {
        // The first tap takes iMys from 4 to 5 with more junk, the second from 5 to 6 with the
        // splitter. The wait for the label matters because the splitter's sensor stays off until
        // it has landed.
        if (!letTheMouseOut()) return false;
        h.tap("Dira");
        h.tap("Dira");
        return h.runUntilLabel("RozdvojkaVypadla");
    }

    // Declared before `room` so that it is destroyed after it: members go in reverse order, and
    // the share in the level is dropped while the harness still exists.
    Harness h;
    std::shared_ptr<Kompotarna> room;
};

// A missing movie gives 0. The frames the tests expect start at 1, so such a check fails cleanly
// instead of dereferencing null.
int frameOf(const std::shared_ptr<TimelineMovie>& movie) {
    return movie ? movie->currentFrame() : 0;
}

// ----------------------------------------------------------------------------- the whole room

TEST(PlaythroughKompotarna, TheFallInThroughTheMouseTheSplitterTheCordAndTheHookDownTheHatch) {
    Room r;
    Harness& h = r.h;
    // Entered with every field dirty, so that the next check proves a real reset and not a state
    // that happened to be clean.
    ASSERT_TRUE(r.enter("Sopouch", dirtyState()));
    auto& room = r.room;
    EXPECT_EQ(States::Kompotarna, StatesKompotarna{}) << "a fresh entry clears the whole shared state";
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Kompotarna"});
    EXPECT_EQ(h.record.loopsStarted(), std::vector<std::string>{"Kompotarna/MusicLednicka"});
    EXPECT_FALSE(r.on("P0"));
    int gnomeAtFridge = 0;
    std::vector<std::string> moments;
    // The route calls this at each of its moments, while the level stands exactly there. The
    // values checked are passing ones that could not be read after the route has returned.
    const auto look = [&](std::string_view moment) {
        moments.emplace_back(moment);
        // The gnome reaches the fridge twice: on arrival and again after the hook. The first time
        // the counter becomes 1 and this branch runs; the second time it becomes 2, the comparison
        // fails and control falls through to the later "ULednicky" branch. This branch must
        // therefore stay ahead of that one.
        if (moment == "ULednicky" && ++gnomeAtFridge == 1) {
            EXPECT_EQ(frameOf(room->animSkret), 2);
            EXPECT_TRUE(r.on("P0"));
            EXPECT_FALSE(r.on("Poklop"));
        } else if (moment == "DvereOpen") {
            // The door lets the mouse out and stays open until it is out.
            EXPECT_EQ(room->iMys, 1);
            EXPECT_FALSE(room->animDvirka->isPlaying()) << "held open for the mouse";
        } else if (moment == "MysVenku") {
            // iMys follows the mouse and then the hole: 1 as the door opens, 2 when the mouse is
            // out, 4 when it is gone, 5 after the next junk and 6 once the splitter has been
            // thrown.
            EXPECT_EQ(room->iMys, 2);
            EXPECT_TRUE(room->animDvirka->isPlaying()) << "closing";
        } else if (moment == "MysPryc") {
            EXPECT_EQ(room->iMys, 4);
            EXPECT_EQ(r.soundCount("Kompotarna/Bordel"), 1);
        } else if (moment == "junk") {
            // Two taps on the hole: more junk, then the splitter.
            EXPECT_EQ(room->iMys, 5);
        } else if (moment == "splitter") {
            EXPECT_EQ(room->iMys, 6);
            EXPECT_EQ(States::Kompotarna.rozdvojka, 1);
            // A failed ASSERT in here leaves just the lambda, not the test. It keeps the next line
            // from dereferencing null, and the route plays on with the failure recorded.
            ASSERT_TRUE(room->objRozdvojka);
            EXPECT_EQ(room->objRozdvojka->parent(), r.diraContainer());
            EXPECT_FALSE(r.on("Rozdvojka")) << "not before it has landed";
        } else if (moment == "RozdvojkaVypadla") {
            EXPECT_TRUE(h.record.hasLabel("RozdvojkaVypadla"));
            EXPECT_TRUE(r.on("Rozdvojka"));
        } else if (moment == "plugged") {
            // The splitter into the socket.
            EXPECT_EQ(States::Kompotarna.rozdvojka, 2);
            // Plugging in is shown by the wire's picture, not by the splitter: its object is let
            // go, and frame 2 of animDrat stands for the socket with the splitter in it.
            EXPECT_EQ(frameOf(room->animDrat), 2);
            EXPECT_FALSE(room->objRozdvojka);
            EXPECT_FALSE(r.on("Rozdvojka"));
            EXPECT_FALSE(r.on("Zasuvka2"));
            EXPECT_FALSE(room->dragHolder());
            EXPECT_EQ(r.soundCount("Kompotarna/BaterkaE90"), 1);
        } else if (moment == "Zastrcka1") {
            // The cord: picked up, then plugged in; the fridge runs and moves off the hatch.
            EXPECT_EQ(frameOf(room->animSnura), 2);
        } else if (moment == "plugging") {
            EXPECT_EQ(frameOf(room->animSnura), 3);
        } else if (moment == "Zastrcka3") {
            // Running and moved off are two separate flags. The first is set as the plug goes in,
            // the second not until the fridge has cleared the hatch at "PoklopOn", and the hook
            // asks for both.
            EXPECT_TRUE(room->bLednickaJede);
            EXPECT_EQ(frameOf(room->animSnura), 4);
            EXPECT_FALSE(r.on("Snura"));
            EXPECT_TRUE(room->animVrneni->isPlaying()) << "the hum";
            EXPECT_FALSE(room->bLednickaPryc);
        } else if (moment == "PoklopOn") {
            EXPECT_TRUE(room->bLednickaPryc);
        } else if (moment == "Hak") {
            // The hook opens the hatch; the gnome's work ends at the fridge again.
            EXPECT_TRUE(States::Kompotarna.poklop);
            // The gnome's own figure is hidden while the hook's movie plays at frame 2, and the
            // way out is shut for that time. Both are back when "ULednicky" comes again.
            EXPECT_FALSE(room->animSkret->visible());
            EXPECT_EQ(frameOf(room->animHacek), 2);
            EXPECT_FALSE(r.on("P0"));
        } else if (moment == "ULednicky") {
            EXPECT_TRUE(r.on("P0"));
            // The hatch takes taps now because it is open; at the first arrival the same sensor
            // was off.
            EXPECT_TRUE(r.on("Poklop"));
        } else if (moment == "Poklop") {
            EXPECT_EQ(frameOf(room->animSkret), 6);
        }
    };
    ASSERT_TRUE(route::kompotarna::openTheHatch(h, look));
    EXPECT_EQ(gnomeAtFridge, 2);
    ASSERT_TRUE(route::kompotarna::leaveThrough(h, "Poklop", look));
    EXPECT_TRUE(h.record.hasLabel("OdchodKanal"));
    // The checks in the look run just when their moment is reported, so a moment left out would
    // drop its checks silently. Comparing the whole list rules that out and fixes the order, with
    // "ULednicky" appearing twice.
    EXPECT_EQ(moments, (std::vector<std::string>{"ULednicky", "Lednicka", "DvereOpen", "MysVenku", "MysPryc", "junk",
                                                 "splitter", "RozdvojkaVypadla", "plugged", "Snura", "Zastrcka1",
                                                 "plugging", "Zastrcka3", "PoklopOn", "Hak", "ULednicky", "Poklop"}));
    h.expectExitFade(0.4, "Kanalizace", "Lednicka", true);
    // Read while the exit is fading, before the sewer is entered, so the values are what this room
    // itself left: hatch open, splitter plugged in, the rest reset.
    EXPECT_EQ(States::Kompotarna, state(true, 2));
    ASSERT_TRUE(h.runUntilLevel("Kanalizace")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Lednicka");
}

// ----------------------------------------------------------------------------- the route's visits

// The state each visit of the game's route finds, as the visits before it leave it.
// Left by Poklop, Snekoun and Sopouch.
void beforeTheFall() {
    route::setRouteState(route::kBeforeTheFall);
}
// Left by the fall in and the engine room's first visit.
void backFromTheEngineRoomWithTheBattery() {
    route::setRouteState(route::kAfterTheBattery);
}
// Left by the lit sewer, the engine room's motor and the sewer walked through from there.
void upFromTheSewerWhileTheAlienRepairs() {
    route::setRouteState(route::kAfterTheMotor);
}

// Plays the room's three visits of the game's route, each from its own named state, so a failure
// points at one visit and not at the whole chain before it.
TEST(PlaythroughKompotarna, EachVisitOfTheRouteFromTheStateTheVisitsBeforeLeave) {
    const std::vector<std::string> chapter{"Kompotarna"};
    const route::Visit visits[] = {
        {"Sopouch", beforeTheFall, route::kompotarnaToStrojovna, "OdchodKompot", "Strojovna", "Kompotarna",
         route::kAfterTheFall, chapter},
        {"Strojovna", backFromTheEngineRoomWithTheBattery, route::kompotarnaToKanalizace, "OdchodKanal",
         "Kanalizace", "Lednicka", route::kAfterTheBattery, chapter},
        {"Kanal", upFromTheSewerWhileTheAlienRepairs, route::kompotarnaBackToStrojovna, "OdchodKompot", "Strojovna",
         "Kompotarna", route::kBackThroughTheFridgeRoom, chapter},
    };
    // Each visit gets a harness of its own. The shared state is global and outlives the harness,
    // which is why each row brings the function that sets it.
    for (const route::Visit& visit : visits) {
        Harness h;
        route::playVisit(h, "Kompotarna", visit);
    }
}

// ----------------------------------------------------------------------------- entries to exits

TEST(PlaythroughKompotarna, EachEntryReachesEachExitWithItsFadeAndTheSharedState) {
    // One way through the room: the marker and state it is entered with, the spot tapped to leave,
    // and what must be seen on the way out and handed to the next level.
    struct Case {
        const char* marker;
        StatesKompotarna state;
        const char* exitSpot;
        int gnomeFrame; // the gnome on his way out
        const char* exitLabel;
        const char* level;
        const char* exitMarker;
        StatesKompotarna atExit;
    };
    // An empty marker acts like "Sopouch" and clears the state. "Strojovna" keeps what it is
    // given. "Kanal" sets its own: entered with state(false, 0), the room is left with state(true,
    // 2), since whoever comes up from the sewer needs an open hatch.
    const Case cases[] = {
        {"Sopouch", dirtyState(), "P0", 3, "OdchodKompot", "Strojovna", "Kompotarna", StatesKompotarna{}},
        {"", dirtyState(), "P0", 3, "OdchodKompot", "Strojovna", "Kompotarna", StatesKompotarna{}},
        {"Strojovna", state(false, 1), "P0", 3, "OdchodKompot", "Strojovna", "Kompotarna", state(false, 1)},
        {"Strojovna", state(true, 2), "Poklop", 6, "OdchodKanal", "Kanalizace", "Lednicka", state(true, 2)},
        {"Kanal", state(false, 0), "P0", 3, "OdchodKompot", "Strojovna", "Kompotarna", state(true, 2)},
        {"Kanal", state(false, 0), "Poklop", 6, "OdchodKanal", "Kanalizace", "Lednicka", state(true, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.marker + "\" to " + c.exitSpot);
        Room r;
        Harness& h = r.h;
        ASSERT_TRUE(r.enter(c.marker, c.state));
        // The look ignores the moment's name and checks the gnome's frame whenever it is called: 3
        // on the way to P0, 6 on the way down the hatch.
        ASSERT_TRUE(route::kompotarna::leaveThrough(
            h, c.exitSpot, [&](std::string_view) { EXPECT_EQ(frameOf(r.room->animSkret), c.gnomeFrame); }));
        EXPECT_TRUE(h.record.hasLabel(c.exitLabel));
        h.expectExitFade(0.4, c.level, c.exitMarker, true);
        EXPECT_EQ(States::Kompotarna, c.atExit);
        EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Kompotarna"});
        ASSERT_TRUE(h.runUntilLevel(c.level)) << h.report();
        EXPECT_EQ(h.global().lastScenePosition, c.exitMarker);
    }
}

TEST(PlaythroughKompotarna, ToTheSewerAndBackTheSharedStateCarriesAcross) {
    Room r;
    Harness& h = r.h;
    // Entered with the reset state, so the open hatch and the plugged splitter found at the end
    // stem from the entry through "Kanal" and not from the test.
    ASSERT_TRUE(r.enter("Kanal"));
    ASSERT_TRUE(route::kompotarna::leaveThrough(h, "Poklop"));
    EXPECT_TRUE(h.record.hasLabel("OdchodKanal"));
    ASSERT_TRUE(h.runUntilLevel("Kanalizace")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Lednicka");
    // What the sewer changes stays when the gnome comes back up.
    States::Kompotarna.vodaZavrena = true;
    // Sends the label that ends the sewer's walk to the fridge room, in place of playing the
    // sewer. What is tested is the state across the change of level, not the way through.
    h.sendLabel("OdchodLednicka");
    ASSERT_TRUE(h.runUntilLevel("Kompotarna")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Kanal");
    // Fetched anew, because r.room still refers to the room left before the sewer.
    auto room = h.level<Kompotarna>();
    ASSERT_TRUE(room);
    EXPECT_TRUE(States::Kompotarna.vodaZavrena);
    EXPECT_TRUE(States::Kompotarna.poklop);
    EXPECT_EQ(States::Kompotarna.rozdvojka, 2);
    // The same picture as the "Kanal" rows of the entry table: gnome at frame 5, fridge at 3,
    // standing off the hatch.
    EXPECT_EQ(frameOf(room->animSkret), 5);
    EXPECT_EQ(frameOf(room->animLednicka), 3);
}

// ----------------------------------------------------------------------------- the entry table

TEST(PlaythroughKompotarna, TheEntryByMarkerSplitterAndHatch) {
    // The first three fields are what the room is entered with; the rest is the picture, the
    // sensors, iMys and the shared state expected once the fade-in has ended.
    struct Case {
        const char* marker;
        int rozdvojka;
        bool poklop;
        int gnome, fridge, wire, cord, hook;
        bool hum, snuraOn, splitterLies, hakOn, string;
        int iMys;
        StatesKompotarna after;
    };
    // Splitter and hatch act separately. rozdvojka 2 means a running fridge: fridge 3, wire 2,
    // cord 4, the hum on, the cord's sensor off and iMys 6. An open hatch means hook 3 and the
    // string visible, with the hook's sensor off. So "Strojovna" with 1 and an open hatch shows
    // hook 3 beside a fridge still at 2. The "Kanal" rows give the same result for 0 and 1, as
    // that entry overrides both fields.
    const Case cases[] = {
        // marker      rozd. poklop  gnome fridge wire cord hook  hum   Snura  lies   Hak    string iMys
        {"Sopouch",   2, true,  1, 2, 1, 1, 1, false, true,  false, true,  false, 0, state(false, 0)},
        {"",          1, false, 1, 2, 1, 1, 1, false, true,  false, true,  false, 0, state(false, 0)},
        {"Strojovna", 0, false, 4, 2, 1, 1, 1, false, true,  false, true,  false, 0, state(false, 0)},
        {"Strojovna", 1, false, 4, 2, 1, 1, 1, false, true,  true,  true,  false, 0, state(false, 1)},
        {"Strojovna", 1, true,  4, 2, 1, 1, 3, false, true,  true,  false, true,  0, state(true, 1)},
        {"Strojovna", 2, false, 4, 3, 2, 4, 1, true,  false, false, true,  false, 6, state(false, 2)},
        {"Strojovna", 2, true,  4, 3, 2, 4, 3, true,  false, false, false, true,  6, state(true, 2)},
        {"Kanal",     0, false, 5, 3, 2, 4, 3, true,  false, false, false, true,  6, state(true, 2)},
        {"Kanal",     1, false, 5, 3, 2, 4, 3, true,  false, false, false, true,  6, state(true, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.marker + "\", rozdvojka " + std::to_string(c.rozdvojka) +
                     (c.poklop ? ", hatch open" : ""));
        Room r;
        ASSERT_TRUE(r.enter(c.marker, state(c.poklop, c.rozdvojka)));
        const auto& room = r.room;
        EXPECT_EQ(frameOf(room->animSkret), c.gnome);
        EXPECT_EQ(frameOf(room->animLednicka), c.fridge);
        EXPECT_EQ(frameOf(room->animDrat), c.wire);
        EXPECT_EQ(frameOf(room->animSnura), c.cord);
        EXPECT_EQ(frameOf(room->animHacek), c.hook);
        ASSERT_TRUE(room->animVrneni);
        EXPECT_EQ(room->animVrneni->isPlaying(), c.hum);
        EXPECT_EQ(r.on("Snura"), c.snuraOn);
        EXPECT_EQ(r.on("Rozdvojka"), c.splitterLies);
        // The sensor and the object must agree: a splitter that can be taken without being there,
        // or lies there and cannot be taken, fails one of these two checks.
        EXPECT_EQ(room->objRozdvojka != nullptr, c.splitterLies);
        if (room->objRozdvojka) {
            EXPECT_EQ(room->objRozdvojka->parent(), r.diraContainer());
        }
        EXPECT_EQ(r.on("Hak"), c.hakOn);
        EXPECT_EQ(room->sprSpagat->visible(), c.string);
        EXPECT_EQ(room->iMys, c.iMys);
        // On entry both flags follow from the fridge's frame together. During play they are set at
        // different moments, so this equality holds for the entry alone.
        EXPECT_EQ(room->bLednickaJede, c.fridge == 3);
        EXPECT_EQ(room->bLednickaPryc, c.fridge == 3);
        EXPECT_EQ(States::Kompotarna, c.after);
        // The fridge's hot spot rides in its door, wherever the fridge stands.
        EXPECT_EQ(r.parentOfSensor("Lednicka"), room->sprDvirka.get());
        // These stay off even in the rows with an open hatch, because the gnome has not reached
        // the fridge yet; "ULednicky" switches them on.
        EXPECT_FALSE(r.on("P0"));
        EXPECT_FALSE(r.on("Poklop"));
        EXPECT_FALSE(r.on("Zasuvka2"));
    }
}

// ----------------------------------------------------------------------------- the hole

// The touches, the hole's junk and the splitter's drag, down to the lamp: suite
// PlaythroughKompotarnaTouch.

TEST(PlaythroughKompotarnaTouch, AThirdJunkFallWhileTwoAreUnderWayIsSilentButCounted) {
    Room r;
    Harness& h = r.h;
    ASSERT_TRUE(r.enter("Sopouch"));
    ASSERT_TRUE(r.letTheMouseOut());
    // The mouse's way out brought the first fall, and it has not ended yet.
    EXPECT_EQ(r.room->iBrdel, 1);
    h.tap("Dira"); // the second fall, heard
    h.tap("Dira"); // the third, with the splitter: silent
    EXPECT_EQ(r.room->iBrdel, 3);
    // iBrdel counts the falls under way and decides on the sound: the falls that make it 1 and 2
    // are heard, the one that makes it 3 is not. Three falls, two sounds.
    EXPECT_EQ(r.soundCount("Kompotarna/Bordel"), 2);
    ASSERT_TRUE(h.runUntil([&] { return r.room->iBrdel == 0; }, "every fall ended"));
    // With none under way the next fall is heard again.
    h.tap("Dira");
    EXPECT_EQ(r.room->iBrdel, 1);
    EXPECT_EQ(r.soundCount("Kompotarna/Bordel"), 3);
    // At 6 the splitter is already out, so further taps bring junk alone and leave iMys as it is.
    EXPECT_EQ(r.room->iMys, 6);
}

// The mouse's progress decides whether the hole gives anything, but a running fridge overrides it
// and makes the gnome refuse.
TEST(PlaythroughKompotarnaTouch, TheHoleAnswersByTheMouseAndTheFridge) {
    struct Case {
        int iMys;
        bool running;
        int iMysAfter;
        const char* line; // null: no line
        bool falls;
    };
    // Below 4 the mouse is not gone yet and the gnome does not know. At 4 a tap drops junk and
    // moves on to 5; at 6 it drops junk and stays. A running fridge gives the refusal for both and
    // changes nothing. 5 is not listed: that tap also brings the splitter and is played by other
    // tests.
    const Case cases[] = {
        {0, false, 0, kDontKnow, false}, {1, false, 1, kDontKnow, false}, {2, false, 2, kDontKnow, false},
        {4, false, 5, nullptr, true},    {6, false, 6, nullptr, true},    {4, true, 4, kNo, false},
        {6, true, 6, kNo, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("iMys " + std::to_string(c.iMys) + (c.running ? ", running" : ""));
        Room r;
        Harness& h = r.h;
        ASSERT_TRUE(r.enter("Strojovna"));
        // Set after the entry, since entering the room gives iMys a value of its own.
        r.room->iMys = c.iMys;
        r.room->bLednickaJede = c.running;
        // Taken before the tap, so that the fall shows as exactly one more child whatever the
        // container held already.
        const int children = r.diraContainer()->numChildren();
        h.tap("Dira");
        EXPECT_EQ(r.room->iMys, c.iMysAfter);
        EXPECT_EQ(r.room->iBrdel, c.falls ? 1 : 0);
        EXPECT_EQ(r.diraContainer()->numChildren(), children + (c.falls ? 1 : 0));
        EXPECT_EQ(h.record.voices, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
        EXPECT_EQ(States::Kompotarna.rozdvojka, 0);
    }
}

// Junk that the packs lack is skipped: no error, no sound, the count and the splitter as ever.
TEST(PlaythroughKompotarnaTouch, JunkMissingFromThePacksIsSkippedAndStillCounted) {
    Room r;
    Harness& h = r.h;
    {
        // The same archive with the junk's name changed, so that no timeline "BordelPad" exists.
        std::ifstream in(h.archivePath(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Closed before the same path is opened again for writing.
        in.close();
        const std::string name = "BordelPad";
        const std::size_t at = bytes.find(name);
        ASSERT_NE(at, std::string::npos);
        // One letter is replaced and the length kept, so all other bytes of the archive stay at
        // their places. The check below makes sure that the name occurred once and no intact copy
        // is left.
        bytes[at + name.size() - 1] = 'x';
        ASSERT_EQ(bytes.find(name), std::string::npos);
        // The stream is a temporary: it is destroyed at the end of this statement, which writes
        // the file out before the room is entered.
        std::ofstream(h.archivePath(), std::ios::binary | std::ios::trunc) << bytes;
    }
    ASSERT_TRUE(r.enter("Sopouch"));
    // Shows that the changed archive is the one in use, so the silence below comes from the
    // missing timeline and not from the limit on falls heard at once.
    ASSERT_FALSE(pellimor::Assets::hasTimelineObject("BordelPad"));
    const int children = r.diraContainer()->numChildren();
    ASSERT_TRUE(r.letTheMouseOut());
    EXPECT_EQ(r.room->iMys, 4);
    h.tap("Dira");
    h.tap("Dira");
    // One from the mouse's way out and one for each of the two taps, the same count as with the
    // junk present, though nothing was added to the picture for them.
    EXPECT_EQ(r.room->iBrdel, 3);
    EXPECT_EQ(r.soundCount("Kompotarna/Bordel"), 0);
    EXPECT_EQ(r.room->iMys, 6);
    EXPECT_EQ(States::Kompotarna.rozdvojka, 1);
    // Only the splitter went into the hole's container.
    EXPECT_EQ(r.diraContainer()->numChildren(), children + 1);
    ASSERT_TRUE(h.runUntilLabel("RozdvojkaVypadla"));
    h.drag("Rozdvojka", "Zasuvka2", DropRule::RaisedByPicture);
    EXPECT_EQ(States::Kompotarna.rozdvojka, 2);
}

// ----------------------------------------------------------------------------- the splitter

TEST(PlaythroughKompotarnaTouch, TheSplitterDroppedOffTheSocketComesBackWhereItLayWithTheNoLine) {
    // Each target is somewhere other than the open socket: the background, the lamp, the hole the
    // splitter came from, and the hook. All must be refused alike.
    for (const char* to : {"BG", "Svetlo", "Dira", "Hak"}) {
        SCOPED_TRACE(to);
        Room r;
        Harness& h = r.h;
        ASSERT_TRUE(r.enter("Strojovna", state(false, 1)));
        // A copy of its own, because the room clears objRozdvojka when the splitter is plugged in.
        // It also proves that a refused drop brings back the same object and not a new one.
        auto lying = r.room->objRozdvojka;
        ASSERT_TRUE(lying);
        h.drag("Rozdvojka", to, DropRule::RaisedByPicture);
        EXPECT_EQ(r.room->objRozdvojka, lying);
        EXPECT_TRUE(lying->visible());
        EXPECT_EQ(lying->parent(), r.diraContainer());
        EXPECT_EQ(h.record.voices, std::vector<std::string>{kNo});
        EXPECT_TRUE(r.on("Rozdvojka"));
        EXPECT_FALSE(r.on("Zasuvka2"));
        EXPECT_FALSE(r.room->dragHolder());
        EXPECT_EQ(States::Kompotarna.rozdvojka, 1);
        EXPECT_EQ(frameOf(r.room->animDrat), 1);
        // It can be taken again at once, and then plugged in.
        r.pauseForVoice();
        h.drag("Rozdvojka", "Zasuvka2", DropRule::RaisedByPicture);
        EXPECT_EQ(States::Kompotarna.rozdvojka, 2);
        EXPECT_FALSE(r.room->objRozdvojka);
        EXPECT_FALSE(lying->parent()) << "taken out of the hole's container";
    }
}

TEST(PlaythroughKompotarnaTouch, TheSplittersPressHidesItAndOpensTheSocketOnlyForTheDrag) {
    Room r;
    Harness& h = r.h;
    ASSERT_TRUE(r.enter("Strojovna", state(false, 1)));
    EXPECT_FALSE(r.on("Zasuvka2"));
    h.press("Rozdvojka");
    ASSERT_TRUE(r.room->dragHolder());
    // What hangs on the mouse is a separate item. The splitter lying in the room is hidden for the
    // drag, not moved, and so reappears in its old place when the drop fails.
    EXPECT_EQ(r.room->dragHolder()->name(), "RozdvojkaItem");
    EXPECT_FALSE(r.room->objRozdvojka->visible());
    // Zasuvka2 is the drop target for the splitter and takes part during the drag alone; a tap on
    // the socket at other times goes to "Zasuvka".
    EXPECT_TRUE(r.on("Zasuvka2"));
    h.moveTo("Svetlo");
    h.release();
    EXPECT_FALSE(r.on("Zasuvka2"));
    EXPECT_TRUE(r.room->objRozdvojka->visible());
}

// ----------------------------------------------------------------------------- the cord, the socket, the door

TEST(PlaythroughKompotarnaTouch, TheCordWithoutTheSplitterWaitsWhileHeldAndPlaysOnAtTheRelease) {
    Room r;
    Harness& h = r.h;
    ASSERT_TRUE(r.enter("Strojovna"));
    r.lookDown();
    h.tap("Snura");
    ASSERT_TRUE(h.runUntilLabel("Zastrcka1"));
    // The first tap has picked the cord up. The press that follows is the attempt to plug it in,
    // which cannot work here because the room was entered without the splitter.
    ASSERT_EQ(frameOf(r.room->animSnura), 2);
    h.press("Snura");
    EXPECT_TRUE(r.room->bSnuraPress);
    ASSERT_TRUE(h.runUntilLabel("Zastrcka2"));
    EXPECT_EQ(h.record.voices, std::vector<std::string>{kDontKnow});
    // animSnura itself rests at frame 2 throughout, so its own playing state says nothing. The
    // movement that waits for the release belongs to its first child.
    auto inner = std::dynamic_pointer_cast<TimelineMovie>(r.room->animSnura->getChildAt(0)->sharedFromThis());
    ASSERT_TRUE(inner);
    EXPECT_FALSE(inner->isPlaying()) << "it waits while the cord is held";
    h.rt.stepFor(500);
    EXPECT_FALSE(inner->isPlaying());
    h.release();
    EXPECT_FALSE(r.room->bSnuraPress);
    EXPECT_TRUE(inner->isPlaying());
    // With the splitter in place the cord would go on to frame 3 and start the fridge. Without it
    // the cord stays at 2 and its sensor stays on, so the player can try again.
    EXPECT_EQ(frameOf(r.room->animSnura), 2);
    EXPECT_FALSE(r.room->bLednickaJede);
    EXPECT_TRUE(r.on("Snura"));
}

TEST(PlaythroughKompotarnaTouch, TheSocketHeldDarkensTheRoomUntilItsRelease) {
    Room r;
    Harness& h = r.h;
    ASSERT_TRUE(r.enter("Strojovna"));
    // Pins the random draws, so that each run of the test goes the same way.
    h.fixRandom({0.5});
    h.press("Zasuvka");
    EXPECT_TRUE(r.room->bDratPress);
    ASSERT_TRUE(h.runUntilLabel("Tma1"));
    ASSERT_TRUE(r.room->qZatmivacka);
    ASSERT_TRUE(h.runUntilLabel("Drat"));
    EXPECT_TRUE(r.room->bTma);
    h.rt.stepFor(500);
    // The darkening has ended after this time at 0.92, so the picture stays faintly visible. The
    // label "Tma0", which starts the lightening, must not come before the release.
    EXPECT_NEAR(r.room->qZatmivacka->alpha(), 0.92, 1e-9);
    EXPECT_FALSE(h.record.hasLabel("Tma0")) << "it waits while the socket is held";
    h.release();
    EXPECT_FALSE(r.room->bDratPress);
    ASSERT_TRUE(h.runUntilLabel("Tma0"));
    h.rt.stepFor(500);
    // The overlay is made invisible by its alpha and is not removed, so it can be used again for
    // the next darkening.
    EXPECT_DOUBLE_EQ(r.room->qZatmivacka->alpha(), 0);
    EXPECT_EQ(r.room->qZatmivacka->parent(), r.room->_layerScene.get()) << "it stays in the picture";
    // The fright came while the room was dark.
    EXPECT_EQ(r.soundCount("Kompotarna/SkretLek2"), 1);
    // With the splitter plugged in, a press on the socket is refused.
    r.room->animDrat->gotoAndStop(2);
    r.pauseForVoice();
    h.tap("Zasuvka");
    EXPECT_EQ(h.record.voices.back(), kNo);
}

TEST(PlaythroughKompotarnaTouch, TheDoorOpenedAgainGivesTheDontKnowLineAndStaysOpenWhileHeld) {
    Room r;
    Harness& h = r.h;
    ASSERT_TRUE(r.enter("Strojovna"));
    ASSERT_TRUE(r.letTheMouseOut());
    // The first opening must be over, with the door shut, so that the press below starts a second
    // one.
    ASSERT_TRUE(h.runUntil([&] { return !r.room->animDvirka->isPlaying(); }, "the door closed"));
    h.press("Lednicka");
    EXPECT_TRUE(r.room->bLednickaPress);
    ASSERT_TRUE(h.runUntilLabel("DvereOpen"));
    // No second mouse comes out, so iMys stays at 4. The door is not waiting for a mouse this
    // time; the held press alone keeps it open.
    EXPECT_EQ(r.room->iMys, 4);
    EXPECT_EQ(h.record.voices, std::vector<std::string>{kDontKnow});
    EXPECT_FALSE(r.room->animDvirka->isPlaying()) << "held open";
    h.release();
    EXPECT_FALSE(r.room->bLednickaPress);
    EXPECT_TRUE(r.room->animDvirka->isPlaying()) << "closing";
}

// ----------------------------------------------------------------------------- the hook, the hatch, the lamp

TEST(PlaythroughKompotarnaTouch, TheHookWorksOnlyOnceTheRunningFridgeHasMovedOff) {
    struct Case {
        bool running, moved, works;
    };
    // All four combinations of the two flags. {true, false} is the time between plugging in and
    // the fridge clearing the hatch: it already runs, yet the hook gives the "don't know" line.
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                         Case{true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.running) + std::to_string(c.moved));
        Room r;
        Harness& h = r.h;
        ASSERT_TRUE(r.enter("Strojovna"));
        // P0 is off until the gnome has arrived. Without this wait the refused cases, which expect
        // it on, would fail for a reason unrelated to the hook.
        ASSERT_TRUE(h.runUntilLabel("ULednicky"));
        r.room->bLednickaJede = c.running;
        r.room->bLednickaPryc = c.moved;
        h.tap("Hak");
        EXPECT_EQ(States::Kompotarna.poklop, c.works);
        EXPECT_EQ(frameOf(r.room->animHacek), c.works ? 2 : 1);
        EXPECT_EQ(r.room->animSkret->visible(), !c.works);
        EXPECT_EQ(r.on("P0"), !c.works);
        EXPECT_EQ(h.record.voices, c.works ? std::vector<std::string>{} : std::vector<std::string>{kDontKnow});
    }
}

TEST(PlaythroughKompotarnaTouch, TheHatchRefusesTheGnomeWhileTheAlienRepairs) {
    Room r;
    Harness& h = r.h;
    ASSERT_TRUE(r.enter("Strojovna", state(true, 2, true)));
    ASSERT_TRUE(h.runUntilLabel("ULednicky"));
    // The hatch is open and its sensor on, so the tap does reach it. The refusal comes from
    // ufonOpravuje, not from a disabled sensor.
    ASSERT_TRUE(r.on("Poklop"));
    r.lookDown();
    // Counted beforehand, since entering may have recorded fades already; the check below asks for
    // no new one.
    const std::size_t fades = h.record.fades.size();
    h.tap("Poklop");
    EXPECT_EQ(h.record.voices, std::vector<std::string>{kNo});
    EXPECT_EQ(frameOf(r.room->animSkret), 2);
    // Gives an exit wrongly begun the time to show itself in the record.
    h.rt.stepFor(2000);
    EXPECT_EQ(h.record.fades.size(), fades) << "no exit";
    EXPECT_FALSE(h.record.hasLabel("OdchodKanal"));
}

TEST(PlaythroughKompotarnaTouch, TheLampStirsTheMothsAndTheNextTestMuryIsHeard) {
    Room r;
    Harness& h = r.h;
    ASSERT_TRUE(r.enter("Strojovna"));
    h.fixRandom({0.5});
    // This label keeps coming back, and each wait below is for its next arrival. The tap sets
    // bMury; the next "TestMury" plays the sound and clears the flag, so the one after that is
    // silent.
    ASSERT_TRUE(h.runUntilLabel("TestMury"));
    EXPECT_EQ(r.soundCount("Kompotarna/Mury"), 0) << "not before the lamp is tapped";
    h.tap("Svetlo");
    EXPECT_TRUE(r.room->bMury);
    EXPECT_EQ(h.record.voices, std::vector<std::string>{kDontKnow});
    EXPECT_GT(r.room->animMury->speedUpExtra(), 0);
    ASSERT_TRUE(h.runUntilLabel("TestMury"));
    EXPECT_FALSE(r.room->bMury);
    ASSERT_EQ(r.soundCount("Kompotarna/Mury"), 1);
    // The result is dereferenced without comparing it to end(), which holds because the assertion
    // above has found exactly one such sound.
    const auto& mury = *std::find_if(h.record.sounds.begin(), h.record.sounds.end(),
                                     [](const auto& s) { return s.name == "Kompotarna/Mury"; });
    // The volume depends on the random draw, pinned at 0.5 above.
    EXPECT_DOUBLE_EQ(mury.volume, 0.75);
    ASSERT_TRUE(h.runUntilLabel("TestMury"));
    EXPECT_EQ(r.soundCount("Kompotarna/Mury"), 1) << "once a tap";
    r.pauseForVoice();
    h.tap("Ocko");
    EXPECT_EQ(h.record.voices.back(), kNo);
}

// ----------------------------------------------------------------------------- the darkness

TEST(PlaythroughKompotarna, TheDarknessCoversThePictureAndOnlyTheLatestFrightCanBeCancelled) {
    struct Case {
        std::vector<bool> calls;
        int frights;
    };
    // Each darkening schedules a fright and each lightening cancels the latest. {true, true,
    // false} schedules two and cancels the second, so one is left; {true, false, true} cancels the
    // first and the new one comes.
    const Case cases[] = {
        {{true}, 1},
        {{true, false}, 0},
        {{true, true, false}, 1}, // the first darkening's fright still comes
        {{true, false, true}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.calls.size());
        Room r;
        Harness& h = r.h;
        ASSERT_TRUE(r.enter("Strojovna"));
        h.fixRandom({0.5});
        for (bool dark : c.calls) r.room->zatmeni(dark);
        auto overlay = r.room->qZatmivacka;
        ASSERT_TRUE(overlay);
        EXPECT_EQ(overlay->parent(), r.room->_layerScene.get());
        // The last child is drawn on top, so nothing in the picture shines through undimmed. Being
        // untouchable, the overlay does not catch the taps meant for what lies beneath it.
        EXPECT_EQ(r.room->_layerScene->getChildIndex(overlay.get()), r.room->_layerScene->numChildren() - 1);
        EXPECT_FALSE(overlay->touchable());
        EXPECT_GE(overlay->width(), LevelScene::kPictureWidth);
        EXPECT_GE(overlay->height(), LevelScene::kPictureHeight);
        h.rt.stepFor(500);
        // The last call decides the final alpha, whatever came before it.
        EXPECT_NEAR(overlay->alpha(), c.calls.back() ? 0.92 : 0, 1e-9);
        // Goes past the fright's delay, so that a count of 0 means cancelled and not merely still
        // to come.
        h.advanceWallClock(1100);
        EXPECT_EQ(r.soundCount("Kompotarna/SkretLek2"), c.frights);
        // The sensors under the darkness still take taps.
        h.tap("Ocko");
        EXPECT_FALSE(h.record.voices.empty());
    }
}

// ----------------------------------------------------------------------------- leaving mid-way

TEST(PlaythroughKompotarna, LeavingBeforeTheFrightOrDuringTheDarkeningDoesNothingAfterwards) {
    // Two moments to leave at: straight after the call, with the darkening still running, and 500
    // later, with the darkening finished and just the fright outstanding.
    for (const bool midTween : {true, false}) {
        SCOPED_TRACE(midTween ? "mid-tween" : "before the fright");
        Room r;
        Harness& h = r.h;
        ASSERT_TRUE(r.enter("Strojovna"));
        h.fixRandom({0.5});
        r.room->zatmeni(true);
        if (!midTween) h.rt.stepFor(500);
        h.global().loadScene("Strojovna");
        ASSERT_TRUE(h.runUntilLevel("Strojovna")) << h.report();
        // Asks which level is shown. r.room still holds the old one, so a late timer would find
        // its object alive, and the sound count below is what shows that nothing ran.
        EXPECT_FALSE(h.level<Kompotarna>());
        // Longer than the 1100 by which the fright has come in the darkness test, so it would have
        // been heard by now.
        h.advanceWallClock(1500);
        h.frames(30);
        EXPECT_EQ(r.soundCount("Kompotarna/SkretLek2"), 0);
    }
}

TEST(PlaythroughKompotarna, LeavingWhileTheSplitterIsDraggedOrTheSocketHeld) {
    for (const char* held : {"Rozdvojka", "Zasuvka", "Snura", "Lednicka"}) {
        SCOPED_TRACE(held);
        Room r;
        Harness& h = r.h;
        // With rozdvojka at 1 the splitter lies in the room and can be pressed; the other three
        // spots can be held in this state as well.
        ASSERT_TRUE(r.enter("Strojovna", state(false, 1)));
        r.lookDown();
        h.press(held);
        h.frames(10);
        h.global().loadScene("Kanalizace");
        ASSERT_TRUE(h.runUntilLevel("Kanalizace")) << h.report();
        // The button is let go in the sewer, after the room that took the press has been left. The
        // release must neither complete the drop nor bring the fridge room back.
        h.release();
        h.frames(60);
        EXPECT_FALSE(h.level<Kompotarna>());
        EXPECT_EQ(States::Kompotarna.rozdvojka, 1) << "the splitter was not plugged in";
    }
}

} // namespace
