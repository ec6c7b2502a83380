// The save file's format and its reading and writing.
#include "gui/SaveFile.h"
#include "support/TempDir.h"

#include "platform/io/IoError.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using pellimor::SaveFile;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Checks how SaveFile turns a slot record into eight bytes and back, first in memory with parse
// and serialize, then on disk with write and read. The disk tests use a temporary directory and
// readAll, which fetches the raw bytes past SaveFile so that both directions are not wrong in the
// same way unnoticed.
Bytes readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(SaveFile, ParsesTheTwoBigEndianIntegers) {
    struct Case {
        Bytes bytes;
        SaveFile::Record record;
    };
    // Under 4 bytes the first number falls back to -1, and under 8 the second is absent; bytes
    // after the eighth are ignored. The first number is capped at 12, so 0x7FFFFFFF also becomes
    // 12, but it has no lower limit.
    const Case cases[] = {
        {{}, {-1, std::nullopt}},
        {{0, 0, 4}, {-1, std::nullopt}},
        {{0, 0, 0, 4}, {4, std::nullopt}},
        {{0, 0, 0, 4, 0, 0, 3}, {4, std::nullopt}},
        {{0, 0, 0, 4, 0, 0, 0, 3}, {4, 3}},
        {{0, 0, 1, 0, 0, 0, 0, 3}, {12, 3}},                        // 256 is taken as 12
        {{0xFF, 0xFF, 0xFF, 0xFE, 0x80, 0, 0, 0}, {-2, INT32_MIN}}, // below -1 is kept as stored
        {{0x7F, 0xFF, 0xFF, 0xFF, 0, 0, 0, 12, 9, 9}, {12, 12}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveFile::parse(c.bytes), c.record) << ::testing::PrintToString(c.bytes);
}

TEST(SaveFile, SerializesMostSignificantByteFirst) {
    EXPECT_EQ(SaveFile::serialize(-1, 0), (std::array<std::uint8_t, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
    // Four different bytes show any mix-up in their order, which -1 and 0 cannot.
    EXPECT_EQ(SaveFile::serialize(0x01020304, 12), (std::array<std::uint8_t, 8>{1, 2, 3, 4, 0, 0, 0, 12}));
}

TEST(SaveFile, ReadsMissingShortAndOddFiles) {
    TempDir dir;
    const auto file = dir.path / "q7save.bin";
    EXPECT_EQ(SaveFile::read(file).status, SaveFile::Status::Missing);
    EXPECT_EQ(SaveFile::read(dir.path / "no" / "q7save.bin").status, SaveFile::Status::Missing);

    SaveFile::write(file, 7, 5);
    EXPECT_EQ(readAll(file), (Bytes{0, 0, 0, 7, 0, 0, 0, 5}));
    SaveFile::ReadResult r = SaveFile::read(file);
    EXPECT_EQ(r.status, SaveFile::Status::Read);
    EXPECT_EQ(r.record, (SaveFile::Record{7, 5}));

    {
        // A file that exists but is too short still counts as Read; only its record shows the
        // fallback values.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << std::string(3, '\0');
    }
    r = SaveFile::read(file);
    EXPECT_EQ(r.status, SaveFile::Status::Read);
    EXPECT_EQ(r.record, (SaveFile::Record{-1, std::nullopt}));

    // A large file is read only as far as its first 8 bytes.
    {
        // The explicit length of 8 is needed because the literal starts with a zero byte and would
        // otherwise make an empty string.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << std::string("\0\0\0\2\0\0\0\1", 8) << std::string(1 << 20, 'x');
    }
    r = SaveFile::read(file);
    EXPECT_EQ(r.record, (SaveFile::Record{2, 1}));

    std::filesystem::remove(file);
    // A directory under the file's name exists but cannot be read as a file, which separates
    // Unreadable from Missing.
    std::filesystem::create_directory(file);
    r = SaveFile::read(file);
    EXPECT_EQ(r.status, SaveFile::Status::Unreadable);
    EXPECT_NE(r.error.find("q7save.bin"), std::string::npos);
    EXPECT_THROW(SaveFile::write(dir.path / "missing" / "q7save.bin", 1, 1), platform::IoError);
}
