/*
 * Appends little-endian fields to a growing buffer, as the counterpart of ByteReader. Calls return
 * the writer, so a record reads as one chain. The forms with a length check it before they append,
 * so a refused text or block leaves the buffer unchanged.
 */
#include "packer/ByteWriter.h"

#include "packer/Error.h"

#include <bit>
#include <limits>
#include <string>

namespace packer {

ByteWriter& ByteWriter::u8(std::uint8_t v) {
    mData.push_back(v);
    return *this;
}

ByteWriter& ByteWriter::u16(std::uint16_t v) {
    // Low byte first: 0x1234 becomes 34 12.
    mData.push_back(static_cast<std::uint8_t>(v));
    mData.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
}

ByteWriter& ByteWriter::s16(std::int16_t v) {
    return u16(static_cast<std::uint16_t>(v));
}

ByteWriter& ByteWriter::u32(std::uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8)
        mData.push_back(static_cast<std::uint8_t>(v >> shift));
    return *this;
}

ByteWriter& ByteWriter::s32(std::int32_t v) {
    return u32(static_cast<std::uint32_t>(v));
}

ByteWriter& ByteWriter::f32(float v) {
    // Writes the bit pattern, which ByteReader::f32 turns back without rounding.
    return u32(std::bit_cast<std::uint32_t>(v));
}

ByteWriter& ByteWriter::str(std::string_view text) {
    if (text.size() > std::numeric_limits<std::uint16_t>::max())
        throw Error("text of " + std::to_string(text.size()) +
                    " bytes does not fit a str field (65535 at most)");
    u16(static_cast<std::uint16_t>(text.size()));
    // No terminator follows: "ab" is stored as 02 00 61 62.
    mData.insert(mData.end(), text.begin(), text.end());
    return *this;
}

// Writes no length, so whoever reads the block must know its size.
ByteWriter& ByteWriter::bytes(ByteSpan data) {
    mData.insert(mData.end(), data.begin(), data.end());
    return *this;
}

ByteWriter& ByteWriter::sizedBytes(ByteSpan data) {
    if (data.size() > std::numeric_limits<std::uint32_t>::max())
        throw Error("a block of " + std::to_string(data.size()) + " bytes does not fit a u32 length");
    u32(static_cast<std::uint32_t>(data.size()));
    return bytes(data);
}

} // namespace packer
