/*
 * Holds the map of the game as constant tables: the level names, and for each level the labels at
 * which it is left and where they lead. A level asks find for the exit of a label, then targetOf
 * for the next level, and stopsAmbience with that target. Nothing here keeps state; the save slot
 * is passed in.
 */
#include "scenes/LevelGraph.h"

#include "core/Global.h"

#include <algorithm>
#include <array>

namespace pellimor {

namespace {

using A = LevelExit::Ambience;

// The size must match the rows: a spare entry would be an empty string, which isLevelName would
// then accept as a level.
constexpr std::array<std::string_view, 15> kLevelNames{
    "Logo",   "Intro",   "Poklop", "Snekoun", "Sopouch", "Kompotarna", "Kanalizace", "Strojovna",
    "Budoar", "Planina", "Les",    "Nora",    "Majak",   "Tuleni",     "Konec",
};

// Only the title's row has an empty target. A pair of level and label must stay unique, since find
// returns the first match.
constexpr std::array<LevelExit, 24> kExits{{
    {"Logo", "LogoPryc", "", "Logo", 0.9, A::KeptForIntro},
    {"Intro", "RaketyMizi", "Poklop", "Intro", 1.3, A::FadedOut},
    {"Poklop", "OdchodSnekoun", "Snekoun", "Poklop", 1.3, A::FadedOut},
    {"Poklop", "OdchodZebrik", "Sopouch", "Poklop", 2.3, A::FadedOut},
    {"Poklop", "Planina", "Planina", "Poklop", 2.3, A::FadedOut},
    {"Snekoun", "Odchod", "Poklop", "Snekoun", 1.4, A::FadedOut},
    {"Sopouch", "Odchod", "Kompotarna", "Sopouch", 3, A::FadedOut},
    {"Kompotarna", "OdchodKompot", "Strojovna", "Kompotarna", 0.4, A::FadedOut},
    {"Kompotarna", "OdchodKanal", "Kanalizace", "Lednicka", 0.4, A::FadedOut},
    {"Kanalizace", "OdchodLednicka", "Kompotarna", "Kanal", 0.4, A::FadedOut},
    {"Kanalizace", "OdchodStrojovna", "Strojovna", "Kanalizace", 0.4, A::FadedOut},
    {"Strojovna", "OdchodLednicka", "Kompotarna", "Strojovna", 0.4, A::FadedOut},
    {"Strojovna", "OdchodKanal", "Kanalizace", "Strojovna", 0.4, A::FadedOut},
    {"Strojovna", "OdchodBudoar", "Budoar", "Strojovna", 0.4, A::FadedOut},
    {"Budoar", "Odchod", "Poklop", "Budoar", 1.4, A::FadedOut},
    {"Planina", "Odchod", "Les", "Planina", 1.4, A::FadedOut},
    {"Les", "KorenVchazi", "Nora", "Les", 1.3, A::FadedOut},
    {"Les", "SkretOdchazi", "Majak", "Les", 0.8, A::FadedOut},
    {"Nora", "PesOdchod", "Les", "Nora", 1.3, A::FadedOut},
    {"Majak", "OdchodTuleni", "Tuleni", "Majak", 0.8, A::FadedOut},
    {"Majak", "OdletPryc", "Konec", "Majak", 0.8, A::FadedOut},
    {"Tuleni", "Odchod", "Majak", "Tuleni", 0.8, A::FadedOut},
    {"Tuleni", "OdchodBal", "Majak", "TuleniBalon", 0.8, A::FadedOut},
    {"Konec", "Konec2", "Logo", "Konec", 3.8, A::Kept},
}};

} // namespace

std::span<const std::string_view> LevelGraph::levelNames() {
    return kLevelNames;
}

bool LevelGraph::isLevelName(std::string_view name) {
    return std::find(kLevelNames.begin(), kLevelNames.end(), name) != kLevelNames.end();
}

std::span<const LevelExit> LevelGraph::exits() {
    return kExits;
}

// Both parts must match, as labels such as "Odchod" recur: from "Snekoun" it leads to "Poklop",
// from "Planina" to "Les". The pointer goes into the constant table, so it stays valid.
const LevelExit* LevelGraph::find(std::string_view from, std::string_view label) {
    for (const LevelExit& exit : kExits)
        if (exit.from == from && exit.label == label) return &exit;
    return nullptr;
}

std::string_view LevelGraph::targetOf(const LevelExit& exit, std::int32_t resumeLevel) {
    // The slot matters only for an exit without a target of its own.
    if (!exit.to.empty()) return exit.to;
    // Slot 12 (the ending) and anything outside the twelve slots name no level: a new game.
    if (resumeLevel >= 0 && resumeLevel < static_cast<std::int32_t>(Global::levelNames.size()))
        return Global::levelNames[static_cast<std::size_t>(resumeLevel)];
    return "Intro";
}

bool LevelGraph::stopsAmbience(const LevelExit& exit, std::string_view target) {
    switch (exit.ambience) {
    case A::Kept:
        return false;
    case A::FadedOut:
        return true;
    case A::KeptForIntro:
        return target != "Intro";
    }
    // Reached only by a value outside the enum; the ambience then fades.
    return true;
}

} // namespace pellimor
