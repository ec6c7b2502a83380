#pragma once
#include "packer/Bytes.h"

#include <cstdint>
#include <string_view>

namespace packer {

// Appends little-endian fields to a growing byte buffer, as every format of the archive stores them.
class ByteWriter {
public:
    ByteWriter& u8(std::uint8_t v);
    ByteWriter& u16(std::uint16_t v);
    ByteWriter& s16(std::int16_t v);
    ByteWriter& u32(std::uint32_t v);
    ByteWriter& s32(std::int32_t v);
    ByteWriter& f32(float v);
    // A u16 byte count, then the text's bytes; longer texts raise Error.
    ByteWriter& str(std::string_view text);
    ByteWriter& bytes(ByteSpan data);
    // A u32 byte count, then the bytes; more than 4 GiB raises Error.
    ByteWriter& sizedBytes(ByteSpan data);

    const Bytes& data() const { return mData; }
    Bytes take() { return std::move(mData); }
    std::size_t size() const { return mData.size(); }

private:
    Bytes mData;
};

} // namespace packer
