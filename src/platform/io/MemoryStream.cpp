/*
 * Backs the byte stream with memory: reads take bytes from the view or the buffer at one shared
 * position, while writes go to the buffer alone.
 */
#include "platform/io/MemoryStream.h"

#include <cstring>

namespace platform {

MemoryStream MemoryStream::view(std::span<const std::uint8_t> bytes, ByteOrder order) {
    MemoryStream s(order);
    // A view needs a non-null pointer to tell it from an owned buffer, also when it is empty.
    static const std::uint8_t kEmpty = 0;
    s.mView = bytes.data() ? bytes : std::span<const std::uint8_t>(&kEmpty, 0);
    return s;
}

MemoryStream::MemoryStream(MemoryStream&& other) noexcept
    : ByteStream(other.byteOrder()), mBuffer(std::move(other.mBuffer)), mView(other.mView), mPos(other.mPos) {
    // Copying a span leaves the source's intact, so it is cleared by hand; otherwise the
    // moved-from stream would still be a view.
    other.mView = {};
    other.mPos = 0;
}

void MemoryStream::seek(std::uint64_t position) {
    // A position equal to the length is allowed, so a write can append there.
    if (position > length())
        throw IoError("Seek to " + std::to_string(position) + " past the end of memory (" +
                      std::to_string(length()) + " bytes)");
    mPos = static_cast<std::size_t>(position);
}

// Precondition: at least n bytes remain after mPos.
void MemoryStream::readRaw(void* dst, std::size_t n) {
    std::memcpy(dst, bytes().data() + mPos, n);
    mPos += n;
}

void MemoryStream::writeRaw(const void* src, std::size_t n) {
    if (isView()) throw IoError("Write to a read-only memory stream");
    // Writing 4 bytes at position 8 of a 10-byte buffer grows it to 12; a write ending earlier
    // keeps the tail.
    if (mPos + n > mBuffer.size()) mBuffer.resize(mPos + n);
    std::memcpy(mBuffer.data() + mPos, src, n);
    mPos += n;
}

void MemoryStream::clear() {
    mBuffer.clear();
    mView = {};
    mPos = 0;
}

std::vector<std::uint8_t> MemoryStream::release() {
    std::vector<std::uint8_t> out = std::move(mBuffer);
    mBuffer.clear();
    mPos = 0;
    return out;
}

} // namespace platform
