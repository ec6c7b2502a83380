#pragma once
#include "states/StatesKompotarna.h"
#include "states/StatesMajak.h"
#include "states/StatesTuleni.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pellimor {

// The game's state for the run; class-wide only, never instantiated. `maxLevel` and `resumeLevel`
// are what the menu persists; the three per-level objects survive scene changes so that levels
// leading into each other find each other's puzzle state.
class States {
public:
    States() = delete;

    // Highest unlocked save slot (-1: none).
    static std::int32_t maxLevel;
    // Slot id of the level last reached (0 to 12).
    static std::int32_t resumeLevel;
    // The camera zoom handed from one scene to the next.
    static double lastSceneZoom;
    // The mixer volume restored when the application resumes.
    static double masterVolume;
    static std::optional<std::string> levelName;
    static double gameTime;

    // The same three objects serve the whole run.
    static StatesMajak Majak;
    static StatesTuleni Tuleni;
    static StatesKompotarna Kompotarna;

    // Everything back to the values of program start. Tests only.
    static void resetForTests();
};

} // namespace pellimor
