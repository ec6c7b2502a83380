#pragma once
#include <cstdint>
#include <string>

namespace platform {

// One block of the memory heap: the range [head, tail) of the heap's byte array and the level tag
// it was taken with. A plain value; the heap knows its blocks by head and length.
class MemoryBlock {
public:
    MemoryBlock() = default;
    MemoryBlock(std::uint32_t head, std::uint32_t length, std::string levelTag)
        : mHead(head), mLength(length), mLevelTag(std::move(levelTag)) {}

    std::uint32_t head() const { return mHead; }
    std::uint32_t tail() const { return mHead + mLength; }
    std::uint32_t length() const { return mLength; }
    const std::string& levelTag() const { return mLevelTag; }

private:
    std::uint32_t mHead = 0;
    std::uint32_t mLength = 0;
    std::string mLevelTag;
};

} // namespace platform
