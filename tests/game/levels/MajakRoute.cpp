// The lighthouse's two visits: fresh from the forest the gnome fetches the empty balloon and takes
// it out to the seals; back with it full he fits it on the pump, lowers and refuels the ship, brews
// the coffee that wakes the sailor, and they fly off to the ending.
#include "game/levels/RouteSupport.h"
#include "game/levels/Routes.h"

#include "States.h"
#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "scenes/Majak.h"

#include <set>
#include <string>

namespace leveltest::route {

namespace {

using pellimor::Majak;
using pellimor::States;
using pellimor::TimelineMovie;
using Names = std::set<std::string>;

int gnomeFrame(const Majak& m) {
    return m.animSkret->currentFrame();
}

int sailorFrame(const Majak& m) {
    return m.animNamornik->currentFrame();
}

TimelineMovie* firstMovie(const platform::DisplayObjectContainer* c) {
    return c ? dynamic_cast<TimelineMovie*>(c->childAt(0)) : nullptr;
}

// The full balloon onto the pump, the gas pumped out of it, and the ship lowered from stop 2 and
// refuelled by one stroke of the bellows until it rises again.
bool pumpAndRefuel(Harness& h, Majak& m) {
    const std::size_t sounds = h.record.sounds.size();
    h.drag("SkBalon", "Pumpa", DropRule::RaisedByPicture);
    EXPECT_FALSE(m.dragHolder());
    EXPECT_EQ(States::Majak.balonek, 2);
    EXPECT_EQ(m.animBalonek->currentFrame(), 2);
    EXPECT_EQ(m.skretPozice, 0);
    EXPECT_FALSE(isOn(h, "SkBalon"));
    EXPECT_FALSE(isOn(h, "Balonek2"));
    EXPECT_TRUE(soundSince(h, sounds, "Majak/BalonNasazeni2"));
    h.tap("Pumpa");
    if (!h.runUntilLabel("Nasaty")) return false;
    EXPECT_EQ(States::Majak.nasaty, 3);
    if (!h.runUntilLabel("Vypusteny")) return false;
    EXPECT_EQ(States::Majak.balonek, 1);
    EXPECT_EQ(m.animBalonek->currentFrame(), 1);

    h.tap("P1");
    EXPECT_EQ(gnomeFrame(m), 4);
    if (!h.runUntilLabel("NaB")) return false;
    EXPECT_EQ(m.skretPozice, 2);
    EXPECT_EQ(h.sensor("P1")->cursor(), "button");
    h.tap("P1");
    EXPECT_EQ(gnomeFrame(m), 13);
    EXPECT_EQ(m.animLod->currentFrame(), 3);
    EXPECT_TRUE(m.bLodDole);
    h.tap("Dmychadlo");
    if (!h.runUntilLabel("Dmych1")) return false;
    EXPECT_TRUE(States::Majak.natankoval);
    EXPECT_EQ(States::Majak.nasaty, 2);
    EXPECT_EQ(m.animHadice->currentFrame(), 3);
    if (!h.runUntilLabel("Natankovano")) return false;
    TimelineMovie* ship = firstMovie(m.animLod.get());
    auto* tank = ship ? dynamic_cast<TimelineMovie*>(ship->getChildByName("LodObj")) : nullptr;
    EXPECT_TRUE(tank && tank->currentFrame() == 2) << "the ship's tank shows the refuelling";
    if (!h.runUntilLabel("LodStoupa")) return false;
    EXPECT_FALSE(m.bLodDole);
    return true;
}

// Into the lighthouse: water and coffee into the kettle from the open cupboard, the kettle on the
// fire until it boils, and the coffee poured into the sailor while the bell has him lean back.
bool coffeeForTheSailor(Harness& h, Majak& m) {
    h.tap("P5");
    EXPECT_EQ(gnomeFrame(m), 5);
    EXPECT_EQ(m.nextAnim, "P5");
    if (!h.runUntilLabel("NaD")) return false;
    EXPECT_EQ(m.skretPozice, 5);
    EXPECT_DOUBLE_EQ(m.sprMajak->alpha(), 0) << "the wall faded as the gnome went in";
    h.tap("Skrin");
    if (!h.runUntil([&] { return m.bSkrinOpen && m.objSkrin->alpha() == 1; }, "the cupboard open"))
        return false;
    h.tap("Kohoutek");
    if (!h.runUntilLabel("Kohoutek") || !h.runUntilLabel("Voda")) return false;
    h.tap("Kafe");
    if (!h.runUntilLabel("Kafe")) return false;
    EXPECT_TRUE(m.bVoda && m.bKafe && !m.bBordel);
    if (!h.runUntil([&] { return isOn(h, "Konvice"); }, "the kettle to take")) return false;
    const std::size_t sounds = h.record.sounds.size();
    h.drag("Konvice", "Ohen", DropRule::RaisedByPicture);
    EXPECT_TRUE(soundSince(h, sounds, "Majak/SkloVziti1"));
    EXPECT_EQ(m.animKonvice->currentFrame(), 3);
    EXPECT_EQ(States::Majak.konev, 3);
    if (!h.runUntilLabel("Vari")) return false;
    EXPECT_TRUE(m.bVaril);
    EXPECT_TRUE(soundSince(h, sounds, "Majak/BublaniE32"));
    EXPECT_TRUE(soundSince(h, sounds, "Majak/BublaniE33"));

    h.tap("Lano");
    if (!h.runUntilLabel("Zaklon1")) return false;
    EXPECT_EQ(sailorFrame(m), 2);
    h.drag("OhenKonev", "Namornik", DropRule::RaisedByPicture);
    EXPECT_TRUE(States::Majak.napity);
    EXPECT_EQ(m.animKonvice->currentFrame(), 4);
    EXPECT_FALSE(m.sndBub1) << "the boiling sounds end when the kettle leaves the fire";
    if (!h.runUntilLabel("Vylita") || !h.runUntilLabel("ZaklonTest")) return false;
    EXPECT_EQ(sailorFrame(m), 4);
    EXPECT_FALSE(m.bVoda || m.bKafe || m.bVaril || m.bBordel);
    if (!h.runUntilLabel("Vzbuzeny")) return false;
    EXPECT_EQ(sailorFrame(m), 5);
    return true;
}

} // namespace

bool majakToTuleni(Harness& h) {
    const std::shared_ptr<Majak> m = shown<Majak>(h, "Majak");
    if (!m) return false;
    // The arrival walk ends at stop 0, by the empty balloon.
    if (!h.runUntil([&] { return m->skretPozice == 0 && isOn(h, "Balonek"); }, "the gnome at stop 0"))
        return false;
    h.tap("Balonek");
    EXPECT_EQ(gnomeFrame(*m), 8);
    EXPECT_EQ(m->nextAnim, "BereBalon");
    EXPECT_EQ(liveHotSpots(), (Names{"BG", "Namornik", "Lano", "Zvonecek", "Otvor", "Dmychadlo", "Pumpa"}));
    if (!h.runUntilLabel("VzalBal")) return false;
    EXPECT_EQ(m->animBalonek->currentFrame(), 3);
    EXPECT_EQ(States::Majak.balonek, 3);
    return runUntilExit(h, "Majak", "OdchodTuleni");
}

bool majakToKonec(Harness& h) {
    const std::shared_ptr<Majak> m = shown<Majak>(h, "Majak");
    if (!m) return false;
    // He arrives at stop 0 holding the full balloon; no walk point until it is fitted.
    if (!h.runUntil([&] { return gnomeFrame(*m) == 12 && isOn(h, "SkBalon"); }, "the gnome with the balloon"))
        return false;
    EXPECT_EQ(liveHotSpots(), (Names{"BG", "SkBalon", "Balonek", "Pumpa", "Dmychadlo"}))
        << "no walk point yet";
    if (!pumpAndRefuel(h, *m) || !coffeeForTheSailor(h, *m)) return false;

    // The sailor, awake with the ship refuelled, goes; the gnome comes down after him.
    h.tap("Namornik");
    EXPECT_EQ(sailorFrame(*m), 7);
    EXPECT_EQ(gnomeFrame(*m), 3);
    EXPECT_EQ(m->nextAnim, "DKon");
    EXPECT_EQ(liveHotSpots(), Names{"BG"});
    if (!h.runUntilLabel("Vstal")) return false;
    EXPECT_TRUE(m->bCekaNaOdchod) << "he waits while the gnome walks";
    if (!h.runUntilLabel("NaA")) return false;
    EXPECT_FALSE(m->bCekaNaOdchod);
    EXPECT_EQ(sailorFrame(*m), 8);
    EXPECT_EQ(gnomeFrame(*m), 15);
    if (!h.runUntilLabel("OdletPryc")) return false;
    EXPECT_EQ(m->iNastup, 2);
    EXPECT_EQ(m->animLod->currentFrame(), 6);
    return runUntilExit(h, "Majak", "OdletPryc");
}

} // namespace leveltest::route
