#pragma once
// The hub's routes as steps, for the hub's own playthrough to hang its checks on.
#include "game/levels/RouteScript.h"

namespace leveltest::route {

// A fresh entry: the creeper catches the gnome, the aphid frees him, he walks to the robot.
Steps poklopFreeTheGnome();
// After poklopFreeTheGnome: the robot woken, the gnome down the hatch, the exit to Snekoun.
Steps poklopDownTheHatch();
// Back from Snekoun: the gnome out of the hatch and by the robot, up the ladder, the exit to Sopouch.
Steps poklopUpTheLadder();
// From Budoar: the departure run, which waits for no touch, from the robot to the exit to Planina.
Steps poklopDepartureRun();

} // namespace leveltest::route
