#pragma once
// A visit of the route written as a list of named steps (the moves and the waits between them),
// played in order by `play`, which reports each step's name as a moment to an optional look. The
// route function of the hub, the boiler room, the vent and the boudoir plays its list; the level's
// own playthrough plays the same list with checks hung after named steps, so that the moves exist
// once and the detailed assertions still run at the moment they are about.
#include "game/levels/RouteSteps.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace leveltest::route {

// One move or wait. `play` returns false (the test having failed with the harness's report) when
// the step could not be played.
struct Step {
    std::string name;
    std::function<bool(Harness&)> play;
};
using Steps = std::vector<Step>;

// "tap <hot spot>": fails unless the hot spot is on.
Step tap(const std::string& hotSpot);
// "drag <from> to <to>": the drag of the harness, by the level's drop rule; fails unless `from` is
// on and the press starts a drag.
Step drag(const std::string& from, const std::string& to, DropRule rule);
// "label <label>": frames until a label not seen before the step reaches the scene.
Step label(const std::string& label, int frameCap = 600);
// "<what>": frames until `done` holds.
Step until(const std::string& what, std::function<bool(Harness&)> done, int frameCap = 600);
// "exit <label>": frames until the fade of the exit of `level` at `label` (runUntilExit).
Step exitBy(const std::string& level, const std::string& label, int frameCap = 900);

// Plays the steps, each step's name a moment for `at` once it has been played. False at the first
// step that fails, and after a look with a fatal failure.
bool play(Harness& h, const Steps& steps, const Moment& at = {});

// Assertions to run right after a step of that name: the checks, in the order of the steps, each
// take the next step of their name (one check a step).
struct Check {
    std::string after;
    std::function<void()> check;
};
// Plays the steps with the checks as the look; also false, failing the test, when a check names no
// step left to play.
bool play(Harness& h, const Steps& steps, const std::vector<Check>& checks);

} // namespace leveltest::route
