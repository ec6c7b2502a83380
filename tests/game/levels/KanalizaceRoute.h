#pragma once
// The sewer's steps, shared by its routes (Routes.h) and its own playthrough, each reporting its
// moments to an optional look.
#include "game/levels/RouteSteps.h"

#include <string>

namespace leveltest::route::kanalizace {

// Taps on the dial until it shows `setting`, each turn run to its end.
bool turnDialTo(Harness& h, const std::string& dial, int setting);

// The lit sewer from the gnome's arrival to the walk point onward, with the moments in this order:
// "Skret1" (the gnome arrived), "Splach" (the lever pulled), "KohHubOn", "Kohout1" (the tap closed),
// "water closed" (water A in its closed variant, the lever at rest), "drain" (the lever pulled
// again), "Voda2", "Kohout2" (the second tap), "PoklopOn", "Poklop" (the hatch tapped), "Skret2"
// (the gnome at the dials), "dials" (set to the code), "Kolo" (the wheel tapped), "KoloEnd",
// "SpuntNahore", "P2" (the walk point tapped); then frames until the exit's fade.
bool throughTheLitSewer(Harness& h, const Moment& at = {});

} // namespace leveltest::route::kanalizace
