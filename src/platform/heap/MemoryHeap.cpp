/*
 * Hands out blocks of one byte array from both ends: front blocks grow upward from address 0, tail
 * blocks downward from the capacity, and the gap between the two marks is free. A freed block
 * becomes a hole in a list sorted by address, and both kinds of allocation reuse holes as well as
 * the gap. Freeing leaves the marks where they are; compact gives holes that touch the gap back to
 * it, without moving live blocks. HeapReader walks a range of the array with a cursor and checks
 * each read against the end of that range.
 */
#include "platform/heap/MemoryHeap.h"

#include <algorithm>
#include <iterator>

namespace platform {

namespace {
std::uint32_t checkedCapacity(std::size_t capacity) {
    if (capacity == 0 || capacity > 0xFFFFFFFFu)
        throw std::invalid_argument("MemoryHeap: capacity must be 1 to 4294967295 bytes, not " +
                                    std::to_string(capacity));
    return static_cast<std::uint32_t>(capacity);
}
} // namespace

MemoryHeap::MemoryHeap(std::size_t capacity) {
    setCapacity(capacity);
}

void MemoryHeap::setCapacity(std::size_t capacity) {
    // Live blocks are plain addresses into the array, so replacing it under them would leave them
    // naming unrelated bytes.
    if (!mLive.empty())
        throw std::logic_error("MemoryHeap: the capacity cannot change while blocks are live");
    const std::uint32_t c = checkedCapacity(capacity);
    // Uninitialised: pages are only touched when blocks are written.
    mBytes = std::make_unique_for_overwrite<std::uint8_t[]>(c);
    mCapacity = c;
    mFront = 0;
    mTail = c;
    mHoles.clear();
}

void MemoryHeap::outOfRange(std::uint64_t address, std::size_t n) const {
    throw std::out_of_range("MemoryHeap: read of " + std::to_string(n) + " bytes at " +
                            std::to_string(address) + " lies outside the heap (capacity " +
                            std::to_string(mCapacity) + ")");
}

void MemoryHeap::noRoom(std::uint32_t n, const char* where) const {
    // Reporting the largest free span beside the live total shows whether the heap is full or just
    // fragmented.
    const Stats s = stats();
    throw HeapError("MemoryHeap: out of memory: no room for " + std::to_string(n) + " bytes at the " + where +
                    " (capacity " + std::to_string(s.capacity) + ", live " +
                    std::to_string(s.frontBytes + s.tailBytes) + ", largest free span " +
                    std::to_string(s.largestFree) + ")");
}

MemoryBlock MemoryHeap::place(std::uint32_t head, std::uint32_t n, std::uint32_t reserved, bool tail,
                              std::string_view tag) {
    // The map is keyed by head, which is why no two live blocks may start at the same address. The
    // entry keeps both the reserved size, needed to free the block, and the length the caller
    // asked for.
    mLive.emplace(head, Entry{reserved, n, tail, std::string(tag)});
    return MemoryBlock(head, n, std::string(tag));
}

MemoryBlock MemoryHeap::allocFront(std::uint32_t n, std::string_view levelTag) {
    // An empty block still reserves one byte, so that its head stays unique among the live blocks.
    const std::uint32_t r = std::max<std::uint32_t>(n, 1);
    // Lowest address first: holes below the gap, the gap, holes above it.
    for (size_t i = 0; i < mHoles.size(); ++i) {
        Span& h = mHoles[i];
        if (h.head >= mFront) break;
        if (h.size < r) continue;
        const std::uint32_t head = h.head;
        // The block comes off the bottom of the hole, which keeps the list sorted. Taking 8 bytes
        // from a hole at 20 of size 20 returns head 20 and leaves a hole at 28 of size 12.
        h.head += r;
        h.size -= r;
        if (h.size == 0) mHoles.erase(mHoles.begin() + static_cast<std::ptrdiff_t>(i));
        return place(head, n, r, false, levelTag);
    }
    if (mTail - mFront >= r) {
        const std::uint32_t head = mFront;
        mFront += r;
        return place(head, n, r, false, levelTag);
    }
    for (size_t i = 0; i < mHoles.size(); ++i) {
        Span& h = mHoles[i];
        // Holes below the gap were already tried in the first loop, so this pass looks just at
        // those from the tail mark up.
        if (h.head < mTail || h.size < r) continue;
        const std::uint32_t head = h.head;
        h.head += r;
        h.size -= r;
        if (h.size == 0) mHoles.erase(mHoles.begin() + static_cast<std::ptrdiff_t>(i));
        return place(head, n, r, false, levelTag);
    }
    noRoom(n, "front");
}

MemoryBlock MemoryHeap::allocTail(std::uint32_t n, std::string_view levelTag) {
    const std::uint32_t r = std::max<std::uint32_t>(n, 1);
    // Highest address first: holes above the gap, the gap's top, holes below it.
    auto takeTop = [&](size_t i) {
        Span& h = mHoles[i];
        // The block comes off the top of the hole, so the hole's head stays put: 8 bytes from a
        // hole at 20 of size 20 give head 32 and leave 20 to 32 free. The head is computed before
        // the erase, which invalidates h.
        h.size -= r;
        const std::uint32_t head = h.head + h.size;
        if (h.size == 0) mHoles.erase(mHoles.begin() + static_cast<std::ptrdiff_t>(i));
        return place(head, n, r, true, levelTag);
    };
    for (size_t i = mHoles.size(); i-- > 0;) {
        if (mHoles[i].head < mTail) break;
        if (mHoles[i].size >= r) return takeTop(i);
    }
    if (mTail - mFront >= r) {
        // The mark moves down first because it is the new block's head: with the mark at 100, a
        // request for 8 bytes returns 92.
        mTail -= r;
        return place(mTail, n, r, true, levelTag);
    }
    for (size_t i = mHoles.size(); i-- > 0;) {
        if (mHoles[i].head >= mFront) continue;
        if (mHoles[i].size >= r) return takeTop(i);
    }
    noRoom(n, "tail");
}

// Looks at the same free spans as allocFront and allocTail, so true means that either would
// succeed for n bytes as the heap stands now. Separate spans are not added together, even where a
// hole touches the gap.
bool MemoryHeap::fits(std::uint32_t n) const {
    const std::uint32_t r = std::max<std::uint32_t>(n, 1);
    if (mTail - mFront >= r) return true;
    return std::any_of(mHoles.begin(), mHoles.end(), [r](const Span& h) { return h.size >= r; });
}

bool MemoryHeap::isLive(const MemoryBlock& block) const {
    auto it = mLive.find(block.head());
    return it != mLive.end() && it->second.length == block.length();
}

void MemoryHeap::free(const MemoryBlock& block) {
    auto it = mLive.find(block.head());
    // Head and length must both match, so a stale block is refused if its address now belongs to a
    // block of another length. The tag is not compared.
    if (it == mLive.end() || it->second.length != block.length())
        throw std::invalid_argument("MemoryHeap: free of a block that is not live (head " +
                                    std::to_string(block.head()) + ", length " +
                                    std::to_string(block.length()) + ")");
    // The reserved size goes back rather than the length, otherwise the single byte behind an
    // empty block would be lost.
    const std::uint32_t head = it->first, size = it->second.reserved;
    mLive.erase(it);
    addHole(head, size);
}

void MemoryHeap::addHole(std::uint32_t head, std::uint32_t size) {
    // Finds the first hole at or above the freed address, which is also the place where a new hole
    // keeps the list sorted.
    auto it = std::lower_bound(mHoles.begin(), mHoles.end(), head,
                               [](const Span& s, std::uint32_t h) { return s.head < h; });
    // Merge with the hole before and the hole after when they touch.
    if (it != mHoles.begin() && std::prev(it)->end() == head) {
        auto before = std::prev(it);
        before->size += size;
        // The freed range may close the space between two holes. With holes 0 to 10 and 20 to 30,
        // freeing 10 to 20 first extends the lower one to 20, then joins both into 0 to 30.
        if (it != mHoles.end() && before->end() == it->head) {
            before->size += it->size;
            mHoles.erase(it);
        }
        return;
    }
    if (it != mHoles.end() && head + size == it->head) {
        it->head = head;
        it->size += size;
        return;
    }
    mHoles.insert(it, Span{head, size});
}

void MemoryHeap::compact() {
    // With nothing live the whole array is one gap again, whatever holes were left.
    if (mLive.empty()) {
        mHoles.clear();
        mFront = 0;
        mTail = mCapacity;
        return;
    }
    // Holes never touch each other, so at most one hole ends at the front mark and one starts at
    // the tail mark.
    auto below =
        std::find_if(mHoles.begin(), mHoles.end(), [this](const Span& h) { return h.end() == mFront; });
    if (below != mHoles.end()) {
        mFront = below->head;
        mHoles.erase(below);
    }
    // Searched anew, since the erase above may have invalidated iterators into the list.
    auto above =
        std::find_if(mHoles.begin(), mHoles.end(), [this](const Span& h) { return h.head == mTail; });
    if (above != mHoles.end()) {
        mTail = above->end();
        mHoles.erase(above);
    }
}

MemoryHeap::Stats MemoryHeap::stats() const {
    Stats s;
    s.capacity = mCapacity;
    s.frontMark = mFront;
    s.tailMark = mTail;
    // Lengths are summed as requested, not as reserved, so live, gap and hole bytes together fall
    // one short of the capacity for each empty block.
    for (const auto& kv : mLive) {
        const Entry& e = kv.second;
        if (e.tail) {
            s.tailBytes += e.length;
            ++s.tailBlocks;
        } else {
            s.frontBytes += e.length;
            ++s.frontBlocks;
        }
    }
    s.gapBytes = mTail - mFront;
    s.largestFree = s.gapBytes;
    for (const Span& h : mHoles) {
        s.holeBytes += h.size;
        s.largestFree = std::max<std::uint64_t>(s.largestFree, h.size);
    }
    s.holes = mHoles.size();
    return s;
}

std::string MemoryHeap::report() const {
    const Stats s = stats();
    std::string r = "[HEAP] capacity " + std::to_string(s.capacity) + ", live " +
                    std::to_string(s.frontBytes + s.tailBytes) + " bytes: front " +
                    std::to_string(s.frontBytes) + " in " + std::to_string(s.frontBlocks) + " blocks, tail " +
                    std::to_string(s.tailBytes) + " in " + std::to_string(s.tailBlocks) + " blocks; free " +
                    std::to_string(s.gapBytes + s.holeBytes) + ": gap " + std::to_string(s.gapBytes) +
                    ", holes " + std::to_string(s.holeBytes) + " in " + std::to_string(s.holes);
    // The keys are views of the tags stored in the live entries, which stay unchanged while the
    // report is built. The map orders the levels by name.
    std::map<std::string_view, std::uint64_t> byTag;
    for (const auto& kv : mLive)
        byTag[kv.second.tag] += kv.second.length;
    if (!byTag.empty()) {
        r += "; by level:";
        for (auto& [tag, bytes] : byTag) {
            r += ' ';
            r += tag.empty() ? std::string_view("-") : tag;
            r += '=';
            r += std::to_string(bytes);
        }
    }
    return r;
}

std::span<std::uint8_t> MemoryHeap::bytes(const MemoryBlock& block) {
    // Added in 64 bits because a 32-bit sum could wrap: head 4294967290 with length 10 would come
    // out as 4 and pass the check.
    if (static_cast<std::uint64_t>(block.head()) + block.length() > mCapacity)
        outOfRange(block.head(), block.length());
    return {mBytes.get() + block.head(), block.length()};
}

std::span<const std::uint8_t> MemoryHeap::bytes(const MemoryBlock& block) const {
    return {at(block.head(), block.length()), block.length()};
}

void MemoryHeap::write(std::uint32_t address, const void* src, std::size_t n) {
    if (static_cast<std::uint64_t>(address) + n > mCapacity)
        throw std::out_of_range("MemoryHeap: write of " + std::to_string(n) + " bytes at " +
                                std::to_string(address) + " lies outside the heap (capacity " +
                                std::to_string(mCapacity) + ")");
    // Skipped for zero bytes, since memcpy requires valid pointers even then. An empty write
    // exactly at the capacity is accepted.
    if (n) std::memcpy(mBytes.get() + address, src, n);
}

// --- HeapReader ---

HeapReader::HeapReader(const MemoryHeap& heap, std::uint32_t head, std::uint32_t tail)
    : mHeap(heap), mHead(head), mTail(tail), mPos(head) {
    if (head > tail || tail > heap.capacity())
        throw std::out_of_range("MemoryHeap: reader range [" + std::to_string(head) + ", " +
                                std::to_string(tail) + ") does not lie in the heap (capacity " +
                                std::to_string(heap.capacity()) + ")");
}

void HeapReader::need(std::uint32_t n) const {
    // The cursor stays between head and tail, so this subtraction cannot wrap, whereas adding n to
    // the cursor could.
    if (n > mTail - mPos)
        throw std::out_of_range("MemoryHeap: read of " + std::to_string(n) + " bytes at " +
                                std::to_string(mPos) + " runs past the end of the block [" +
                                std::to_string(mHead) + ", " + std::to_string(mTail) + ")");
}

void HeapReader::seek(std::uint32_t address) {
    // The tail itself is allowed: it is the position after the last byte, where any read of one
    // byte or more then throws.
    if (address < mHead || address > mTail)
        throw std::out_of_range("MemoryHeap: seek to " + std::to_string(address) + " outside the block [" +
                                std::to_string(mHead) + ", " + std::to_string(mTail) + ")");
    mPos = address;
}

void HeapReader::skip(std::uint32_t n) {
    need(n);
    mPos += n;
}

std::uint8_t HeapReader::readU8() {
    need(1);
    return mHeap.u8(mPos++);
}

std::uint16_t HeapReader::readU16() {
    need(2);
    // The cursor moves after the value is fetched, so a read that throws leaves the position
    // unchanged.
    const std::uint16_t v = mHeap.u16(mPos);
    mPos += 2;
    return v;
}

std::uint32_t HeapReader::readU32() {
    need(4);
    const std::uint32_t v = mHeap.u32(mPos);
    mPos += 4;
    return v;
}

std::int32_t HeapReader::readS32() {
    // Keeps the bit pattern, so 0xFFFFFFFF reads as -1.
    return static_cast<std::int32_t>(readU32());
}

float HeapReader::readF32() {
    need(4);
    const float v = mHeap.f32(mPos);
    mPos += 4;
    return v;
}

std::string_view HeapReader::readStr() {
    need(2);
    const std::uint16_t n = mHeap.u16(mPos);
    // The text follows a 16-bit length, and the cursor is still on that length, so prefix and text
    // are checked together. A length of 5 needs 7 bytes and moves the cursor by 7. If the text
    // would run past the tail, the cursor stays on the prefix.
    need(2u + n);
    std::string_view s = mHeap.str(mPos);
    mPos += 2u + n;
    return s;
}

} // namespace platform
