#pragma once
// What the route functions share: the wait for a level's exit and its check against the level
// graph, the level shown, and whether a hot spot is live.
#include "game/levels/LevelHarness.h"

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace leveltest::route {

// Frames until the last fade recorded is the exit of `from` at `label` (to black towards the
// level the graph names, with its marker). Fails the test when the graph has no such exit.
bool untilExit(Harness& h, std::string_view from, std::string_view label, int frameCap = 600);

// Frames until the end of the exit's fade asks for `next` to be loaded: the level left is gone and
// the next one not yet made, so the game state is what the level left.
bool untilLoadOf(Harness& h, const std::string& next, int frameCap = 300);

// Checks that the last fade recorded is that exit as the level graph has it: its time, target,
// marker and ambience.
void expectExit(const Harness& h, std::string_view from, std::string_view label);

// Whether a label was recorded from the index `from` of the record's labels on.
bool labelSince(const Harness& h, std::size_t from, std::string_view label);
// Whether a one-shot sound of that name was recorded from the index `from` of the record's sounds on.
bool soundSince(const Harness& h, std::size_t from, std::string_view name);

// Whether the hot spot is registered and live.
bool live(Harness& h, const std::string& hotSpot);
// The names of the live hot spots.
std::set<std::string> liveHotSpots();

// The level shown, as its scene class; fails the test (with the report) when another is shown.
template <class T> std::shared_ptr<T> shown(Harness& h, const char* level) {
    std::shared_ptr<T> scene = h.level<T>();
    if (!scene) ADD_FAILURE() << "the level " << level << " is not shown\n" << h.report();
    return scene;
}

} // namespace leveltest::route
