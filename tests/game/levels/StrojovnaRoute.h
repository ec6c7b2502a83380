#pragma once
// The engine room's steps, shared by its routes (Routes.h) and its own playthrough, each reporting
// its moments to an optional look.
#include "game/levels/RouteSteps.h"

#include <string>

namespace leveltest::route::strojovna {

// ---- the fridge road
// The battery off the wall: "Baterka" (tapped), "VzalBaterku", "SkretA" (the gnome waits again).
bool takeTheBattery(Harness& h, const Moment& at = {});
// The walk point back to the fridge room: "P0" (tapped), then frames until the exit's fade.
bool walkBack(Harness& h, const Moment& at = {});
// Up the ladder while the alien repairs the motor: "Zebrik" (tapped), "OdchodKompot" (the cut's fade),
// "pear room" (shown), "SkretHrusky" (the gnome arrived there).
bool climbToThePearRoom(Harness& h, const Moment& at = {});
// The lever closes the flow of pears and the falling pears stop.
bool closeTheFlow(Harness& h);
// Every pear of the right vessel dragged into the left one.
bool emptyTheRightVessel(Harness& h);
// The gnome into the empty right vessel: "NadobaR" (tapped), "SkretDoNadoby" (the cut's fade),
// "engine room" (shown again), then frames until the exit's fade.
bool intoTheVessel(Harness& h, const Moment& at = {});

// ---- the sewer road
// The coin into the machine, until it is in.
bool coinIn(Harness& h);
// A button sends the robot out with its key (button 1: screws 1 to 3, button 2: screw 4).
bool robotOut(Harness& h, const std::string& button);
// The key dragged onto a screw's drop target, until the screw falls.
bool turnScrew(Harness& h, const std::string& dropTarget);
// The four screws out of the motor's cover, until the motor opens.
bool openMotor(Harness& h);
// The open motor tapped: "M1" (tapped), then frames until the exit's fade.
bool startTheMotor(Harness& h, const Moment& at = {});

} // namespace leveltest::route::strojovna
