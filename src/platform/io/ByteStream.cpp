/*
 * Builds the typed reads and writes on the raw layer a derived stream supplies. Numbers go through
 * readUnsigned and writeUnsigned, the two places where the byte order matters; signed and
 * floating-point values are carried over as bit patterns of the same width. Reads go through need
 * before they reach readRaw, so a request that is too long fails with the position unmoved. Writes
 * have no such check, as the stream may grow.
 */
#include "platform/io/ByteStream.h"

#include <cstring>

namespace platform {

void ByteStream::need(std::uint64_t n) const {
    const std::uint64_t left = bytesAvailable();
    if (n > left)
        throw EofError("End of stream in " + name() + ": " + std::to_string(n) +
                       " bytes wanted at position " + std::to_string(position()) + ", " +
                       std::to_string(left) + " left");
}

// The buffer limits size to 8.
std::uint64_t ByteStream::readUnsigned(int size) {
    need(static_cast<std::uint64_t>(size));
    std::uint8_t b[8];
    readRaw(b, static_cast<std::size_t>(size));
    std::uint64_t v = 0;
    // Both loops start at the most significant byte. The bytes 34 12 give 0x12, then 0x1234 in
    // little-endian order, and 0x3412 in big-endian order.
    if (mOrder == ByteOrder::LittleEndian)
        for (int i = size - 1; i >= 0; --i)
            v = (v << 8) | b[i];
    else
        for (int i = 0; i < size; ++i)
            v = (v << 8) | b[i];
    return v;
}

void ByteStream::writeUnsigned(std::uint64_t v, int size) {
    std::uint8_t b[8];
    for (int i = 0; i < size; ++i) {
        // For size 4 the shifts run 0, 8, 16, 24 in little-endian order and 24, 16, 8, 0 in
        // big-endian order.
        const int shift = 8 * (mOrder == ByteOrder::LittleEndian ? i : size - 1 - i);
        b[i] = static_cast<std::uint8_t>(v >> shift);
    }
    writeRaw(b, static_cast<std::size_t>(size));
}

std::uint8_t ByteStream::readU8() {
    return static_cast<std::uint8_t>(readUnsigned(1));
}
std::uint16_t ByteStream::readU16() {
    return static_cast<std::uint16_t>(readUnsigned(2));
}
std::uint32_t ByteStream::readU32() {
    return static_cast<std::uint32_t>(readUnsigned(4));
}
std::int16_t ByteStream::readS16() {
    return static_cast<std::int16_t>(readU16());
}
std::int32_t ByteStream::readS32() {
    return static_cast<std::int32_t>(readU32());
}

float ByteStream::readF32() {
    const std::uint32_t bits = readU32();
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

double ByteStream::readF64() {
    const std::uint64_t bits = readUnsigned(8);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

std::string ByteStream::readStr() {
    // The length is consumed first: when the text is cut short, EofError leaves the position just
    // after these two bytes.
    const std::uint16_t n = readU16();
    return readUtfBytes(n);
}

std::string ByteStream::readUtfBytes(std::size_t n) {
    need(n);
    std::string s(n, '\0');
    if (n) readRaw(s.data(), n);
    return s;
}

void ByteStream::readBytes(void* dst, std::size_t n) {
    need(n);
    if (n) readRaw(dst, n);
}

std::vector<std::uint8_t> ByteStream::readBytes(std::size_t n) {
    need(n);
    std::vector<std::uint8_t> v(n);
    // An empty vector's data() may be null, so a read of nothing stays away from the raw layer.
    if (n) readRaw(v.data(), n);
    return v;
}

void ByteStream::skip(std::uint64_t n) {
    need(n);
    // The sum cannot wrap, since need has shown that it is at most length().
    seek(position() + n);
}

void ByteStream::writeU8(std::uint8_t v) {
    writeUnsigned(v, 1);
}
void ByteStream::writeU16(std::uint16_t v) {
    writeUnsigned(v, 2);
}
void ByteStream::writeU32(std::uint32_t v) {
    writeUnsigned(v, 4);
}

void ByteStream::writeF32(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    writeU32(bits);
}

void ByteStream::writeF64(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    writeUnsigned(bits, 8);
}

void ByteStream::writeStr(std::string_view s) {
    // Tested before anything is written, so a refused string leaves the stream as it was. Without
    // the test a size of 65536 would be stored as 0.
    if (s.size() > 0xFFFF)
        throw IoError("String of " + std::to_string(s.size()) +
                      " bytes is too long for a stream string (65535 at most)");
    writeU16(static_cast<std::uint16_t>(s.size()));
    writeBytes(s.data(), s.size());
}

void ByteStream::writeBytes(const void* src, std::size_t n) {
    if (n) writeRaw(src, n);
}

} // namespace platform
