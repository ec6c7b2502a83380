#pragma once
#include "packer/Bytes.h"

#include <filesystem>
#include <string>
#include <vector>

namespace packer {

// The expansion archive: the file index (u32 count; per entry str name, u32 offset from the end of
// the index, u32 size), then the entries' data.
// Left to the writer: entry data follows the index in the order the entries were added, back to
// back with no padding, so the first entry's offset is 0. Adding a name twice writes two index
// entries with that name (readers take the later one); tests use it for that case.
class ArchiveWriter {
public:
    ArchiveWriter& add(std::string name, Bytes data);
    std::size_t entryCount() const { return mEntries.size(); }

    Bytes bytes() const;
    // Writes the archive to a file through a temporary beside it, so that a failed write leaves no
    // half archive under the name. Raises Error on failure.
    void writeFile(const std::filesystem::path& path) const;

private:
    struct Entry {
        std::string name;
        Bytes data;
    };
    std::vector<Entry> mEntries;
};

} // namespace packer
