#pragma once
// The fridge room's steps, shared by its routes (Routes.h) and its own playthrough, each reporting
// its moments to an optional look.
#include "game/levels/RouteSteps.h"

#include <string>

namespace leveltest::route::kompotarna {

// From the gnome standing at the fridge to the hatch open, with the moments in this order:
// "ULednicky" (the gnome stands), "Lednicka" (the door tapped), "DvereOpen", "MysVenku", "MysPryc"
// (the mouse in the hole), "junk" and "splitter" (the two taps on the hole), "RozdvojkaVypadla",
// "plugged" (the splitter dropped into the socket), "Snura" (the cord tapped), "Zastrcka1",
// "plugging" (the cord tapped again), "Zastrcka3" (the fridge runs), "PoklopOn" (it has moved off
// the hatch), "Hak" (the hook tapped), "ULednicky" (the gnome back at the fridge).
bool openTheHatch(Harness& h, const Moment& at = {});

// Out by the walk point "P0" or the hatch "Poklop", once it is on: the moment of the tap, then
// frames until the exit's fade.
bool leaveThrough(Harness& h, const std::string& hotSpot, const Moment& at = {});

} // namespace leveltest::route::kompotarna
