/*
 * Lays out an archive as an entry count, an index record for each entry (name, offset, size) and
 * then the data blocks in the same order, the layout that ArchiveIndex::parse reads.
 */
#include "packer/ArchiveWriter.h"

#include "packer/ByteWriter.h"
#include "packer/Error.h"
#include "packer/FileIo.h"

#include <limits>

namespace packer {

ArchiveWriter& ArchiveWriter::add(std::string name, Bytes data) {
    mEntries.push_back(Entry{std::move(name), std::move(data)});
    return *this;
}

Bytes ArchiveWriter::bytes() const {
    if (mEntries.size() > std::numeric_limits<std::uint32_t>::max()) throw Error("too many archive entries");
    ByteWriter out;
    out.u32(static_cast<std::uint32_t>(mEntries.size()));
    // Offsets count from the end of the index: blocks of 10 and 20 bytes get 0 and 10. The sum is
    // 64 bits wide so that the check below sees it before it is cut to a u32.
    std::uint64_t offset = 0;
    for (const Entry& e : mEntries) {
        if (offset + e.data.size() > std::numeric_limits<std::uint32_t>::max())
            throw Error("archive entry \"" + e.name + "\" lies beyond the 4 GiB that the index can address");
        out.str(e.name)
            .u32(static_cast<std::uint32_t>(offset))
            .u32(static_cast<std::uint32_t>(e.data.size()));
        offset += e.data.size();
    }
    Bytes result = out.take();
    result.reserve(result.size() + offset);
    for (const Entry& e : mEntries)
        result.insert(result.end(), e.data.begin(), e.data.end());
    return result;
}

void ArchiveWriter::writeFile(const std::filesystem::path& path) const {
    // bytes() runs first, so when it throws nothing has been written.
    writeFileAtomically(path, bytes());
}

} // namespace packer
