/*
 * Parses the table at the head of an archive and cuts entries out of the bytes behind it. Entry
 * offsets count from the end of that table, so data() must be given the same archive that parse()
 * read.
 */
#include "packer/ArchiveIndex.h"

#include "packer/ByteReader.h"
#include "packer/FormatError.h"

namespace packer {

const ArchiveIndex::Entry* ArchiveIndex::find(const std::string& name) const {
    const Entry* found = nullptr;
    // No early exit: among entries of the same name the last one wins.
    for (const Entry& e : entries)
        if (e.name == name) found = &e;
    return found;
}

ByteSpan ArchiveIndex::data(ByteSpan archive, const Entry& entry) const {
    std::size_t start = dataStart + entry.offset;
    // Compares with the space left, since start + size could wrap: start 100 and size 50 in 120
    // bytes fail because 50 > 20.
    if (start > archive.size() || entry.size > archive.size() - start)
        throw FormatError(entry.indexOffset, "entry \"" + entry.name + "\" (data at " +
                                                 std::to_string(start) + ", " + std::to_string(entry.size) +
                                                 " bytes) lies outside the archive of " +
                                                 std::to_string(archive.size()) + " bytes");
    return archive.subspan(start, entry.size);
}

ArchiveIndex ArchiveIndex::parse(ByteSpan archive) {
    ByteReader in(archive);
    ArchiveIndex index;
    std::uint32_t count = in.u32();
    // Every entry takes at least 10 bytes, so a count the file cannot hold fails before reading.
    if (count > in.remaining() / 10)
        throw FormatError(0, "the index claims " + std::to_string(count) + " entries; " +
                                 std::to_string(in.remaining()) + " bytes cannot hold them");
    for (std::uint32_t i = 0; i < count; ++i) {
        Entry e;
        // Kept so that data() can point its error at the index record.
        e.indexOffset = in.offset();
        e.name = in.str();
        e.offset = in.u32();
        e.size = in.u32();
        index.entries.push_back(std::move(e));
    }
    index.dataStart = in.offset();
    return index;
}

} // namespace packer
