/*
 * Builds the byte stream of a sprite definition by appending opcodes and their operands to
 * mStream, so call order is stream order. The methods return the writer for chaining. Those that
 * place or replace an object share placementRecord, which leaves the optional parts to
 * Placement::writeParts. showFrame also keeps a count, which bytes() puts in front of the stream.
 * bytes() adds no end opcode, so the caller has to call end() itself.
 */
#include "packer/SpriteDefinitionWriter.h"

#include "packer/Format.h"

namespace packer {

SpriteDefinitionWriter& SpriteDefinitionWriter::placement(std::uint8_t opcode, std::uint8_t kind,
                                                          std::uint16_t id, std::uint16_t depth,
                                                          const Placement& parts) {
    // Only the bits within kindMask are taken from kind; partFlags() adds a bit for each part that
    // is present.
    std::uint8_t flags = static_cast<std::uint8_t>((kind & placement::kindMask) | parts.partFlags());
    mStream.u8(opcode);
    return placementRecord(id, depth, flags, parts);
}

// Writes what follows the opcode, which must already be in the stream. The flags go out before the
// parts because they decide which parts follow, and writeParts gets the same byte so that the two
// agree.
SpriteDefinitionWriter& SpriteDefinitionWriter::placementRecord(std::uint16_t id, std::uint16_t depth,
                                                                std::uint8_t flags, const Placement& parts) {
    mStream.u16(id).u16(depth).u8(flags);
    parts.writeParts(mStream, flags);
    return *this;
}

SpriteDefinitionWriter& SpriteDefinitionWriter::placeObject(std::uint8_t kind, std::uint16_t id,
                                                            std::uint16_t depth, const Placement& parts) {
    return placement(op::cmdPlaceObject, kind, id, depth, parts);
}

// The name byte sits between the opcode and the record, so this cannot go through placement() and
// computes the flags itself.
SpriteDefinitionWriter& SpriteDefinitionWriter::placeNamed(std::uint8_t name, std::uint8_t kind,
                                                           std::uint16_t id, std::uint16_t depth,
                                                           const Placement& parts) {
    std::uint8_t flags = static_cast<std::uint8_t>((kind & placement::kindMask) | parts.partFlags());
    mStream.u8(op::cmdPlaceNamed).u8(name);
    return placementRecord(id, depth, flags, parts);
}

SpriteDefinitionWriter& SpriteDefinitionWriter::replaceObject(std::uint8_t kind, std::uint16_t id,
                                                              std::uint16_t depth, const Placement& parts) {
    return placement(op::cmdReplaceObject, kind, id, depth, parts);
}

// Addresses an object by depth alone: no id is written, and the flag byte holds part bits without
// any kind bits.
SpriteDefinitionWriter& SpriteDefinitionWriter::moveDepth(std::uint16_t depth, const Placement& parts) {
    std::uint8_t flags = parts.partFlags();
    mStream.u8(op::cmdMoveDepth).u16(depth).u8(flags);
    parts.writeParts(mStream, flags);
    return *this;
}

SpriteDefinitionWriter& SpriteDefinitionWriter::removeDepth(std::uint16_t depth) {
    mStream.u8(op::cmdRemoveDepth).u16(depth);
    return *this;
}

SpriteDefinitionWriter& SpriteDefinitionWriter::label(std::uint8_t text) {
    mStream.u8(op::cmdLabel).u8(text);
    return *this;
}

SpriteDefinitionWriter& SpriteDefinitionWriter::labelCallback() {
    return raw(op::cmdLabelCallback);
}

// The group byte is written unconditionally here, so the operands have a fixed length, unlike
// those of soundVBR and soundLNG.
SpriteDefinitionWriter& SpriteDefinitionWriter::startSound(std::uint16_t sound, std::uint16_t loops,
                                                           std::uint8_t group, std::uint16_t leftGain,
                                                           std::uint16_t rightGain) {
    mStream.u8(op::cmdStartSound).u16(sound).u16(loops).u8(group).u16(leftGain).u16(rightGain);
    return *this;
}

SpriteDefinitionWriter& SpriteDefinitionWriter::soundVBR(std::uint8_t name, std::uint8_t variants,
                                                         std::optional<std::uint8_t> group) {
    // A byte of 1 or 0 tells whether a group byte follows. With name 7 and 2 variants, no group
    // gives 7, 2, 0 after the opcode, and group 3 gives 7, 2, 1, 3.
    mStream.u8(op::cmdSoundVBR).u8(name).u8(variants).u8(group ? 1 : 0);
    if (group) mStream.u8(*group);
    return *this;
}

SpriteDefinitionWriter& SpriteDefinitionWriter::soundLNG(std::uint8_t name,
                                                         std::optional<std::uint8_t> group) {
    mStream.u8(op::cmdSoundLNG).u8(name).u8(group ? 1 : 0);
    if (group) mStream.u8(*group);
    return *this;
}

SpriteDefinitionWriter& SpriteDefinitionWriter::fps(std::uint8_t rate) {
    mStream.u8(op::cmdFPS).u8(rate);
    return *this;
}

SpriteDefinitionWriter& SpriteDefinitionWriter::fpsRange(std::uint8_t base, std::uint8_t spread) {
    mStream.u8(op::cmdFPSRange).u8(base).u8(spread);
    return *this;
}

SpriteDefinitionWriter& SpriteDefinitionWriter::slowFps(std::uint8_t limit) {
    mStream.u8(op::cmdSlowFPS).u8(limit);
    return *this;
}

SpriteDefinitionWriter& SpriteDefinitionWriter::stop() {
    return raw(op::cmdStop);
}
SpriteDefinitionWriter& SpriteDefinitionWriter::release() {
    return raw(op::cmdRelease);
}
SpriteDefinitionWriter& SpriteDefinitionWriter::touchable() {
    return raw(op::cmdTouchable);
}
SpriteDefinitionWriter& SpriteDefinitionWriter::hide() {
    return raw(op::cmdHide);
}
SpriteDefinitionWriter& SpriteDefinitionWriter::show() {
    return raw(op::cmdShow);
}

// Must be used for each frame that is to be counted: the same opcode sent through raw() reaches
// the stream but leaves mShownFrames alone.
SpriteDefinitionWriter& SpriteDefinitionWriter::showFrame() {
    ++mShownFrames;
    return raw(op::cmdShowFrame);
}

SpriteDefinitionWriter& SpriteDefinitionWriter::end() {
    return raw(op::cmdEnd);
}

// Appends the byte without interpreting it, so the caller answers for any operands that must
// follow.
SpriteDefinitionWriter& SpriteDefinitionWriter::raw(std::uint8_t byte) {
    mStream.u8(byte);
    return *this;
}

// An explicit mFrameCount wins over the counted frames, even when it is 0, since the test is for
// presence and not for value.
std::uint16_t SpriteDefinitionWriter::frameCount() const {
    return mFrameCount ? *mFrameCount : static_cast<std::uint16_t>(mShownFrames);
}

Bytes SpriteDefinitionWriter::bytes() const {
    // The count is known only once the frames are in, so the header is written to a fresh buffer
    // and the stream is appended. mStream stays as it is, and more calls may follow.
    ByteWriter out;
    out.u16(frameCount()).bytes(mStream.data());
    return out.take();
}

} // namespace packer
