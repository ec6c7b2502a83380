#pragma once
#include "packer/ObjectRef.h"
#include "packer/Placement.h"

#include <cstdint>
#include <optional>
#include <string>

namespace packer {

// One opcode of a Timeline frame before it is encoded: texts and references by name stay as they
// are until the level resolves them. The fields used depend on the opcode.
struct TimelineOp {
    std::uint8_t opcode = 0;
    ObjectRef object;                    // place, placeNamed, replace
    std::uint16_t depth = 0;             // place, placeNamed, replace, move, remove
    Placement parts;                     // place, placeNamed, replace, move
    std::string text;                    // label, child name (placeNamed), sound name (sound, soundVariation)
    std::string group;                   // sound group name; empty for none
    std::optional<std::uint8_t> groupId; // startSound: a group id as given
    SoundRef sound;                      // startSound
    std::uint16_t loops = 0;
    std::uint16_t leftGain = 32768, rightGain = 32768;
    std::uint8_t value = 0;  // fps rate, fpsRange base, slowFps limit, soundVariation count
    std::uint8_t spread = 0; // fpsRange spread
    bool bare = false;       // written as the opcode byte alone (rawOpcode)
    std::string origin;      // where the op was described, for error messages
};

} // namespace packer
