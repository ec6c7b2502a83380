#pragma once
// The boudoir's route as steps, for the level's own playthrough to hang its checks on.
#include "game/levels/RouteScript.h"

namespace leveltest::route {

// From the engine room: the boss's catch, the rod on the skull, the armchair, the key in the wheel,
// the lift, and the exit to the hub's departure run.
Steps budoarSteps();

} // namespace leveltest::route
