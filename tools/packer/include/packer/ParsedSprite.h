#pragma once
#include "packer/Bytes.h"
#include "packer/ParseError.h"
#include "packer/Placement.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace packer {

// One opcode of a sprite definition as read back; the fields used depend on the opcode.
struct ParsedOp {
    std::uint8_t opcode = 0;
    std::size_t offset = 0; // from the definition's first byte
    std::uint8_t text = 0;  // string index: label, child name (placeNamed), sound name (VBR, LNG)
    std::uint16_t id = 0;   // object id
    std::uint16_t depth = 0;
    std::uint8_t flags = 0;
    Placement parts; // the parts the flags announce
    std::uint16_t soundId = 0, loops = 0, leftGain = 0, rightGain = 0;
    std::uint8_t group = 0; // startSound group id
    std::uint8_t variants = 0;
    std::optional<std::uint8_t> groupName; // VBR, LNG: string index of the group
    std::uint8_t value = 0, spread = 0;    // fps, fpsRange, slowFps

    std::uint8_t kind() const { return flags & 7; }
};

// A sprite definition read frame by frame: each frame's opcodes up to its cmdShowFrame.
struct ParsedSprite {
    std::uint16_t frameCount = 0;
    std::vector<std::vector<ParsedOp>> frames;
    std::vector<ParsedOp> unclosed; // opcodes after the last cmdShowFrame
    bool ended = false;             // cmdEnd was read
    std::size_t trailing = 0;       // bytes after cmdEnd
    std::optional<ParseError> error;

    // Never throws: malformed bytes stop the reading and fill `error`.
    static ParsedSprite parse(ByteSpan definition);
};

} // namespace packer
