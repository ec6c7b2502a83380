#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A byte array as it passes across the native extension boundary (a saved-game snapshot, say):
// the bytes, a position where the next read or write happens, and little-endian reads and writes.
// Reading past the end throws std::out_of_range and leaves the position where it was.
class ExtensionBytes {
public:
    ExtensionBytes() = default;
    explicit ExtensionBytes(std::vector<std::uint8_t> bytes) : mBytes(std::move(bytes)) {}

    const std::vector<std::uint8_t>& bytes() const { return mBytes; }
    std::size_t length() const { return mBytes.size(); }
    std::size_t position() const { return mPosition; }
    // A position beyond the end is allowed; nothing can be read there.
    void setPosition(std::size_t position) { mPosition = position; }
    std::size_t bytesAvailable() const { return mPosition < mBytes.size() ? mBytes.size() - mPosition : 0; }

    std::uint8_t readUnsignedByte();
    std::int16_t readShort();
    std::uint16_t readUnsignedShort();
    std::int32_t readInt();
    std::uint32_t readUnsignedInt();
    float readFloat();
    double readDouble();

    // Writes at the position (overwriting, growing the array when needed) and moves past the value.
    void writeByte(std::uint8_t value);
    void writeShort(std::int16_t value);
    void writeInt(std::int32_t value);
    void writeFloat(float value);
    void writeDouble(double value);

    bool operator==(const ExtensionBytes&) const = default;

private:
    template <class T> T readLittleEndian();
    template <class T> void writeLittleEndian(T value);

    std::vector<std::uint8_t> mBytes;
    std::size_t mPosition = 0;
};

} // namespace platform
