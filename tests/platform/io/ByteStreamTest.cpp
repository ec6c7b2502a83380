/*
 * Tests the typed reads and writes of ByteStream over its memory and file forms. A parameterised
 * round trip writes one value of each kind, reads them back in the same sequence and then looks at
 * the raw bytes, for both stream kinds and both byte orders. The remaining tests fix what happens
 * at the edges: reads past the end, a string cut short, and what each file mode allows. Where a
 * stream must be flushed to disk before the file is inspected, an inner scope destroys it first.
 */
#include "support/TempDir.h"

#include "platform/io/FileStream.h"
#include "platform/io/MemoryStream.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace platform;

namespace {
enum class Kind { Memory, File };

std::vector<std::uint8_t> fileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void writeFile(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary);
    // The stream closes when the function returns, so the bytes are on file before a FileStream
    // opens it.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}
} // namespace

class ByteStreamRoundTrip : public ::testing::TestWithParam<std::tuple<Kind, ByteOrder>> {};

TEST_P(ByteStreamRoundTrip, WritesAndReadsEveryTypeInTheChosenOrder) {
    const auto [kind, order] = GetParam();
    TempDir dir;
    const auto path = dir.path / "stream.bin";
    // The stream stores no type tags, so readAll must ask for the same types in the same sequence.
    // The fixed-size values take 25 bytes, the string 2 + 11 and the raw bytes 3, 41 in all.
    auto writeAll = [&](ByteStream& s) {
        s.writeU32(0x01020304);
        s.writeU8(0xFE);
        s.writeU16(0xBEEF);
        s.writeS16(-2);
        s.writeS32(-123456);
        s.writeF32(1.5f);
        s.writeF64(-0.25);
        s.writeStr("pellimor \xC3\xA9");
        // The explicit count matters because the first byte is zero and would end a C string.
        s.writeBytes("\x00\x01\x02", 3);
    };
    auto readAll = [&](ByteStream& s) {
        EXPECT_EQ(s.readU32(), 0x01020304u);
        EXPECT_EQ(s.readU8(), 0xFE);
        EXPECT_EQ(s.readU16(), 0xBEEF);
        EXPECT_EQ(s.readS16(), -2);
        EXPECT_EQ(s.readS32(), -123456);
        EXPECT_FLOAT_EQ(s.readF32(), 1.5f);
        EXPECT_DOUBLE_EQ(s.readF64(), -0.25);
        EXPECT_EQ(s.readStr(), "pellimor \xC3\xA9");
        EXPECT_EQ(s.readBytes(3), (std::vector<std::uint8_t>{0, 1, 2}));
        // Nothing left over shows that each read took exactly as many bytes as its write produced.
        EXPECT_EQ(s.bytesAvailable(), 0u);
    };
    std::vector<std::uint8_t> bytes;
    if (kind == Kind::Memory) {
        MemoryStream s(order);
        writeAll(s);
        bytes.assign(s.bytes().begin(), s.bytes().end());
        // Writing leaves the position at the end, so reading has to start with a rewind.
        s.seek(0);
        readAll(s);
    } else {
        {
            // Destroyed at the end of this scope, so everything written is in the file before
            // fileBytes opens it.
            FileStream s(path, FileMode::Write, order);
            writeAll(s);
            EXPECT_EQ(s.position(), s.length());
        }
        bytes = fileBytes(path);
        FileStream s(path, FileMode::Read, order);
        EXPECT_EQ(s.length(), bytes.size());
        readAll(s);
    }
    // A round trip alone would also pass if writing and reading shared the same wrong order. These
    // four bytes are the stored 0x01020304 and settle it: 1 2 3 4 for big endian, 4 3 2 1 for
    // little endian.
    const std::vector<std::uint8_t> head(bytes.begin(), bytes.begin() + 4);
    EXPECT_EQ(head, order == ByteOrder::BigEndian ? (std::vector<std::uint8_t>{1, 2, 3, 4})
                                                  : (std::vector<std::uint8_t>{4, 3, 2, 1}));
}

INSTANTIATE_TEST_SUITE_P(All, ByteStreamRoundTrip,
                         ::testing::Combine(::testing::Values(Kind::Memory, Kind::File),
                                            ::testing::Values(ByteOrder::LittleEndian, ByteOrder::BigEndian)),
                         [](const auto& info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores, such as MemoryLittleEndian.
                             return std::string(std::get<0>(info.param) == Kind::Memory ? "Memory" : "File") +
                                    (std::get<1>(info.param) == ByteOrder::BigEndian ? "BigEndian"
                                                                                     : "LittleEndian");
                         });

