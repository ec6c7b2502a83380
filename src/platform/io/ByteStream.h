#pragma once
#include "platform/io/ByteOrder.h"
#include "platform/io/IoError.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Typed reads and writes over a sequence of bytes (a file, a memory buffer) in a chosen byte order.
// Every read first checks that the stream holds the bytes it needs and throws EofError otherwise,
// so a length read from the stream is checked against what remains before anything is allocated.
// Strings ("str") are a u16 length in the stream's byte order followed by that many bytes of UTF-8.
class ByteStream {
public:
    explicit ByteStream(ByteOrder order) : mOrder(order) {}
    virtual ~ByteStream() = default;
    ByteStream(const ByteStream&) = delete;
    ByteStream& operator=(const ByteStream&) = delete;

    ByteOrder byteOrder() const { return mOrder; }
    void setByteOrder(ByteOrder order) { mOrder = order; }

    virtual std::uint64_t position() const = 0;
    // Moves to `position`, 0 to length(); throws IoError beyond the end.
    virtual void seek(std::uint64_t position) = 0;
    virtual std::uint64_t length() const = 0;
    std::uint64_t bytesAvailable() const {
        const std::uint64_t p = position(), n = length();
        return n > p ? n - p : 0;
    }
    // What the stream reads from, for messages ("memory" or a file's path).
    virtual std::string name() const = 0;

    std::uint8_t readU8();
    std::uint16_t readU16();
    std::uint32_t readU32();
    std::int16_t readS16();
    std::int32_t readS32();
    float readF32();
    double readF64();
    std::string readStr();
    std::string readUtfBytes(std::size_t n);
    void readBytes(void* dst, std::size_t n);
    std::vector<std::uint8_t> readBytes(std::size_t n);
    void skip(std::uint64_t n);

    void writeU8(std::uint8_t v);
    void writeU16(std::uint16_t v);
    void writeU32(std::uint32_t v);
    void writeS16(std::int16_t v) { writeU16(static_cast<std::uint16_t>(v)); }
    void writeS32(std::int32_t v) { writeU32(static_cast<std::uint32_t>(v)); }
    void writeF32(float v);
    void writeF64(double v);
    // Throws IoError for a string longer than 65535 bytes.
    void writeStr(std::string_view s);
    void writeBytes(const void* src, std::size_t n);

protected:
    // Exactly n bytes at the position, which moves on; the caller has checked that they exist.
    virtual void readRaw(void* dst, std::size_t n) = 0;
    virtual void writeRaw(const void* src, std::size_t n) = 0;
    // Throws EofError unless n bytes are left.
    void need(std::uint64_t n) const;

private:
    std::uint64_t readUnsigned(int size);
    void writeUnsigned(std::uint64_t v, int size);
    ByteOrder mOrder;
};

} // namespace platform
