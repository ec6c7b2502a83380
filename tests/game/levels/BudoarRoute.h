#pragma once
// The boudoir's route as steps, for the level's own playthrough to hang its checks on.
#include "game/levels/RouteSteps.h"

#include "states/StatesKompotarna.h"

namespace leveltest::route {

// From the engine room: the boss's catch, the rod on the skull, the armchair, the key in the wheel,
// the lift, and the exit to the hub's departure run.
Steps budoarSteps();

// The kitchen's state as the route leaves it from the engine room's pear room on: the hatch opened
// and the splitter in (the fridge room), the battery taken (the engine room), the water closed and
// the sewer's hatch open (the lit sewer), and the alien's repair ended by the pear room.
pellimor::StatesKompotarna kitchenAfterThePearRoom();

} // namespace leveltest::route
