#pragma once
#include "packer/Bytes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

// The expansion file index, read by the packer's own parser (kept apart from the game's reader).
struct ArchiveIndex {
    struct Entry {
        std::string name;
        std::uint32_t offset = 0; // from dataStart
        std::uint32_t size = 0;
        std::size_t indexOffset = 0; // where the entry stands in the index
    };
    std::vector<Entry> entries;
    std::size_t dataStart = 0; // the byte behind the index

    // The later of two entries with that name, or none; names are compared exactly.
    const Entry* find(const std::string& name) const;
    // The entry's data; raises FormatError when it lies outside the archive.
    ByteSpan data(ByteSpan archive, const Entry& entry) const;

    // Raises FormatError when the index itself is cut short.
    static ArchiveIndex parse(ByteSpan archive);
};

} // namespace packer
