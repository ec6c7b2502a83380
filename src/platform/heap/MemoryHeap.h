#pragma once
#include "platform/heap/MemoryBlock.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Raised when the heap has no room for a block.
class HeapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One byte array of fixed capacity shared by the whole program, with blocks taken at its front
// (level data that lives until its level is unloaded) and at its tail (bytes on their way to the GPU
// or a decoder). Blocks never move: movies and sprites keep raw addresses into the array for as long
// as their block lives.
//
// Layout: [0, front mark) holds front blocks and holes, [front mark, tail mark) is the open gap,
// [tail mark, capacity) holds tail blocks and holes. allocFront takes the lowest free span that fits,
// allocTail the highest (and places the block at that span's top). free() turns a block into a hole,
// merged with neighbouring holes; compact() gives the holes next to the gap back to it, so that the
// marks fall back as far as the live blocks allow. A zero-length block still takes one byte so that
// every live block has an address of its own.
//
// Loads by address are little-endian and checked against the capacity; HeapReader reads within one
// block and throws std::out_of_range on an overrun.
class MemoryHeap {
public:
    static constexpr std::size_t kDefaultCapacity = 64u * 1024u * 1024u;

    explicit MemoryHeap(std::size_t capacity = kDefaultCapacity);
    MemoryHeap(const MemoryHeap&) = delete;
    MemoryHeap& operator=(const MemoryHeap&) = delete;

    std::uint32_t capacity() const { return mCapacity; }
    // A new capacity; only while no block is live (throws std::logic_error otherwise).
    void setCapacity(std::size_t capacity);

    // Throw HeapError when no free span can take n bytes.
    MemoryBlock allocFront(std::uint32_t n, std::string_view levelTag);
    MemoryBlock allocTail(std::uint32_t n, std::string_view levelTag);
    // Whether a block of n bytes can be taken now (at either end; both use the same free spans).
    bool fits(std::uint32_t n) const;
    // Throws std::invalid_argument for a block that is not live in this heap (a double free).
    void free(const MemoryBlock& block);
    void compact();
    bool isLive(const MemoryBlock& block) const;

    struct Stats {
        std::uint32_t capacity = 0;
        std::uint32_t frontMark = 0, tailMark = 0;
        std::uint64_t frontBytes = 0, tailBytes = 0; // live bytes taken at either end
        std::size_t frontBlocks = 0, tailBlocks = 0;
        std::uint64_t holeBytes = 0;
        std::size_t holes = 0;
        std::uint64_t gapBytes = 0;
        std::uint64_t largestFree = 0;
    };
    Stats stats() const;
    // The heap's use in one line for the log, with the live bytes of each level tag.
    std::string report() const;

    // --- the array by address ---
    std::uint8_t* data() { return mBytes.get(); }
    const std::uint8_t* data() const { return mBytes.get(); }
    std::span<std::uint8_t> bytes(const MemoryBlock& block);
    std::span<const std::uint8_t> bytes(const MemoryBlock& block) const;
    void write(std::uint32_t address, const void* src, std::size_t n);

    std::uint8_t u8(std::uint32_t address) const { return at(address, 1)[0]; }
    std::uint16_t u16(std::uint32_t address) const {
        const std::uint8_t* p = at(address, 2);
        return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    }
    std::uint32_t u32(std::uint32_t address) const {
        const std::uint8_t* p = at(address, 4);
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::int32_t s32(std::uint32_t address) const { return static_cast<std::int32_t>(u32(address)); }
    float f32(std::uint32_t address) const {
        std::uint32_t bits = u32(address);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // A u16 little-endian length, then that many bytes of UTF-8; the view points into the array.
    std::string_view str(std::uint32_t address) const {
        const std::uint16_t n = u16(address);
        return {reinterpret_cast<const char*>(at(address + 2u, n)), n};
    }

private:
    struct Entry {
        std::uint32_t reserved; // bytes taken in the array (at least 1)
        std::uint32_t length;
        bool tail;
        std::string tag;
    };
    struct Span {
        std::uint32_t head;
        std::uint32_t size;
        std::uint32_t end() const { return head + size; }
    };
    const std::uint8_t* at(std::uint64_t address, std::size_t n) const {
        if (address + n > mCapacity) outOfRange(address, n);
        return mBytes.get() + address;
    }
    [[noreturn]] void outOfRange(std::uint64_t address, std::size_t n) const;
    [[noreturn]] void noRoom(std::uint32_t n, const char* where) const;
    MemoryBlock place(std::uint32_t head, std::uint32_t n, std::uint32_t reserved, bool tail,
                      std::string_view tag);
    void addHole(std::uint32_t head, std::uint32_t size);

    std::unique_ptr<std::uint8_t[]> mBytes;
    std::uint32_t mCapacity = 0;
    std::uint32_t mFront = 0;             // start of the gap
    std::uint32_t mTail = 0;              // end of the gap
    std::map<std::uint32_t, Entry> mLive; // by head
    std::vector<Span> mHoles;             // by head, never adjacent to each other
};

// Reads within [head, tail) of the heap; every read past the tail throws std::out_of_range.
class HeapReader {
public:
    HeapReader(const MemoryHeap& heap, std::uint32_t head, std::uint32_t tail);
    HeapReader(const MemoryHeap& heap, const MemoryBlock& block)
        : HeapReader(heap, block.head(), block.tail()) {}

    std::uint32_t position() const { return mPos; }
    std::uint32_t head() const { return mHead; }
    std::uint32_t tail() const { return mTail; }
    std::uint32_t remaining() const { return mTail - mPos; }
    void seek(std::uint32_t address);
    void skip(std::uint32_t n);

    std::uint8_t readU8();
    std::uint16_t readU16();
    std::int32_t readS32();
    std::uint32_t readU32();
    float readF32();
    std::string_view readStr();

private:
    void need(std::uint32_t n) const;
    const MemoryHeap& mHeap;
    std::uint32_t mHead, mTail, mPos;
};

} // namespace platform
