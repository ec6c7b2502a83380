/*
 * Maps positions inside one pack onto the shared archive stream: seek moves only the local
 * position, and the archive itself is moved at the next read.
 */
#include "core/PackReader.h"

#include "platform/io/IoError.h"

namespace pellimor {

PackReader::PackReader(platform::ByteStream& archive, std::uint64_t start, std::uint32_t size,
                       std::string name)
    : ByteStream(platform::ByteOrder::LittleEndian), mArchive(archive), mStart(start), mSize(size),
      mName(std::move(name)) {
    if (start + size > archive.length())
        throw platform::IoError("[ASSETS] pack outside the archive: " + mName);
}

void PackReader::seek(std::uint64_t position) {
    // The size itself is allowed: it is the end position.
    if (position > mSize)
        throw platform::IoError("Seek to " + std::to_string(position) + " past the end of " + name());
    mPos = position;
}

void PackReader::readRaw(void* dst, std::size_t n) {
    const std::uint64_t at = mStart + mPos;
    if (mArchive.position() != at) mArchive.seek(at);
    mArchive.readBytes(dst, n);
    // Moved only after readBytes returns, so a read that throws leaves the position unchanged.
    mPos += n;
}

void PackReader::writeRaw(const void*, std::size_t) {
    throw platform::IoError(name() + " is read-only");
}

} // namespace pellimor
