#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace pellimor {

// Which exit label of which level leads where: the next level, the entry marker it finds in
// lastScenePosition of Global, the length of the fade to black and what happens to the ambience.
// Every level leaves through this one table (Scene levels call leaveBy with the label).
struct LevelExit {
    enum class Ambience : std::uint8_t {
        Kept,     // the loops play on into the next level
        FadedOut, // every loop fades out over the fade time plus 0.5 s
        // The title's exit: kept when the target is "Intro", which fades the title's loop itself,
        // faded out for any other target.
        KeptForIntro,
    };

    std::string_view from;
    std::string_view label;
    // The next level; empty for the title's exit, whose target is the level of the resume slot.
    std::string_view to;
    std::string_view marker;
    double time;
    Ambience ambience;
};

class LevelGraph {
public:
    LevelGraph() = delete;

    // The fifteen level names, each a scene class, its packs and its asset prefix.
    static std::span<const std::string_view> levelNames();
    static bool isLevelName(std::string_view name);

    // Every exit of the game, in the order the levels lead into each other.
    static std::span<const LevelExit> exits();
    // The exit of `from` at `label`, or null when that label is no exit of that level.
    static const LevelExit* find(std::string_view from, std::string_view label);

    // The level that an exit leads to: its own target, or for the title's exit the level of save
    // slot `resumeLevel` (levelNames of Global), "Intro" when that slot names no level.
    static std::string_view targetOf(const LevelExit& exit, std::int32_t resumeLevel);
    // Whether the exit fades the ambience out when it leads to `target`.
    static bool stopsAmbience(const LevelExit& exit, std::string_view target);
};

} // namespace pellimor
