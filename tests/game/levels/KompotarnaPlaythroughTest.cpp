// The fridge room on the demo archive: the fall in played through the mouse, the hole, the splitter,
// the cord, the fridge and the hook to the sewer; each entry to each exit; the entry table; the
// splitter's drops; the holds on the cord, the socket and the door; the room's darkness and its
// fright; junk missing from the packs; and leaving the level while its timer, tweens and drag run.
#include "game/levels/LevelHarness.h"

#include "States.h"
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

using leveltest::DropRule;
using leveltest::Harness;
using pellimor::Kompotarna;
using pellimor::LevelScene;
using pellimor::States;
using pellimor::StatesKompotarna;
using pellimor::TimelineMovie;

constexpr const char* kNo = "Univerzal/SkretNe_";
constexpr const char* kDontKnow = "Univerzal/SkretNevim1_";

// The shared state with every field set away from its reset value.
StatesKompotarna dirtyState() {
    StatesKompotarna s;
    s.poklop = true;
    s.rozdvojka = 1;
    s.baterka = true;
    s.vodaZavrena = true;
    s.poklop2 = true;
    s.ufonOpravuje = true;
    return s;
}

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
        if (!h.enter("Kompotarna", marker, [&] { States::Kompotarna = state; })) return false;
        room = h.level<Kompotarna>();
        return room != nullptr;
    }
    // The camera at the bottom of the picture, where the cord and the hatch lie.
    void lookDown() {
        room->focusTo(0, -1, LevelScene::kWideZoom, false);
        h.rt.stepFor(1000);
    }
    bool on(const std::string& sensor) {
        const auto s = h.sensor(sensor);
        return s && s->enabled();
    }
    int soundCount(const std::string& name) const {
        const auto names = h.record.soundNames();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    int voiceCount(const std::string& line) const {
        return static_cast<int>(std::count(h.record.voices.begin(), h.record.voices.end(), line));
    }
    const platform::DisplayObjectContainer* parentOfSensor(const std::string& name) {
        const auto s = h.sensor(name);
        return s ? s->displayObject().parent() : nullptr;
    }
    // The voice limiter lets the next line through.
    void pauseForVoice() { h.rt.stepFor(600); }
    platform::DisplayObjectContainer* diraContainer() const {
        platform::DisplayObject* dira = room->_layerScene->getChildByName("Dira");
        return dira ? dira->asContainer() : nullptr;
    }
    // The door opened and the mouse run into the hole (iMys 4).
    bool letTheMouseOut() {
        if (!h.runUntilLabel("ULednicky")) return false;
        h.tap("Lednicka");
        return h.runUntilLabel("MysPryc");
    }
    // From a fresh entry: the mouse out and the splitter shaken out of the hole and lying.
    bool shakeOutTheSplitter() {
        if (!letTheMouseOut()) return false;
        h.tap("Dira");
        h.tap("Dira");
        return h.runUntilLabel("RozdvojkaVypadla");
    }

    Harness h;
    std::shared_ptr<Kompotarna> room;
};

int frameOf(const std::shared_ptr<TimelineMovie>& movie) {
    return movie ? movie->currentFrame() : 0;
}

// ----------------------------------------------------------------------------- the whole room

