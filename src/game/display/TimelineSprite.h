#pragma once
#include "display/ClassPool.h"
#include "display/TimelineMemoryBlock.h"
#include "display/TimelineObject.h"
#include "platform/display/Matrix.h"

#include <array>
#include <cstdint>
#include <memory>

namespace pellimor {

class TimelineReader;

// The timeline object of a one-frame definition: a still composition of images, shapes and other
// timeline objects, built once from the first frame when it is made and whenever it is rebuilt. It
// has no clock, plays no sounds and reports no labels; named children go to Global as in a movie.
//
// Opcodes that a sprite ignores are passed over with their operands (2, 6, 8, 9, 30, 31, 32, and the
// operand of a label); cmdShowFrame, cmdEnd or the end of the definition's block ends the build. Any
// other byte raises "[sprite] <name> UNKNOWN opcode: <byte>", a kind 3 to 7 "UNKNOWN OBJ".
class TimelineSprite : public TimelineObject {
    struct Passkey {};

public:
    static constexpr int kPoolCapacity = 1024;

    // A pooled sprite reset to the block (the one pooled last), else a new one; built.
    static std::shared_ptr<TimelineSprite> fromPool(const TimelineMemoryBlock& memoryBlock);
    // Removes the sprite from its parent and disposes it, then keeps it when fewer than 1024 are pooled.
    static void toPool(const std::shared_ptr<TimelineSprite>& sprite);
    static int poolSize() { return sPool.size(); }
    // Empties the class pool. Tests only.
    static void resetForTests();

    // Use fromPool.
    TimelineSprite(Passkey, const TimelineMemoryBlock& memoryBlock);
    ~TimelineSprite() override;

    TimelineSprite& reset(const TimelineMemoryBlock& memoryBlock);
    // Builds the first frame anew over an empty child list.
    void init() override;
    // Removes every child (disposing it) and runs the base dispose; the sprite keeps its parent.
    void dispose() override;

    const TimelineMemoryBlock& memoryBlock() const { return mBlock; }
    // Set to the head when the block is taken; the build reads with a position of its own.
    std::uint32_t readPosition() const { return mPointer; }

private:
    void takeBlock(const TimelineMemoryBlock& memoryBlock);
    void build();
    // Answers false when scene code called from the placement restarted or emptied the sprite.
    bool place(std::uint8_t opcode, TimelineReader& reader);

    TimelineMemoryBlock mBlock;
    std::uint32_t mPointerHead = 0;
    std::uint32_t mPointerTail = 0;
    std::uint32_t mPointer = 0;
    std::uint64_t mRestartSerial = 0;

    static ClassPool<TimelineSprite, kPoolCapacity> sPool;
    static platform::Matrix sHelperMatrix;
};

} // namespace pellimor
