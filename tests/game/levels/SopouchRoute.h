#pragma once
// The vent level's route as steps, for the level's own playthrough to hang its checks on.
#include "game/levels/RouteScript.h"

namespace leveltest::route {

// From the hub's ladder: the gnome's ride on the pipes, the cocoon, the exit to the fridge room.
Steps sopouchSteps();

} // namespace leveltest::route
