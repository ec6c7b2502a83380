#pragma once
#include "packer/Bytes.h"
#include "packer/PackWriter.h"
#include "packer/ParseError.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace packer {

// One code of a packed assets block as read back.
struct ParsedAssetItem {
    std::uint8_t code = 0;
    std::size_t offset = 0; // from the block's first byte
    std::uint16_t id = 0, x = 0, y = 0, width = 0, height = 0;
    std::int32_t frameX = 0, frameY = 0;
    std::uint16_t frameWidth = 0, frameHeight = 0;
    std::string name;                                          // startMovie
    std::vector<std::pair<std::uint16_t, std::string>> labels; // endMovie
};

// A timeline data section as read back.
struct ParsedSection {
    struct Object {
        std::uint16_t id = 0;
        std::size_t offset = 0; // of the definition's first byte in the pack
        Bytes definition;
    };
    struct Shape {
        std::uint16_t id = 0;
        std::uint8_t buffer = 0;
        std::uint32_t firstIndex = 0, triangles = 0;
    };
    std::uint32_t lead = 0;
    std::vector<std::uint8_t> order; // definition codes in stream order (11 or 13)
    std::vector<Object> objects;
    std::vector<Shape> shapes;
    std::vector<std::pair<std::uint16_t, std::string>> names;
    std::vector<std::pair<std::uint8_t, std::string>> groups;
};

// One pack command as read back; the fields used depend on the code.
struct ParsedCommand {
    std::uint8_t code = 0;
    std::size_t offset = 0; // from the pack's first byte
    std::string name;       // level, texture, clip id, sound, block, atlas
    std::uint8_t format = 0;
    std::int16_t soundId = 0;
    std::uint32_t unused = 0;
    Bytes data; // payload of 2, 8, 15, 17, 18, 102
    ParsedSection section;
    std::vector<std::pair<std::string, std::int16_t>> imageNames;
    std::vector<std::pair<std::int16_t, std::string>> strings;
    std::vector<PackWriter::ShapeBuffer> shapeBuffers;
    std::vector<ParsedAssetItem> assets;
};

// A level pack read command by command, by the packer's own parser (kept apart from the game's
// reader, so that a shared misreading cannot hide). Reading stops at the end code, at a code
// without reader (as the game stops) and at malformed bytes.
struct ParsedPack {
    bool magic = false;                  // "LVL" was found
    std::vector<ParsedCommand> commands; // without the end code
    bool ended = false;                  // the end code was read
    std::size_t trailing = 0;            // bytes after the end code
    std::optional<ParseError> error;

    const ParsedCommand* first(std::uint8_t code) const;

    // Never throws.
    static ParsedPack parse(ByteSpan pack);
};

} // namespace packer
