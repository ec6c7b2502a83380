#pragma once
// What the route files of the fridge room, the engine room and the sewer wait for (hot spots
// switched on, labels, a level's exit fade as the level graph names it), and the check of that
// exit for their tests. A route's steps report
// their moments (a label come, a touch made) to an optional look, where a level's own test checks
// the state at that moment; the whole route passes none.
#include "game/levels/LevelHarness.h"

#include <functional>
#include <string>
#include <string_view>

namespace leveltest::route {

// Called with the name of each moment a step reaches, in order.
using Moment = std::function<void(std::string_view moment)>;

// Fails the test with `what` and the harness's report; false.
bool fail(Harness& h, const std::string& what);
// Whether the hot spot is registered and switched on.
bool isOn(Harness& h, const std::string& hotSpot);
// Frames until the hot spot is on.
bool runUntilOn(Harness& h, const std::string& hotSpot, int frameCap = 600);
// Frames until a label not seen before the call comes; then the moment of the label's name.
bool runUntilLabelAt(Harness& h, const std::string& label, const Moment& at, int frameCap = 600);
// A tap on the hot spot once it is on; then the moment of its name.
bool tapWhenOn(Harness& h, const std::string& hotSpot, const Moment& at, int frameCap = 600);
// Frames until the fade to black of the exit of `level` at `label` (the time, target and marker
// the level graph gives) is recorded after the call.
bool runUntilExit(Harness& h, std::string_view level, std::string_view label, int frameCap = 900);

// Checks that the latest fade is the exit of `level` at `label` as the level graph gives it.
void expectExit(const Harness& h, std::string_view level, std::string_view label);

} // namespace leveltest::route
