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

#include <array>
#include <utility>

namespace pellimor {

namespace {

template <class T> std::shared_ptr<Scene> makeLevel() {
    return std::make_shared<T>();
}

using Maker = std::shared_ptr<Scene> (*)();

constexpr std::array<std::pair<std::string_view, Maker>, 15> kLevels{{
    {"Logo", &makeLevel<Logo>},
    {"Intro", &makeLevel<Intro>},
    {"Poklop", &makeLevel<Poklop>},
    {"Snekoun", &makeLevel<Snekoun>},
    {"Sopouch", &makeLevel<Sopouch>},
    {"Kompotarna", &makeLevel<Kompotarna>},
    {"Kanalizace", &makeLevel<Kanalizace>},
    {"Strojovna", &makeLevel<Strojovna>},
    {"Budoar", &makeLevel<Budoar>},
    {"Planina", &makeLevel<Planina>},
    {"Les", &makeLevel<Les>},
    {"Nora", &makeLevel<Nora>},
    {"Majak", &makeLevel<Majak>},
    {"Tuleni", &makeLevel<Tuleni>},
    {"Konec", &makeLevel<Konec>},
}};

} // namespace

std::shared_ptr<Scene> LevelFactory::make(std::string_view levelName) {
    for (const auto& [name, maker] : kLevels)
        if (name == levelName) return maker();
    return nullptr;
}

} // namespace pellimor
