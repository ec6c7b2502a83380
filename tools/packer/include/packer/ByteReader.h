#pragma once
#include "packer/Bytes.h"

#include <cstdint>
#include <string>

namespace packer {

// Bounded little-endian reads over a byte range. Reading past the end raises FormatError with the
// offset of the field that did not fit. Offsets are counted from `base`, so that a reader over a
// slice of a larger buffer reports positions in that buffer.
class ByteReader {
public:
    explicit ByteReader(ByteSpan data, std::size_t base = 0) : mData(data), mBase(base) {}

    std::uint8_t u8();
    std::uint16_t u16();
    std::int16_t s16();
    std::uint32_t u32();
    std::int32_t s32();
    float f32();
    std::string str();                 // u16 byte count, then the bytes
    ByteSpan bytes(std::size_t count); // a view into the data
    ByteSpan sizedBytes();             // u32 byte count, then the bytes

    std::size_t position() const { return mPos; }       // relative to the data
    std::size_t offset() const { return mBase + mPos; } // relative to `base`
    std::size_t remaining() const { return mData.size() - mPos; }
    bool atEnd() const { return mPos == mData.size(); }

private:
    void need(std::size_t count, const char* what) const;

    ByteSpan mData;
    std::size_t mBase;
    std::size_t mPos = 0;
};

} // namespace packer
