/*
 * Exercises a fixed-capacity heap that hands out blocks from the low end (front) and the high end
 * (tail), both addressed by byte offset. Each test builds its own small heap, so every expected
 * offset can be worked out from the sizes requested. Freeing a block opens a hole that later
 * allocations may take; the front and tail marks are checked for falling back after compact, while
 * live blocks keep their offsets and contents. The later tests cover refused requests, a reader
 * limited to a range, and the usage report.
 */
#include "platform/heap/MemoryHeap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace platform;

namespace {
void fill(MemoryHeap& heap, const MemoryBlock& b, std::uint8_t value) {
    // The view must refer to the heap's own storage, since holds later looks for these bytes
    // through a separate call.
    auto bytes = heap.bytes(b);
    std::memset(bytes.data(), value, bytes.size());
}
bool holds(const MemoryHeap& heap, const MemoryBlock& b, std::uint8_t value) {
    // A block of length zero passes for any value, because there is no byte to differ.
    for (std::uint8_t v : heap.bytes(b))
        if (v != value) return false;
    return true;
}
} // namespace

TEST(MemoryHeap, FrontAndTailBlocksAndLittleEndianLoads) {
    MemoryHeap heap(1024);
    // Even a capacity of 1 is kept exactly, with no rounding up.
    EXPECT_EQ(MemoryHeap(1).capacity(), 1u);
    EXPECT_EQ(MemoryHeap::kDefaultCapacity, 64u * 1024 * 1024);
    MemoryBlock f = heap.allocFront(16, "Logo");
    // Tail blocks are cut from the top: 1024 - 24 = 1000, and tail() is one past the last byte.
    MemoryBlock t = heap.allocTail(24, "Univerzal");
    EXPECT_EQ(f.head(), 0u);
    EXPECT_EQ(f.tail(), 16u);
    EXPECT_EQ(f.levelTag(), "Logo");
    EXPECT_EQ(t.head(), 1000u);
    EXPECT_EQ(t.tail(), 1024u);
    EXPECT_EQ(t.levelTag(), "Univerzal");

    // By offset: u8 at 0, u16 at 1 (34 12 gives 0x1234), s32 at 3, f32 at 7 (0x3FC00000 is 1.5),
    // string length at 11 and its three bytes at 13 to 15. The multi-byte values at 1, 3, 7 and 11
    // are unaligned on purpose of the layout, so loads must not depend on alignment.
    const std::uint8_t bytes[] = {0x01, 0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 0x00,
                                  0x00, 0xC0, 0x3F, 0x03, 0x00, 'a',  0xC3, 0xA9};
    heap.write(f.head(), bytes, sizeof bytes);
    EXPECT_EQ(heap.u8(0), 0x01);
    EXPECT_EQ(heap.u16(1), 0x1234);
    EXPECT_EQ(heap.s32(3), -2);
    EXPECT_FLOAT_EQ(heap.f32(7), 1.5f);
    EXPECT_EQ(heap.str(11), "a\xC3\xA9"); // u16 length 3, UTF-8 "aé"
    // Offset 1023 is itself valid, but the second byte would be at 1024, one past the end.
    EXPECT_THROW(heap.u16(1023), std::out_of_range);
    // In 32 bits this offset plus 4 wraps round to 3, so the bounds check must not be fooled by a
    // small sum.
    EXPECT_THROW(heap.s32(0xFFFFFFFFu), std::out_of_range);
}

TEST(MemoryHeap, BlocksNeverMoveAcrossCompactAndFreedSpaceIsTakenAgain) {
    MemoryHeap heap(1000);
    // Layout after the five calls: a 0-100, b 100-200, c 200-300, t2 900-950, t1 950-1000.
    MemoryBlock a = heap.allocFront(100, "A");
    MemoryBlock b = heap.allocFront(100, "B");
    MemoryBlock c = heap.allocFront(100, "B");
    MemoryBlock t1 = heap.allocTail(50, "A");
    MemoryBlock t2 = heap.allocTail(50, "B");
    fill(heap, a, 0xAA);
    fill(heap, c, 0xCC);
    fill(heap, t1, 0x11);

    heap.free(b); // a hole between live blocks
    // t2 is the lowest tail block, so once it is gone the tail mark can rise from 900 to 950,
    // where t1 begins.
    heap.free(t2);
    heap.compact();
    EXPECT_TRUE(heap.isLive(a));
    EXPECT_TRUE(heap.isLive(c));
    EXPECT_EQ(c.head(), 200u); // nothing moved
    EXPECT_TRUE(holds(heap, a, 0xAA));
    EXPECT_TRUE(holds(heap, c, 0xCC));
    EXPECT_TRUE(holds(heap, t1, 0x11));
    EXPECT_EQ(heap.stats().tailMark, t1.head()); // the tail mark fell back past t2
    EXPECT_EQ(heap.stats().frontMark, 300u);     // c still holds the front

    MemoryBlock again = heap.allocFront(60, "C"); // the lowest free span that fits: b's hole
    EXPECT_EQ(again.head(), 100u);
    // With both c and the block in b's hole freed, nothing is live between 100 and 950, so compact
    // can pull the front mark down to 100 and no hole remains.
    heap.free(c);
    heap.free(again);
    heap.compact();
    EXPECT_EQ(heap.stats().frontMark, 100u); // falls back to a's end, not further
    EXPECT_EQ(heap.stats().holes, 0u);
    MemoryBlock tailAgain = heap.allocTail(50, "C");
    EXPECT_EQ(tailAgain.head(), 900u);
    EXPECT_TRUE(holds(heap, a, 0xAA));
    EXPECT_TRUE(holds(heap, t1, 0x11));
}

