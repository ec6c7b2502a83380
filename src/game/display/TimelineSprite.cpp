/*
 * Turns the first frame of a timeline definition's bytes into a fixed list of children. Taking a
 * block records its bounds; init then clears the old state, and build reads opcodes between those
 * bounds, handing each placement to place. A child's depth is its index in the child list, so
 * records may append or insert but not leave gaps. Scene code run during a placement can restart
 * or dispose this same sprite; init and dispose both raise mRestartSerial, by which the
 * interrupted build notices and stops.
 */
#include "display/TimelineSprite.h"

#include "core/Assets.h"
#include "core/Global.h"
#include "display/TimelineBudget.h"
#include "display/TimelinePlacement.h"
#include "display/TimelineReader.h"
#include "platform/heap/MemoryHeap.h"

#include <string>

namespace pellimor {

ClassPool<TimelineSprite, TimelineSprite::kPoolCapacity> TimelineSprite::sPool;
platform::Matrix TimelineSprite::sHelperMatrix;

std::shared_ptr<TimelineSprite> TimelineSprite::fromPool(const TimelineMemoryBlock& memoryBlock) {
    if (std::shared_ptr<TimelineSprite> sprite = sPool.take()) {
        sprite->reset(memoryBlock);
        return sprite;
    }
    auto sprite = std::make_shared<TimelineSprite>(Passkey{}, memoryBlock);
    // Kept out of the constructor because build locks weak_from_this, which stays empty until a
    // shared_ptr owns the sprite.
    sprite->init();
    return sprite;
}

void TimelineSprite::toPool(const std::shared_ptr<TimelineSprite>& sprite) {
    sPool.give(sprite, [](TimelineSprite& s) { s.dispose(); });
}

void TimelineSprite::resetForTests() {
    sPool.clear();
    sHelperMatrix.identity();
}

TimelineSprite::TimelineSprite(Passkey, const TimelineMemoryBlock& memoryBlock) {
    takeBlock(memoryBlock);
}

TimelineSprite::~TimelineSprite() = default;

void TimelineSprite::takeBlock(const TimelineMemoryBlock& memoryBlock) {
    mBlock = memoryBlock;
    mPointerHead = memoryBlock.head();
    mPointerTail = memoryBlock.tail();
    mPointer = mPointerHead;
}

TimelineSprite& TimelineSprite::reset(const TimelineMemoryBlock& memoryBlock) {
    takeBlock(memoryBlock);
    setInPool(false);
    init();
    return *this;
}

void TimelineSprite::init() {
    // Raised before anything is cleared, so that an outer build of this sprite gives up once
    // control returns to it. The flags and the child list must be reset before build, which may
    // turn touch on again and counts depths from an empty list.
    ++mRestartSerial;
    resetForReuse();
    setEventDispatching(false);
    setTouchable(false);
    releaseChildren();
    build();
}

void TimelineSprite::dispose() {
    ++mRestartSerial;
    releaseChildren();
    TimelineObject::dispose();
}

void TimelineSprite::build() {
    // Holds the sprite for the whole build, since scene code called on the way may drop the last
    // other reference to it.
    auto keep = weak_from_this().lock();
    TimelineReader reader(Assets::heap(), mPointerHead, mPointerTail, TimelineReader::Context::Sprite,
                          name());
    reader.skip(2); // the frame count
    const TimelineBudget::Scope budget;
    while (!reader.atEnd()) {
        const std::uint8_t opcode = reader.u8();
        TimelineBudget::opcode(reader);
        switch (opcode) {
        case cmdPlaceObject:
        case cmdReplaceObject:
        case cmdPlaceNamed:
            // The children now belong to a newer build or have been released, so the rest of this
            // pass must not touch them.
            if (!place(opcode, reader)) return;
            break;
        case cmdRemoveDepth: {
            const int depth = reader.u16();
            // Depths run from 0 to the child count less one: with three children, 2 is accepted
            // and 3 fails.
            if (depth >= numChildren()) reader.failNamed("no child at depth " + std::to_string(depth));
            removeChildAt(depth, true);
            break;
        }
        case cmdLabel:
            reader.skip(1);
            break;
        case cmdTouchable:
            // Affects later placements too, because place passes the current flag to
            // requestObject.
            setTouchable(true);
            break;
        case cmdHide:
            setVisible(false);
            break;
        case cmdShow:
            setVisible(true);
            break;
        case cmdLabelCallback:
        case cmdStop:
        case cmdRelease:
            break;
        // The flags byte decides which optional parts follow. They must be passed over exactly, or
        // the next loop would take an operand for an opcode.
        case cmdMoveDepth: {
            reader.skip(2);
            const std::uint8_t flags = reader.u8();
            TimelinePlacement::skipParts(reader, flags);
            break;
        }
        case cmdStartSound:
            reader.skip(9);
            break;
        // Three operand bytes, or four when the third is not zero.
        case cmdSoundVBR: {
            reader.skip(2);
            if (reader.u8() != 0) reader.skip(1);
            break;
        }
        case cmdSoundLNG: {
            reader.skip(1);
            if (reader.u8() != 0) reader.skip(1);
            break;
        }
        case cmdFPS:
        case cmdSlowFPS:
            reader.skip(1);
            break;
        case cmdFPSRange:
            reader.skip(2);
            break;
        case cmdShowFrame:
        case cmdEnd:
            return;
        default:
            reader.fail("UNKNOWN opcode: " + std::to_string(opcode));
        }
    }
}

bool TimelineSprite::place(std::uint8_t opcode, TimelineReader& reader) {
    TimelinePlacement record;
    record.readPlacement(reader, opcode == cmdPlaceNamed);
    const int depth = record.depth;
    // A replacement needs an existing child, while a placement may also append: with three
    // children, depth 3 is valid for placing but not for replacing.
    const auto checkDepth = [&] {
        if (opcode == cmdReplaceObject) {
            if (depth >= numChildren()) reader.failNamed("no child at depth " + std::to_string(depth));
        } else if (depth > numChildren()) {
            reader.failNamed("depth " + std::to_string(depth) + " above child count " +
                             std::to_string(numChildren()));
        }
    };
    checkDepth();
    // Remembered before any outside code can run and compared after each call that may restart the
    // sprite.
    const std::uint64_t restart = mRestartSerial;
    std::shared_ptr<platform::DisplayObject> object = record.requestObject(touchable(), reader, *this);
    if (restart != mRestartSerial) return false;
    record.applyPlacement(*object, sHelperMatrix);
    // Making the object may have changed the child list without a restart, so the depth is tested
    // again. The unused object is disposed first, because checkDepth then fails on the same
    // condition.
    if (opcode == cmdReplaceObject ? depth >= numChildren() : depth > numChildren()) {
        object->dispose();
        checkDepth();
    }
    if (opcode == cmdReplaceObject) {
        removeChildAt(depth, true);
        addChildAt(object, depth);
        return true;
    }
    addChildAt(object, depth);
    if (opcode == cmdPlaceNamed) {
        // The object is already in the list and named when the callback gets it, so the callback
        // can use both its parent and its name.
        object->setName(poolText(record.nameIndex));
        if (Global::onAddNamedObject) Global::onAddNamedObject(object);
        if (restart != mRestartSerial) return false;
    }
    return true;
}

} // namespace pellimor
