/*
 * Builds the block of image and movie definitions that PackWriter::packedAssets embeds in a pack
 * with its length. Records are a code byte followed by fixed fields in the order parseAssets reads
 * them. The writer keeps no note of an open movie, so the caller must place startMovie, the
 * textures and endMovie in sequence.
 */
#include "packer/PackedAssetsWriter.h"

#include "packer/Error.h"
#include "packer/Format.h"

#include <limits>

namespace packer {

PackedAssetsWriter& PackedAssetsWriter::defineImage(std::uint16_t id, std::uint16_t x, std::uint16_t y,
                                                    std::uint16_t width, std::uint16_t height) {
    mOut.u8(assets::cmdDefineImage).u16(id).u16(x).u16(y).u16(width).u16(height);
    return *this;
}

PackedAssetsWriter& PackedAssetsWriter::startMovie(std::string_view name) {
    mOut.u8(assets::cmdStartMovie).str(name);
    return *this;
}

PackedAssetsWriter& PackedAssetsWriter::addMovieTexture(std::uint16_t x, std::uint16_t y, std::uint16_t width,
                                                        std::uint16_t height) {
    mOut.u8(assets::cmdAddMovieTexture).u16(x).u16(y).u16(width).u16(height);
    return *this;
}

PackedAssetsWriter& PackedAssetsWriter::addMovieTextureWithFrame(std::uint16_t x, std::uint16_t y,
                                                                 std::uint16_t width, std::uint16_t height,
                                                                 std::int32_t frameX, std::int32_t frameY,
                                                                 std::uint16_t frameWidth,
                                                                 std::uint16_t frameHeight) {
    // The first four fields match addMovieTexture; the frame fields follow them. The frame offsets
    // are signed and may be negative, while the sizes are not.
    mOut.u8(assets::cmdAddMovieTextureWithFrame).u16(x).u16(y).u16(width).u16(height);
    mOut.s32(frameX).s32(frameY).u16(frameWidth).u16(frameHeight);
    return *this;
}

PackedAssetsWriter& PackedAssetsWriter::endMovie(const std::vector<Label>& labels) {
    // The count field is unsigned 16-bit, so 65535 labels still fit, more than the signed counts
    // in PackWriter allow.
    if (labels.size() > std::numeric_limits<std::uint16_t>::max()) throw Error("too many flip-book labels");
    mOut.u8(assets::cmdEndMovie).u16(static_cast<std::uint16_t>(labels.size()));
    for (const Label& l : labels)
        mOut.u16(l.frame).str(l.text);
    return *this;
}

PackedAssetsWriter& PackedAssetsWriter::raw(std::uint8_t byte) {
    mOut.u8(byte);
    return *this;
}

Bytes PackedAssetsWriter::bytes() const {
    Bytes result = mOut.data();
    // Ends a copy, so the writer can go on. parseAssets insists that this code is the last byte of
    // the block.
    result.push_back(assets::cmdEnd);
    return result;
}

} // namespace packer