TEST(ByteStream, ReadingPastTheEndThrowsAndTakesNothing) {
    const std::uint8_t three[] = {1, 2, 3};
    MemoryStream s = MemoryStream::view(three, ByteOrder::BigEndian);
    EXPECT_THROW(s.readU32(), EofError);
    EXPECT_EQ(s.position(), 0u);
    // Gives 0x0102 only if the failed four-byte read above consumed nothing. One byte then
    // remains, too few for the next readU16 but enough for readU8.
    EXPECT_EQ(s.readU16(), 0x0102);
    EXPECT_THROW(s.readU16(), EofError);
    EXPECT_EQ(s.readU8(), 3);
    EXPECT_THROW(s.readU8(), EofError);
    // A length far beyond what is left fails before anything is allocated.
    s.seek(0);
    EXPECT_THROW(s.readBytes(std::size_t(1) << 50), EofError);
    // From position 0 only three bytes can be skipped, and position 4 lies beyond the end at 3.
    EXPECT_THROW(s.skip(4), EofError);
    EXPECT_THROW(s.seek(4), IoError);
    EXPECT_THROW(s.writeU8(0), IoError); // a view is read-only
}

TEST(ByteStream, TruncatedFileGivesAClearError) {
    TempDir dir;
    const auto path = dir.path / "cut.bin";
    // The big-endian length 0x0020 is 32.
    writeFile(path, {0x00, 0x20, 'a', 'b', 'c'}); // a str that says 32 bytes, holding 3
    FileStream s(path, FileMode::Read, ByteOrder::BigEndian);
    try {
        s.readStr();
        FAIL() << "no error";
    } catch (const EofError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(path.string()), std::string::npos) << what;
        EXPECT_NE(what.find("32 bytes wanted at position 2, 3 left"), std::string::npos) << what;
    }
    // The length prefix stays consumed when the text is too short, unlike HeapReader's readStr,
    // which goes back to the start. The three bytes that are there can still be read.
    EXPECT_EQ(s.position(), 2u);
    EXPECT_EQ(s.readUtfBytes(3), "abc");
}

TEST(FileStream, ModesOpenCreateAppendAndUpdate) {
    TempDir dir;
    const auto path = dir.path / "log.bin";
    EXPECT_THROW(FileStream(path, FileMode::Read, ByteOrder::LittleEndian), IoError); // missing
    {
        // Append creates the file when it is missing.
        FileStream a(path, FileMode::Append, ByteOrder::LittleEndian);
        a.writeU8(1);
    }
    {
        FileStream a(path, FileMode::Append, ByteOrder::LittleEndian);
        // Reopening keeps the existing byte and starts after it.
        EXPECT_EQ(a.position(), 1u);
        a.writeU8(2);
        EXPECT_THROW(a.readU8(), IoError);
    }
    EXPECT_EQ(fileBytes(path), (std::vector<std::uint8_t>{1, 2}));
    {
        FileStream u(path, FileMode::Update, ByteOrder::LittleEndian);
        EXPECT_EQ(u.readU8(), 1);
        // The write follows a read with no seek between them and must still land at position 1.
        u.writeU8(9); // overwrites the second byte
        // Goes past the old end and grows the file to 01 09 03 04, which reads back little endian
        // as 0x04030901.
        u.writeU16(0x0403);
        u.seek(0);
        EXPECT_EQ(u.readU32(), 0x04030901u);
        u.close();
        EXPECT_THROW(u.readU8(), IoError);
    }
    {
        FileStream r(path, FileMode::Read, ByteOrder::LittleEndian);
        EXPECT_THROW(r.writeU8(0), IoError);
    }
    const auto fresh = dir.path / "fresh.bin";
    {
        FileStream u(fresh, FileMode::Update, ByteOrder::BigEndian); // created when missing
        u.writeU16(7);
    }
    EXPECT_EQ(fileBytes(fresh), (std::vector<std::uint8_t>{0, 7}));
    // On Linux a directory can be opened for reading and fails only on the first read, so the
    // constructor has to detect it.
    EXPECT_THROW(FileStream(dir.path, FileMode::Read, ByteOrder::BigEndian), IoError); // a directory
}
