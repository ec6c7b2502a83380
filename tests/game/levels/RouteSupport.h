#pragma once
// What the routes from the plain to the title add to the route steps: the level shown, labels and
// sounds recorded since a moment, the live hot spots, and the load that follows an exit.
#include "game/levels/LevelHarness.h"
#include "game/levels/RouteSteps.h"

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace leveltest::route {

// Frames until the end of the exit's fade asks for `next` to be loaded: the level left is gone and
// the next one not yet made, so the game state is what the level left.
bool untilLoadOf(Harness& h, const std::string& next, int frameCap = 300);

// Whether a label was recorded from the index `from` of the record's labels on.
bool labelSince(const Harness& h, std::size_t from, std::string_view label);
// Whether a one-shot sound of that name was recorded from the index `from` of the record's sounds on.
bool soundSince(const Harness& h, std::size_t from, std::string_view name);

// The names of the live hot spots.
std::set<std::string> liveHotSpots();

// The level shown, as its scene class; fails the test (with the report) when another is shown.
template <class T> std::shared_ptr<T> shown(Harness& h, const char* level) {
    std::shared_ptr<T> scene = h.level<T>();
    if (!scene) ADD_FAILURE() << "the level " << level << " is not shown\n" << h.report();
    return scene;
}

} // namespace leveltest::route
