// The KTX reader on a file of two levels cut at every kind of place. The reader is handed the
// whole file's bytes with a shorter size, so that a reader looking past its size would find
// sound data there and wrongly succeed.
#include "platform/gpu/KtxFile.h"
#include "support/GpuFixtures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using platform::KtxFile;

namespace {

// 8 x 8 in DXT1: level 0 of 2 x 2 blocks (32 bytes at 68), level 1 of one block (8 bytes at 104).
std::vector<std::uint8_t> twoLevels() {
    std::vector<std::uint8_t> blocks;
    for (int i = 0; i < 4; ++i)
        testsupport::appendDxt1Block(blocks, 0xF800);
    std::vector<std::uint8_t> bytes = testsupport::makeKtx(0x83F0, 8, 8, blocks);
    bytes[56] = 2; // mip levels
    for (std::uint8_t b : {8, 0, 0, 0})
        bytes.push_back(b);
    testsupport::appendDxt1Block(bytes, 0x001F);
    return bytes;
}

} // namespace

TEST(KtxFile, EveryCutIsTruncatedData) {
    const std::vector<std::uint8_t> whole = twoLevels();
    ASSERT_EQ(whole.size(), 112u);
    struct Case {
        std::size_t size;
        const char* where;
        const char* error;
    };
    const Case cases[] = {
        {0, "nothing", "not a KTX 1.1 file"},
        {12, "the identifier alone", "not a KTX 1.1 file"},
        {63, "inside the header", "not a KTX 1.1 file"},
        {64, "before level 0's size field", "truncated KTX data"},
        {65, "inside level 0's size field", "truncated KTX data"},
        {66, "inside level 0's size field", "truncated KTX data"},
        {67, "inside level 0's size field", "truncated KTX data"},
        {68, "before level 0's data", "truncated KTX data"},
        {99, "one byte short of level 0's data", "truncated KTX data"},
        {100, "before level 1's size field", "truncated KTX data"},
        {102, "inside level 1's size field", "truncated KTX data"},
        {104, "before level 1's data", "truncated KTX data"},
        {111, "one byte short of level 1's data", "truncated KTX data"},
    };
    for (const Case& c : cases) {
        KtxFile k;
        std::string error;
        EXPECT_FALSE(KtxFile::parse(whole.data(), c.size, k, error)) << c.where;
        EXPECT_EQ(error, c.error) << c.where;
    }
    KtxFile k;
    std::string error;
    ASSERT_TRUE(KtxFile::parse(whole.data(), whole.size(), k, error)) << error;
    EXPECT_EQ(k.levelCount, 2);
    EXPECT_EQ(k.levels[0].data, whole.data() + 68);
    EXPECT_EQ(k.levels[0].size, 32u);
    EXPECT_EQ(k.levels[1].data, whole.data() + 104);
    EXPECT_EQ(k.levels[1].size, 8u);
    EXPECT_EQ(k.levels[1].width, 4);
}
