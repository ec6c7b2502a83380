/*
 * Answers questions about the harness's record and the registered sensors for the later routes;
 * apart from the wait for a load, these functions only read.
 */
#include "game/levels/RouteSupport.h"

#include "core/Global.h"
#include "display/ISensor.h"

namespace leveltest::route {

bool untilLoadOf(Harness& h, const std::string& next, int frameCap) {
    // Only the latest load counts, and the empty test must come first because back() needs an
    // element.
    return h.runUntil([&] { return !h.record.scenesLoaded.empty() && h.record.scenesLoaded.back() == next; },
                      "the load of " + next, frameCap);
}

// Take labels.size() before a move and pass it as `from`: with 3, a match at index 2 is ignored
// and one at index 3 counts. An index at or past the end gives false.
bool labelSince(const Harness& h, std::size_t from, std::string_view label) {
    const auto& labels = h.record.labels;
    for (std::size_t i = from; i < labels.size(); ++i)
        if (labels[i] == label) return true;
    return false;
}

bool soundSince(const Harness& h, std::size_t from, std::string_view name) {
    const auto& sounds = h.record.sounds;
    for (std::size_t i = from; i < sounds.size(); ++i)
        if (sounds[i].name == name) return true;
    return false;
}

// The set sorts the names and merges equal ones, so the result does not depend on the order of
// registration.
std::set<std::string> liveHotSpots() {
    std::set<std::string> names;
    for (const auto& s : pellimor::Global::mSensors)
        if (s->enabled()) names.insert(s->name());
    return names;
}

} // namespace leveltest::route