TEST(PlaythroughKompotarna, TheFallInThroughTheMouseTheSplitterTheCordAndTheHookDownTheHatch) {
    Room r;
    Harness& h = r.h;
    ASSERT_TRUE(r.enter("Sopouch", dirtyState()));
    auto& room = r.room;
    EXPECT_EQ(States::Kompotarna, StatesKompotarna{}) << "a fresh entry clears the whole shared state";
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Kompotarna"});
    EXPECT_EQ(h.record.loopsStarted(), std::vector<std::string>{"Kompotarna/MusicLednicka"});
    EXPECT_FALSE(r.on("P0"));
    ASSERT_TRUE(h.runUntilLabel("ULednicky")) << h.report();
    EXPECT_EQ(frameOf(room->animSkret), 2);
    EXPECT_TRUE(r.on("P0"));
    EXPECT_FALSE(r.on("Poklop"));

    // The door lets the mouse out and stays open until it is out.
    h.tap("Lednicka");
    ASSERT_TRUE(h.runUntilLabel("DvereOpen")) << h.report();
    EXPECT_EQ(room->iMys, 1);
    EXPECT_FALSE(room->animDvirka->isPlaying()) << "held open for the mouse";
    ASSERT_TRUE(h.runUntilLabel("MysVenku"));
    EXPECT_EQ(room->iMys, 2);
    EXPECT_TRUE(room->animDvirka->isPlaying()) << "closing";
    ASSERT_TRUE(h.runUntilLabel("MysPryc"));
    EXPECT_EQ(room->iMys, 4);
    EXPECT_EQ(r.soundCount("Kompotarna/Bordel"), 1);

    // Two taps on the hole: more junk, then the splitter.
    h.tap("Dira");
    EXPECT_EQ(room->iMys, 5);
    h.tap("Dira");
    EXPECT_EQ(room->iMys, 6);
    EXPECT_EQ(States::Kompotarna.rozdvojka, 1);
    ASSERT_TRUE(room->objRozdvojka);
    EXPECT_EQ(room->objRozdvojka->parent(), r.diraContainer());
    EXPECT_FALSE(r.on("Rozdvojka")) << "not before it has landed";
    ASSERT_TRUE(h.runUntilLabel("RozdvojkaVypadla"));
    EXPECT_TRUE(r.on("Rozdvojka"));

    // The splitter into the socket.
    h.drag("Rozdvojka", "Zasuvka2", DropRule::RaisedByPicture);
    EXPECT_EQ(States::Kompotarna.rozdvojka, 2);
    EXPECT_EQ(frameOf(room->animDrat), 2);
    EXPECT_FALSE(room->objRozdvojka);
    EXPECT_FALSE(r.on("Rozdvojka"));
    EXPECT_FALSE(r.on("Zasuvka2"));
    EXPECT_FALSE(room->dragHolder());
    EXPECT_EQ(r.soundCount("Kompotarna/BaterkaE90"), 1);

    // The cord: picked up, then plugged in; the fridge runs and moves off the hatch.
    r.lookDown();
    h.tap("Snura");
    ASSERT_TRUE(h.runUntilLabel("Zastrcka1"));
    EXPECT_EQ(frameOf(room->animSnura), 2);
    h.tap("Snura");
    EXPECT_EQ(frameOf(room->animSnura), 3);
    ASSERT_TRUE(h.runUntilLabel("Zastrcka3"));
    EXPECT_TRUE(room->bLednickaJede);
    EXPECT_EQ(frameOf(room->animSnura), 4);
    EXPECT_FALSE(r.on("Snura"));
    EXPECT_TRUE(room->animVrneni->isPlaying()) << "the hum";
    EXPECT_FALSE(room->bLednickaPryc);
    ASSERT_TRUE(h.runUntilLabel("PoklopOn"));
    EXPECT_TRUE(room->bLednickaPryc);

    // The hook opens the hatch; the gnome's work ends at the fridge again.
    h.tap("Hak");
    EXPECT_TRUE(States::Kompotarna.poklop);
    EXPECT_FALSE(room->animSkret->visible());
    EXPECT_EQ(frameOf(room->animHacek), 2);
    EXPECT_FALSE(r.on("P0"));
    ASSERT_TRUE(h.runUntilLabel("ULednicky"));
    EXPECT_TRUE(r.on("P0"));
    EXPECT_TRUE(r.on("Poklop"));

    h.tap("Poklop");
    EXPECT_EQ(frameOf(room->animSkret), 6);
    ASSERT_TRUE(h.runUntilLabel("OdchodKanal")) << h.report();
    h.expectExitFade(0.4, "Kanalizace", "Lednicka", true);
    EXPECT_EQ(States::Kompotarna, state(true, 2));
    ASSERT_TRUE(h.runUntilLevel("Kanalizace")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Lednicka");
}

// ----------------------------------------------------------------------------- entries to exits

TEST(PlaythroughKompotarna, EachEntryReachesEachExitWithItsFadeAndTheSharedState) {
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
        ASSERT_TRUE(h.runUntilLabel("ULednicky")) << h.report();
        r.lookDown();
        h.tap(c.exitSpot);
        EXPECT_EQ(frameOf(r.room->animSkret), c.gnomeFrame);
        ASSERT_TRUE(h.runUntilLabel(c.exitLabel)) << h.report();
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
    ASSERT_TRUE(r.enter("Kanal"));
    ASSERT_TRUE(h.runUntilLabel("ULednicky"));
    r.lookDown();
    h.tap("Poklop");
    ASSERT_TRUE(h.runUntilLabel("OdchodKanal"));
    ASSERT_TRUE(h.runUntilLevel("Kanalizace")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Lednicka");
    // What the sewer changes stays when the gnome comes back up.
    States::Kompotarna.vodaZavrena = true;
    h.sendLabel("OdchodLednicka");
    ASSERT_TRUE(h.runUntilLevel("Kompotarna")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Kanal");
    auto room = h.level<Kompotarna>();
    ASSERT_TRUE(room);
    EXPECT_TRUE(States::Kompotarna.vodaZavrena);
    EXPECT_TRUE(States::Kompotarna.poklop);
    EXPECT_EQ(States::Kompotarna.rozdvojka, 2);
    EXPECT_EQ(frameOf(room->animSkret), 5);
    EXPECT_EQ(frameOf(room->animLednicka), 3);
}

// ----------------------------------------------------------------------------- the entry table

TEST(PlaythroughKompotarna, TheEntryByMarkerSplitterAndHatch) {
    struct Case {
        const char* marker;
        int rozdvojka;
        bool poklop;
        int gnome, fridge, wire, cord, hook;
        bool hum, snuraOn, splitterLies, hakOn, string;
        int iMys;
        StatesKompotarna after;
    };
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
        EXPECT_EQ(room->objRozdvojka != nullptr, c.splitterLies);
        if (room->objRozdvojka) EXPECT_EQ(room->objRozdvojka->parent(), r.diraContainer());
        EXPECT_EQ(r.on("Hak"), c.hakOn);
        EXPECT_EQ(room->sprSpagat->visible(), c.string);
        EXPECT_EQ(room->iMys, c.iMys);
        EXPECT_EQ(room->bLednickaJede, c.fridge == 3);
        EXPECT_EQ(room->bLednickaPryc, c.fridge == 3);
        EXPECT_EQ(States::Kompotarna, c.after);
        // The fridge's hot spot rides in its door, wherever the fridge stands.
        EXPECT_EQ(r.parentOfSensor("Lednicka"), room->sprDvirka.get());
        EXPECT_FALSE(r.on("P0"));
        EXPECT_FALSE(r.on("Poklop"));
        EXPECT_FALSE(r.on("Zasuvka2"));
    }
}

} // namespace
