#pragma once
#include <cstdint>

namespace pellimor {

// A read-only view of a range of the memory heap: the head address and the tail address just past
// the range. It owns nothing; the heap block behind it is listed in Assets::mDataBlocks and freed
// when its level is unloaded. Sprite definitions and raw data blocks are such views.
class TimelineMemoryBlock final {
public:
    TimelineMemoryBlock() = default;
    TimelineMemoryBlock(std::uint32_t head, std::uint32_t length) : mHead(head), mTail(head + length) {}

    std::uint32_t head() const { return mHead; }
    std::uint32_t tail() const { return mTail; }
    std::uint32_t length() const { return mTail - mHead; }

    bool operator==(const TimelineMemoryBlock&) const = default;

private:
    std::uint32_t mHead = 0;
    std::uint32_t mTail = 0;
};

} // namespace pellimor
