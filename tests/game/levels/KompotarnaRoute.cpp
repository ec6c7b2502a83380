// The fridge room's routes: the puzzle on the visit that falls in, out by the walk point or the
// hatch on every visit.
#include "game/levels/KompotarnaRoute.h"

#include "States.h"
#include "game/levels/Routes.h"

namespace leveltest::route {

namespace kompotarna {

bool openTheHatch(Harness& h, const Moment& at) {
    // The gnome stands at the fridge once the walk point opens.
    if (!runUntilOn(h, "P0")) return false;
    if (at) at("ULednicky");
    // The door lets the mouse out; it runs into the hole in the wall.
    if (!tapWhenOn(h, "Lednicka", at)) return false;
    for (const char* label : {"DvereOpen", "MysVenku", "MysPryc"})
        if (!runUntilLabelAt(h, label, at)) return false;
    // Two taps on the hole: more junk, then the splitter, which lands lying.
    h.tap("Dira");
    if (at) at("junk");
    h.tap("Dira");
    if (at) at("splitter");
    if (!runUntilOn(h, "Rozdvojka")) return false;
    if (at) at("RozdvojkaVypadla");
    h.drag("Rozdvojka", "Zasuvka2", DropRule::RaisedByPicture);
    if (!h.runUntil([] { return pellimor::States::Kompotarna.rozdvojka == 2; }, "the splitter in the socket", 1))
        return false;
    if (at) at("plugged");
    // The cord: picked up, then plugged into the splitter; the fridge runs and moves off the hatch.
    if (!tapWhenOn(h, "Snura", at) || !runUntilLabelAt(h, "Zastrcka1", at)) return false;
    h.tap("Snura");
    if (at) at("plugging");
    if (!runUntilLabelAt(h, "Zastrcka3", at) || !runUntilLabelAt(h, "PoklopOn", at)) return false;
    // The hook opens the hatch; the gnome's work ends at the fridge again.
    if (!tapWhenOn(h, "Hak", at)) return false;
    if (!h.runUntil([] { return pellimor::States::Kompotarna.poklop; }, "the hatch open", 1)) return false;
    if (!runUntilOn(h, "P0")) return false;
    if (at) at("ULednicky");
    return true;
}

bool leaveThrough(Harness& h, const std::string& hotSpot, const Moment& at) {
    if (!tapWhenOn(h, hotSpot, at)) return false;
    return runUntilExit(h, "Kompotarna", hotSpot == "Poklop" ? "OdchodKanal" : "OdchodKompot");
}

} // namespace kompotarna

// Fallen in, the state fresh: the whole puzzle, so that the hatch waits open for the battery the
// engine room gives, then the walk point.
bool kompotarnaToStrojovna(Harness& h) {
    return kompotarna::openTheHatch(h) && kompotarna::leaveThrough(h, "P0");
}

// Back from the engine room with the battery, the hatch open since the first visit: down it.
bool kompotarnaToKanalizace(Harness& h) {
    return kompotarna::leaveThrough(h, "Poklop");
}

// Up from the sewer while the alien repairs the motor, when the hatch refuses the gnome: the walk
// point to the engine room's ladder.
bool kompotarnaBackToStrojovna(Harness& h) {
    return kompotarna::leaveThrough(h, "P0");
}

} // namespace leveltest::route
