/*
 * Turns typed numbers into little-endian bytes and back at a moving position. The public reads and
 * writes are thin calls into two templates, which work through an unsigned integer of the value's
 * width, so the byte order of the machine does not matter. Reads and writes share one position, so
 * a value just written can be read back only after setPosition.
 */
#include "platform/native/ExtensionBytes.h"

#include <bit>
#include <stdexcept>

namespace platform {

template <class T> T ExtensionBytes::readLittleEndian() {
    if (bytesAvailable() < sizeof(T)) throw std::out_of_range("End of file was encountered.");
    using U = std::conditional_t<
        sizeof(T) == 1, std::uint8_t,
        std::conditional_t<sizeof(T) == 2, std::uint16_t,
                           std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    // The bytes 34 12 (hex) read as a 16-bit value give 0x34 | 0x12 << 8 = 0x1234. Each byte is
    // widened to U before its shift, since an 8-byte value shifts by up to 56 bits.
    U bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits |= static_cast<U>(static_cast<U>(mBytes[mPosition + i]) << (8 * i));
    mPosition += sizeof(T);
    return std::bit_cast<T>(bits);
}

template <class T> void ExtensionBytes::writeLittleEndian(T value) {
    using U = std::conditional_t<
        sizeof(T) == 1, std::uint8_t,
        std::conditional_t<sizeof(T) == 2, std::uint16_t,
                           std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>>>;
    const U bits = std::bit_cast<U>(value);
    // Grows only, and fills any gap with zeros: a 2-byte write at position 6 of a 4-byte array
    // makes it 8 long, with bytes 4 and 5 zero.
    if (mBytes.size() < mPosition + sizeof(T)) mBytes.resize(mPosition + sizeof(T));
    for (std::size_t i = 0; i < sizeof(T); ++i)
        mBytes[mPosition + i] = static_cast<std::uint8_t>(bits >> (8 * i));
    mPosition += sizeof(T);
}

std::uint8_t ExtensionBytes::readUnsignedByte() {
    return readLittleEndian<std::uint8_t>();
}
std::int16_t ExtensionBytes::readShort() {
    return readLittleEndian<std::int16_t>();
}
std::uint16_t ExtensionBytes::readUnsignedShort() {
    return readLittleEndian<std::uint16_t>();
}
std::int32_t ExtensionBytes::readInt() {
    return readLittleEndian<std::int32_t>();
}
std::uint32_t ExtensionBytes::readUnsignedInt() {
    return readLittleEndian<std::uint32_t>();
}
float ExtensionBytes::readFloat() {
    return readLittleEndian<float>();
}
double ExtensionBytes::readDouble() {
    return readLittleEndian<double>();
}

void ExtensionBytes::writeByte(std::uint8_t value) {
    writeLittleEndian(value);
}
void ExtensionBytes::writeShort(std::int16_t value) {
    writeLittleEndian(value);
}
void ExtensionBytes::writeInt(std::int32_t value) {
    writeLittleEndian(value);
}
void ExtensionBytes::writeFloat(float value) {
    writeLittleEndian(value);
}
void ExtensionBytes::writeDouble(double value) {
    writeLittleEndian(value);
}

} // namespace platform
