/*
 * Builds a level pack as one growing run of bytes: the constructor writes the "LVL" mark, the
 * command methods append a code byte and its fields, and bytes() hands out a copy closed with the
 * end code. Commands land in the order of the calls, which chain because the methods return the
 * writer. The format has no field tags, so field order and widths must match what
 * ParsedPack::parse reads; one wrong width shifts everything after it.
 */
#include "packer/PackWriter.h"

#include "packer/Error.h"
#include "packer/PackedAssetsWriter.h"
#include "packer/TimelineSectionWriter.h"

#include <limits>

namespace packer {

namespace {
// Refuses a count that the signed 16-bit field can't hold: 32768 would otherwise be stored as
// -32768.
std::int16_t count16(std::size_t n, const char* what) {
    if (n > static_cast<std::size_t>(std::numeric_limits<std::int16_t>::max()))
        throw Error(std::string("too many ") + what + " for one command (" + std::to_string(n) +
                    ", at most 32767)");
    return static_cast<std::int16_t>(n);
}
} // namespace

PackWriter::PackWriter() {
    mOut.u8('L').u8('V').u8('L');
}

PackWriter& PackWriter::useLevel(std::string_view level) {
    mOut.u8(pack::cmdUseLevel).str(level);
    return *this;
}

PackWriter& PackWriter::textureData(std::string_view name, std::uint8_t format, ByteSpan data) {
    mOut.u8(pack::cmdTextureData).str(name).u8(format).sizedBytes(data);
    return *this;
}

PackWriter& PackWriter::loadClips(std::string_view id, ByteSpan movie) {
    mOut.u8(pack::cmdLoadClips).str(id).sizedBytes(movie);
    return *this;
}

// The section goes in without a length, so a reader finds its end only by parsing it.
// ParsedPack::parse expects a section after both cmdTimelineData and cmdTimelineData2, and `code`
// picks between them.
PackWriter& PackWriter::timelineData(const TimelineSectionWriter& section, std::uint8_t code) {
    mOut.u8(code).bytes(section.bytes());
    return *this;
}

PackWriter& PackWriter::defineSound(std::string_view name, std::int16_t id, ByteSpan mp3) {
    mOut.u8(pack::cmdDefineSound).str(name).s16(id).sizedBytes(mp3);
    return *this;
}

PackWriter& PackWriter::defineSoundLoop(std::string_view name, ByteSpan mp3, std::uint32_t unused) {
    // The number goes before the sized data, although it is the last parameter.
    mOut.u8(pack::cmdDefineSoundLoop).str(name).u32(unused).sizedBytes(mp3);
    return *this;
}

PackWriter& PackWriter::defineSoundRaw(std::string_view name, ByteSpan data) {
    mOut.u8(pack::cmdDefineSoundRAW).str(name).sizedBytes(data);
    return *this;
}

PackWriter& PackWriter::walkData() {
    return raw(pack::cmdWalkData);
}
PackWriter& PackWriter::pathData() {
    return raw(pack::cmdPathData);
}

PackWriter& PackWriter::imageNames(const std::vector<ImageName>& names) {
    mOut.u8(pack::cmdImageNames).s16(count16(names.size(), "image names"));
    for (const ImageName& n : names)
        mOut.str(n.name).s16(n.id);
    return *this;
}

PackWriter& PackWriter::stringPool(const std::vector<PoolString>& strings) {
    mOut.u8(pack::cmdStringPool).s16(count16(strings.size(), "pool strings"));
    // The number comes before the text here, the reverse of imageNames, and the parser reads the
    // two lists accordingly.
    for (const PoolString& s : strings)
        mOut.s16(s.index).str(s.text);
    return *this;
}

PackWriter& PackWriter::shapeBuffers(const std::vector<ShapeBuffer>& buffers) {
    if (buffers.size() > std::numeric_limits<std::uint8_t>::max())
        throw Error("a level holds at most 255 shape buffers, not " + std::to_string(buffers.size()));
    mOut.u8(pack::cmdShapeBuffers).u8(static_cast<std::uint8_t>(buffers.size()));
    // The vertex buffers all go first and the index buffers follow in a second pass. Both passes
    // keep the same order, so a reader pairs them by position.
    for (const ShapeBuffer& b : buffers) {
        if (b.vertices.size() % 6 != 0)
            throw Error("a shape vertex buffer holds six floats a vertex; " +
                        std::to_string(b.vertices.size()) + " floats is no whole number of vertices");
        // Stores vertices, not floats: 18 floats give a count of 3.
        mOut.u32(static_cast<std::uint32_t>(b.vertices.size() / 6));
        for (float v : b.vertices)
            mOut.f32(v);
    }
    for (const ShapeBuffer& b : buffers) {
        mOut.u32(static_cast<std::uint32_t>(b.indexes.size()));
        for (std::uint16_t i : b.indexes)
            mOut.u16(i);
    }
    return *this;
}

PackWriter& PackWriter::packedAssets(std::string_view atlas, const PackedAssetsWriter& block) {
    mOut.u8(pack::cmdPackedAssets).str(atlas).sizedBytes(block.bytes());
    return *this;
}

PackWriter& PackWriter::useTexture(std::string_view name) {
    mOut.u8(pack::cmdUseTexture).str(name);
    return *this;
}

// Appends the bytes with no code or length of its own, so the caller must supply whatever framing
// a reader needs.
PackWriter& PackWriter::raw(ByteSpan data) {
    mOut.bytes(data);
    return *this;
}

PackWriter& PackWriter::raw(std::uint8_t byte) {
    mOut.u8(byte);
    return *this;
}

Bytes PackWriter::bytes() const {
    // The end code goes on a copy, so mOut stays open and more commands can be added after this
    // call.
    Bytes result = mOut.data();
    result.push_back(pack::cmdEnd);
    return result;
}

} // namespace packer
