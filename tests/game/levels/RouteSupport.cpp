#include "game/levels/RouteSupport.h"

#include "States.h"
#include "core/Global.h"
#include "display/ISensor.h"
#include "scenes/LevelGraph.h"

namespace leveltest::route {

namespace {

// The exit of the graph; fails the test when there is none.
const pellimor::LevelExit* graphExit(std::string_view from, std::string_view label) {
    const pellimor::LevelExit* exit = pellimor::LevelGraph::find(from, label);
    if (!exit) ADD_FAILURE() << "the level graph has no exit " << from << " " << label;
    return exit;
}

bool isExitFade(const Record::Fade& fade, const pellimor::LevelExit& exit) {
    return fade.toBlack &&
           fade.scene == pellimor::LevelGraph::targetOf(exit, pellimor::States::resumeLevel) &&
           fade.marker == exit.marker;
}

} // namespace

bool untilExit(Harness& h, std::string_view from, std::string_view label, int frameCap) {
    const pellimor::LevelExit* exit = graphExit(from, label);
    if (!exit) return false;
    return h.runUntil([&] { return !h.record.fades.empty() && isExitFade(h.record.fades.back(), *exit); },
                      "the exit " + std::string(from) + " " + std::string(label), frameCap);
}

bool untilLoadOf(Harness& h, const std::string& next, int frameCap) {
    return h.runUntil([&] { return !h.record.scenesLoaded.empty() && h.record.scenesLoaded.back() == next; },
                      "the load of " + next, frameCap);
}

void expectExit(const Harness& h, std::string_view from, std::string_view label) {
    const pellimor::LevelExit* exit = graphExit(from, label);
    if (!exit) return;
    const std::string_view target = pellimor::LevelGraph::targetOf(*exit, pellimor::States::resumeLevel);
    h.expectExitFade(exit->time, std::string(target), std::string(exit->marker),
                     pellimor::LevelGraph::stopsAmbience(*exit, target));
}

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

bool live(Harness& h, const std::string& hotSpot) {
    const std::shared_ptr<pellimor::ISensor> s = h.sensor(hotSpot);
    return s && s->enabled();
}

std::set<std::string> liveHotSpots() {
    std::set<std::string> names;
    for (const auto& s : pellimor::Global::mSensors)
        if (s->enabled()) names.insert(s->name());
    return names;
}

} // namespace leveltest::route