TEST(MemoryHeap, TailBlocksReuseTheirFreedSpaceWithoutCompact) {
    MemoryHeap heap(1000);
    auto passOnce = [&](int i) {
        // Sizes cycle through 200, 250 and 300 bytes.
        MemoryBlock t = heap.allocTail(200 + (i % 3) * 50, "L"); // bytes on their way to a decoder
        heap.free(t);
    };
    for (int i = 0; i < 3; ++i)
        passOnce(i);
    // Taken once each of the three sizes has been seen, so the 297 passes that follow ask for
    // nothing larger than before.
    const std::uint32_t mark = heap.stats().tailMark;
    for (int i = 3; i < 300; ++i)
        passOnce(i);
    EXPECT_EQ(heap.stats().tailMark, mark); // the freed space is taken again, the tail does not grow
    // Freed spans have to merge: separate leftovers of the different sizes would count as several
    // holes.
    EXPECT_EQ(heap.stats().holes, 1u);
    heap.compact();
    EXPECT_EQ(heap.stats().tailMark, 1000u);
    EXPECT_TRUE(heap.fits(1000));
}

TEST(MemoryHeap, RunningOutOfSpaceRaisesAClearError) {
    MemoryHeap heap(256);
    MemoryBlock a = heap.allocFront(200, "A");
    // 256 - 200 leaves 56 bytes, so 56 is the largest request that fits and 57 the smallest that
    // fails.
    EXPECT_TRUE(heap.fits(56));
    EXPECT_FALSE(heap.fits(57));
    try {
        heap.allocTail(100, "A");
        // Reached only if nothing was thrown; FAIL also leaves the test, so the steps below run
        // only after a HeapError.
        FAIL() << "no error";
    } catch (const HeapError& e) {
        EXPECT_NE(std::string(e.what()).find("out of memory: no room for 100 bytes"), std::string::npos)
            << e.what();
    }
    EXPECT_THROW(heap.allocFront(57, "A"), HeapError);
    heap.free(a);
    heap.compact();
    EXPECT_TRUE(heap.fits(256));
    EXPECT_EQ(heap.allocFront(256, "B").head(), 0u);
}

TEST(MemoryHeap, FreeingABlockThatIsNotLiveThrows) {
    MemoryHeap heap(256);
    MemoryBlock a = heap.allocFront(10, "A");
    heap.free(a);
    EXPECT_THROW(heap.free(a), std::invalid_argument);
    // A block built by hand has a plausible range inside the heap but was never allocated, so free
    // has to check against its live blocks and not just the bounds.
    EXPECT_THROW(heap.free(MemoryBlock(40, 4, "A")), std::invalid_argument);
    MemoryBlock z1 = heap.allocFront(0, "A"), z2 = heap.allocFront(0, "A");
    EXPECT_NE(z1.head(), z2.head()); // empty blocks keep addresses of their own
    EXPECT_EQ(z1.length(), 0u);
    heap.free(z1);
    // Freeing one empty block must not take the other with it, which is why their heads have to
    // differ.
    EXPECT_TRUE(heap.isLive(z2));
    // z2 is still live here, so the capacity cannot be changed.
    EXPECT_THROW(heap.setCapacity(512), std::logic_error);
    EXPECT_THROW(MemoryHeap(0), std::invalid_argument);
}

TEST(MemoryHeap, BoundedReaderThrowsOnOverrun) {
    MemoryHeap heap(64);
    MemoryBlock b = heap.allocFront(8, "A");
    const std::uint8_t bytes[] = {0x78, 0x56, 0x34, 0x12, 0x02, 0x00, 'o', 'k'};
    heap.write(b.head(), bytes, sizeof bytes);
    HeapReader r(heap, b);
    EXPECT_EQ(r.readS32(), 0x12345678);
    EXPECT_EQ(r.readStr(), "ok");
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_THROW(r.readU8(), std::out_of_range);

    // The range holds the four-byte integer, the length 2 and only the 'o'. readStr can read the
    // length but not the text, and must then step back over the length too.
    HeapReader cut(heap, b.head(), b.head() + 7); // the string's last byte lies outside
    cut.skip(4);
    EXPECT_THROW(cut.readStr(), std::out_of_range);
    EXPECT_EQ(cut.position(), b.head() + 4); // a failed read takes nothing
    EXPECT_THROW(cut.seek(b.head() + 8), std::out_of_range);
    // The range ends at 65 in a heap of 64 bytes, so the constructor itself refuses it.
    EXPECT_THROW(HeapReader(heap, 60, 65), std::out_of_range);
}

TEST(MemoryHeap, ReportNamesTheUseOfEachLevel) {
    MemoryHeap heap(4096);
    // The returned blocks are dropped, yet stay live: a MemoryBlock going out of scope does not
    // free its bytes, and the report counts all 100 + 50 + 30 = 180.
    heap.allocFront(100, "Univerzal");
    heap.allocFront(50, "Logo");
    heap.allocTail(30, "Logo");
    const std::string r = heap.report();
    EXPECT_NE(r.find("live 180 bytes"), std::string::npos) << r;
    // Front and tail use are added together per tag: 50 + 30.
    EXPECT_NE(r.find("Logo=80"), std::string::npos) << r;
    EXPECT_NE(r.find("Univerzal=100"), std::string::npos) << r;
}
