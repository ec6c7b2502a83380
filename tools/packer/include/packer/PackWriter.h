#pragma once
#include "packer/ByteWriter.h"
#include "packer/Bytes.h"
#include "packer/Format.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace packer {

class PackedAssetsWriter;
class TimelineSectionWriter;

// One level pack: the mark "LVL", pack commands in the order they are called, and the end code 0
// that bytes() appends. Operands are written as given; the Level builder decides what a level's
// four packs hold.
class PackWriter {
public:
    struct ImageName {
        std::string name; // the level name, a slash and the path
        std::int16_t id;
    };
    struct PoolString {
        std::int16_t index;
        std::string text;
    };
    struct ShapeBuffer {
        std::vector<float> vertices;        // six floats a vertex: x, y, r, g, b, a
        std::vector<std::uint16_t> indexes; // three a triangle
    };

    PackWriter();

    PackWriter& useLevel(std::string_view level);
    PackWriter& textureData(std::string_view name, std::uint8_t format, ByteSpan data);
    PackWriter& compressedTexture(std::string_view name, ByteSpan ktx) {
        return textureData(name, pack::formatCompressed, ktx);
    }
    PackWriter& imageFile(std::string_view name, ByteSpan file) {
        return textureData(name, pack::formatImageFile, file);
    }
    PackWriter& loadClips(std::string_view id, ByteSpan movie);
    PackWriter& timelineData(const TimelineSectionWriter& section, std::uint8_t code = pack::cmdTimelineData);
    PackWriter& defineSound(std::string_view name, std::int16_t id, ByteSpan mp3);
    // The u32 after the name is not read by the game; the writer puts 0 there unless told.
    PackWriter& defineSoundLoop(std::string_view name, ByteSpan mp3, std::uint32_t unused = 0);
    PackWriter& defineSoundRaw(std::string_view name, ByteSpan data);
    PackWriter& walkData();
    PackWriter& pathData();
    PackWriter& imageNames(const std::vector<ImageName>& names);
    PackWriter& stringPool(const std::vector<PoolString>& strings);
    // Raises Error when a vertex list is not a whole number of vertices or there are over 255 buffers.
    PackWriter& shapeBuffers(const std::vector<ShapeBuffer>& buffers);
    PackWriter& packedAssets(std::string_view atlas, const PackedAssetsWriter& block);
    PackWriter& useTexture(std::string_view name);
    // Any bytes, for packs with a code that has no reader or that end inside a command.
    PackWriter& raw(ByteSpan data);
    PackWriter& raw(std::uint8_t byte);

    // The pack so far followed by the end code.
    Bytes bytes() const;
    // The pack so far without the end code.
    const Bytes& unterminated() const { return mOut.data(); }

private:
    ByteWriter mOut;
};

} // namespace packer
