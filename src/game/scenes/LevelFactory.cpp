/*
 * Turns a level name into a new scene object through one constant table that pairs each name with
 * a maker and a reset function. A lookup walks the table and builds a fresh scene at each call,
 * keeping none. The test reset walks the same table, so one added row serves both.
 */
#include "scenes/LevelFactory.h"

#include "scenes/Budoar.h"
#include "scenes/Intro.h"
#include "scenes/Kanalizace.h"
#include "scenes/Kompotarna.h"
#include "scenes/Konec.h"
#include "scenes/Les.h"
#include "scenes/Logo.h"
#include "scenes/Majak.h"
#include "scenes/Nora.h"
#include "scenes/Planina.h"
#include "scenes/Poklop.h"
#include "scenes/Snekoun.h"
#include "scenes/Sopouch.h"
#include "scenes/Strojovna.h"
#include "scenes/Tuleni.h"

namespace pellimor {

namespace {

template <class T> std::shared_ptr<Scene> makeLevel() {
    return std::make_shared<T>();
}

// One level: its name, its maker and the reset of its class-wide state.
struct LevelEntry {
    std::string_view name;
    std::shared_ptr<Scene> (*make)();
    void (*resetClassState)();
};

// T must derive from Scene, have a default constructor and offer a static resetClassStateForTests
// without parameters, or its row does not compile.
template <class T> constexpr LevelEntry level(std::string_view name) {
    return {name, &makeLevel<T>, &T::resetClassStateForTests};
}

constexpr LevelEntry kLevels[] = {
    level<Logo>("Logo"),
    level<Intro>("Intro"),
    level<Poklop>("Poklop"),
    level<Snekoun>("Snekoun"),
    level<Sopouch>("Sopouch"),
    level<Kompotarna>("Kompotarna"),
    level<Kanalizace>("Kanalizace"),
    level<Strojovna>("Strojovna"),
    level<Budoar>("Budoar"),
    level<Planina>("Planina"),
    level<Les>("Les"),
    level<Nora>("Nora"),
    level<Majak>("Majak"),
    level<Tuleni>("Tuleni"),
    level<Konec>("Konec"),
};

} // namespace

std::shared_ptr<Scene> LevelFactory::make(std::string_view levelName) {
    // Names must match exactly, case included.
    for (const LevelEntry& entry : kLevels)
        if (entry.name == levelName) return entry.make();
    return nullptr;
}

void LevelFactory::resetForTests() {
    for (const LevelEntry& entry : kLevels) entry.resetClassState();
}

} // namespace pellimor
