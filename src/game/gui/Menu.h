#pragma once
#include "platform/display/Sprite.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace pellimor {

// The in-game menu. What stands here so far is what the scenes and the hub use of it: unlocking a
// save slot (which keeps `maxLevel` of States and writes the save record), the two-stage load of a
// slot, and the slot whose load is under way. The pull-down with its pages and tiles is built on
// this later.
//
// The save record: `maxLevel` and `resumeLevel` of States as two 32-bit signed integers, big-endian
// in the local file "q7save.bin" under the application storage, little-endian in the cloud
// snapshot of the same name.
class Menu : public platform::Sprite {
public:
    Menu() = default;

    // For num in 0 to 11: raises `maxLevel` to num when it is lower (which forces the save), and
    // saves when asked. Any other num does nothing at all.
    void enableSlot(std::int32_t num, bool save = true);
    // Writes the local save file and the cloud snapshot.
    void doSave();
    // Logs "LOAD SLOT: <num>" and refuses (false) while a scene change is under way or for a num
    // outside 0 to 11. With `zatmeni` true: fades to black with the marker "Load", fades the
    // ambience out and remembers the slot. With `zatmeni` false: the fade has ended; the slot's
    // level is loaded afresh.
    bool loadFromSlot(std::int32_t num, bool zatmeni = false);
    // Lays the menu out for the stage size; before the menu is built it only traces that it is not.
    void onResize();
    // Slides the menu shut. The pull-down is not built yet, so there is nothing to close.
    void close() {}

    // The slot of the load under way, -1 before the first.
    std::int32_t slotToLoad = -1;

    // Where the save file lives, decided at first use: the application storage.
    static std::optional<std::filesystem::path> saveDirectory;
    static std::filesystem::path saveFilePath();
    // Forgets the save directory. Tests only.
    static void resetForTests() { saveDirectory.reset(); }
};

} // namespace pellimor
