#pragma once
// The boiler room's route as steps, and the side scroll's moves and waits it is made of, for the
// level's own playthrough.
#include "game/levels/RouteScript.h"

#include <string>

namespace pellimor {
class Snekoun;
} // namespace pellimor

namespace leveltest::route {

// From the hub's rocket: the plug, the pump, the seeds, the brew, the snail asleep, the hammer, and
// the exit back to the hub.
Steps snekounSteps();

// Whether the view's slide runs.
bool snekounSliding();
// Frames until the picture has scrolled to its target and no slide runs.
bool snekounSettle(Harness& h, const pellimor::Snekoun& level);
// A one-finger drag across the picture by `dx` stage units, from `fromX` at the stage's middle height.
void snekounDragPicture(Harness& h, double fromX, double dx);

} // namespace leveltest::route
