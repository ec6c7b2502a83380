/*
 * Records the operations of one timeline frame as a list of TimelineOp entries, in call order,
 * without writing bytes. Each operation stores its opcode and fills only the fields it uses.
 * Operands stay as references and strings where SpriteDefinitionWriter takes numeric ids for the
 * same opcodes. The methods return the frame for chaining, and origin() refers to the operation
 * added just before it.
 */
#include "packer/TimelineFrame.h"

#include "packer/Format.h"

namespace packer {

// Appends an otherwise default operation and returns a reference to it, which callers fill before
// they add another.
TimelineOp& TimelineFrame::add(std::uint8_t opcode) {
    TimelineOp& op = mOps.emplace_back();
    op.opcode = opcode;
    return op;
}

TimelineFrame& TimelineFrame::place(const ObjectRef& object, std::uint16_t depth, const Placement& parts) {
    // The local variable op does not hide the scope op here, because name lookup before :: ignores
    // variables.
    TimelineOp& op = add(op::cmdPlaceObject);
    op.object = object;
    op.depth = depth;
    op.parts = parts;
    return *this;
}

TimelineFrame& TimelineFrame::placeNamed(std::string childName, const ObjectRef& object, std::uint16_t depth,
                                         const Placement& parts) {
    TimelineOp& op = add(op::cmdPlaceNamed);
    // The text field is shared: it holds a child name here, the label text in label() and the
    // sound name in soundVariation() and sound().
    op.text = std::move(childName);
    op.object = object;
    op.depth = depth;
    op.parts = parts;
    return *this;
}

TimelineFrame& TimelineFrame::replace(const ObjectRef& object, std::uint16_t depth, const Placement& parts) {
    TimelineOp& op = add(op::cmdReplaceObject);
    op.object = object;
    op.depth = depth;
    op.parts = parts;
    return *this;
}

// Sets no object, since the depth alone names what is moved.
TimelineFrame& TimelineFrame::move(std::uint16_t depth, const Placement& parts) {
    TimelineOp& op = add(op::cmdMoveDepth);
    op.depth = depth;
    op.parts = parts;
    return *this;
}

TimelineFrame& TimelineFrame::remove(std::uint16_t depth) {
    add(op::cmdRemoveDepth).depth = depth;
    return *this;
}

TimelineFrame& TimelineFrame::label(std::string text) {
    add(op::cmdLabel).text = std::move(text);
    return *this;
}

TimelineFrame& TimelineFrame::labelCallback() {
    add(op::cmdLabelCallback);
    return *this;
}

TimelineFrame& TimelineFrame::startSound(const SoundRef& sound, std::uint16_t loops, std::string group,
                                         std::uint16_t leftGain, std::uint16_t rightGain) {
    TimelineOp& op = add(op::cmdStartSound);
    op.sound = sound;
    op.loops = loops;
    op.group = std::move(group);
    op.leftGain = leftGain;
    op.rightGain = rightGain;
    return *this;
}

// Like startSound, but the group is given as a number: the group string stays empty and groupId is
// set instead.
TimelineFrame& TimelineFrame::startSoundInGroup(const SoundRef& sound, std::uint8_t groupId,
                                                std::uint16_t loops, std::uint16_t leftGain,
                                                std::uint16_t rightGain) {
    startSound(sound, loops, {}, leftGain, rightGain);
    // Relies on startSound having appended exactly one operation, so that back() is the sound just
    // started.
    mOps.back().groupId = groupId;
    return *this;
}

TimelineFrame& TimelineFrame::soundVariation(std::string soundName, std::uint8_t variants,
                                             std::string group) {
    TimelineOp& op = add(op::cmdSoundVBR);
    op.text = std::move(soundName);
    // The value field also has several uses: the variant count here, and the rate, base or limit
    // in the fps methods.
    op.value = variants;
    op.group = std::move(group);
    return *this;
}

TimelineFrame& TimelineFrame::sound(std::string soundName, std::string group) {
    TimelineOp& op = add(op::cmdSoundLNG);
    op.text = std::move(soundName);
    op.group = std::move(group);
    return *this;
}

TimelineFrame& TimelineFrame::fps(std::uint8_t rate) {
    add(op::cmdFPS).value = rate;
    return *this;
}

TimelineFrame& TimelineFrame::fpsRange(std::uint8_t base, std::uint8_t spread) {
    TimelineOp& op = add(op::cmdFPSRange);
    // The only operation that needs a second number, so base goes into value and spread has a
    // field of its own.
    op.value = base;
    op.spread = spread;
    return *this;
}

TimelineFrame& TimelineFrame::slowFps(std::uint8_t limit) {
    add(op::cmdSlowFPS).value = limit;
    return *this;
}

TimelineFrame& TimelineFrame::stop() {
    add(op::cmdStop);
    return *this;
}

TimelineFrame& TimelineFrame::release() {
    add(op::cmdRelease);
    return *this;
}

TimelineFrame& TimelineFrame::touchable() {
    add(op::cmdTouchable);
    return *this;
}

TimelineFrame& TimelineFrame::hide() {
    add(op::cmdHide);
    return *this;
}

TimelineFrame& TimelineFrame::show() {
    add(op::cmdShow);
    return *this;
}

// Sets bare, which no other method does, so the entry can be told from one with the same opcode
// added by its own method. No operands are stored.
TimelineFrame& TimelineFrame::rawOpcode(std::uint8_t opcode) {
    add(opcode).bare = true;
    return *this;
}

// Call it right after the operation it describes. A second call replaces the first text, and on a
// frame without operations the text is dropped.
TimelineFrame& TimelineFrame::origin(std::string where) {
    if (!mOps.empty()) mOps.back().origin = std::move(where);
    return *this;
}

} // namespace packer
