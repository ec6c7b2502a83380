#pragma once
// A route as a list of named steps (the moves and the waits between them), played in order by
// `play`. A level's route function plays its list; the level's own playthrough plays the same list
// with checks hung after named steps, so that the moves exist once and the detailed assertions still
// run at the moment they are about.
#include "game/levels/LevelHarness.h"

#include <functional>
#include <string>
#include <vector>

namespace leveltest::route {

// One move or wait. `play` returns false (the test having failed with the harness's report) when
// the step could not be played.
struct Step {
    std::string name;
    std::function<bool(Harness&)> play;
};
using Steps = std::vector<Step>;

// Assertions to run right after a step of that name: the checks, in the order of the steps, each
// take the next step of their name (one check a step).
struct Check {
    std::string after;
    std::function<void()> check;
};

// "tap <hot spot>": fails unless the hot spot is live.
Step tap(const std::string& hotSpot);
// "drag <from> to <to>": the drag of the harness, by the level's drop rule.
Step drag(const std::string& from, const std::string& to, DropRule rule);
// "label <label>": frames until a label not seen before the step reaches the scene.
Step label(const std::string& label, int frameCap = 600);
// "<what>": frames until `done` holds.
Step until(const std::string& what, std::function<bool(Harness&)> done, int frameCap = 600);
// "exit to <level>": frames until the last fade recorded is the one to black towards `level`.
Step exitTo(const std::string& level, int frameCap = 120);

// Plays the steps, each check right after its step. False at the first step that fails, after a
// check with a fatal failure, and when a check names no step left to play.
bool play(Harness& h, const Steps& steps, const std::vector<Check>& checks = {});

// Whether the hot spot is registered and live.
bool live(Harness& h, const std::string& hotSpot);

// Checks that the last fade recorded is the exit of `from` at `label` as the level graph has it:
// its time, target, marker and ambience.
void expectGraphExit(const Harness& h, const std::string& from, const std::string& label);

// One visit of the whole game's route by a level that writes none of the per-level objects of
// States (the kitchen's, the lighthouse's, the seals').
struct Visit {
    std::string level;
    std::string marker;
    // The state the earlier visits leave.
    std::function<void()> prepare;
    bool (*play)(Harness&);
    std::string exitLabel;
};

// Enters the level with its marker after `prepare`, plays the visit, checks its exit by the level
// graph and the per-level objects as they were at the entry; true once the next level is shown,
// with the exit's marker.
bool playVisit(Harness& h, const Visit& visit);

} // namespace leveltest::route
