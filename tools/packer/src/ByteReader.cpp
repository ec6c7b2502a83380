/*
 * Reads little-endian values from a span of bytes while moving a position forward. Each read
 * checks first that enough bytes are left, so data that ends early raises FormatError with an
 * offset. A failed fixed-size read leaves the position where it was; a failed str or sized block
 * leaves it just behind the length.
 */
#include "packer/ByteReader.h"

#include "packer/FormatError.h"

#include <bit>

namespace packer {

void ByteReader::need(std::size_t count, const char* what) const {
    if (count > remaining())
        throw FormatError(offset(), std::string("data ends inside ") + what + " (" + std::to_string(count) +
                                        " bytes needed, " + std::to_string(remaining()) + " left)");
}

std::uint8_t ByteReader::u8() {
    need(1, "a u8");
    return mData[mPos++];
}

std::uint16_t ByteReader::u16() {
    need(2, "a u16");
    std::uint16_t v = static_cast<std::uint16_t>(mData[mPos] | (mData[mPos + 1] << 8));
    mPos += 2;
    return v;
}

std::int16_t ByteReader::s16() {
    return static_cast<std::int16_t>(u16());
}

std::uint32_t ByteReader::u32() {
    need(4, "a u32");
    std::uint32_t v = 0;
    // Takes the highest byte first: 78 56 34 12 gives 0x12345678.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | mData[mPos + static_cast<std::size_t>(i)];
    mPos += 4;
    return v;
}

std::int32_t ByteReader::s32() {
    return static_cast<std::int32_t>(u32());
}

float ByteReader::f32() {
    // Checked ahead of u32() so that the message names an f32.
    need(4, "an f32");
    return std::bit_cast<float>(u32());
}

std::string ByteReader::str() {
    need(2, "a str length");
    // Taken before the length is read, so the error points at the length field.
    std::size_t start = offset();
    std::uint16_t length = u16();
    if (length > remaining())
        throw FormatError(start, "str of " + std::to_string(length) + " bytes runs past the end (" +
                                     std::to_string(remaining()) + " left)");
    ByteSpan text = bytes(length);
    return std::string(text.begin(), text.end());
}

ByteSpan ByteReader::bytes(std::size_t count) {
    need(count, "a byte block");
    // A view, not a copy: it is valid only as long as the bytes under the reader.
    ByteSpan view = mData.subspan(mPos, count);
    mPos += count;
    return view;
}

ByteSpan ByteReader::sizedBytes() {
    std::size_t start = offset();
    std::uint32_t length = u32();
    if (length > remaining())
        throw FormatError(start, "block of " + std::to_string(length) + " bytes runs past the end (" +
                                     std::to_string(remaining()) + " left)");
    return bytes(length);
}

} // namespace packer
