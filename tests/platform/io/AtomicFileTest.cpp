/*
 * Checks that atomicReplace either puts a complete new file in place or leaves the old one as it
 * was, with no temporary file left beside it. Content is given as bytes or by a callback that
 * writes to a stream in a chosen byte order. Failures are provoked by a throwing callback, a
 * lowered file size limit and a missing directory. Each test works in its own TempDir and compares
 * both the file's content and the directory listing.
 */
#include "support/TempDir.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/ByteStream.h"
#include "platform/io/IoError.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sys/resource.h>

using namespace platform;

namespace {
std::string read(const std::filesystem::path& p) {
    // A file that cannot be opened reads as an empty string, so a lost file shows up as a mismatch
    // with the expected content.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
std::span<const std::uint8_t> asBytes(std::string_view s) {
    // The span does not own the characters; the string behind it must outlive the call that uses
    // it.
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Lowers the largest file this process may write, so that writes fail as on a full device.
struct FileSizeLimit {
    rlimit old{};
    void (*oldHandler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old);
        // By default SIGXFSZ ends the process, so it is ignored before the limit drops.
        oldHandler = std::signal(SIGXFSZ, SIG_IGN); // the write then fails with EFBIG
        // Only the soft limit is lowered. Keeping the hard limit lets an unprivileged process
        // raise the soft one again in the destructor.
        rlimit lim{bytes, old.rlim_max};
        setrlimit(RLIMIT_FSIZE, &lim);
    }
    ~FileSizeLimit() {
        // The limit goes back first, so the signal stays ignored for as long as the low limit
        // holds.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
};
} // namespace

TEST(AtomicReplace, ReplacesTheWholeFileAndLeavesNoTemporaryFile) {
    TempDir dir;
    const auto path = dir.path / "q7save.bin";
    atomicReplace(path, asBytes("first version"));
    atomicReplace(path, asBytes("second"));
    EXPECT_EQ(read(path), "second");
    atomicReplace(
        path,
        [](ByteStream& out) {
            out.writeS32(-1);
            out.writeS32(0);
        },
        ByteOrder::BigEndian);
    // The length 8 is needed: without it the string would stop at the first zero byte and hold
    // only four.
    EXPECT_EQ(read(path), std::string("\xFF\xFF\xFF\xFF\0\0\0\0", 8));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"q7save.bin"}));
}

TEST(AtomicReplace, KeepsTheOldFileWhenTheWriterFails) {
    TempDir dir;
    const auto path = dir.path / "q7save.bin";
    atomicReplace(path, asBytes("kept"));
    EXPECT_THROW(atomicReplace(
                     path,
                     [](ByteStream& out) {
                         // Four bytes are already written when the exception comes, so a partial
                         // result exists that must not reach the target. The exception arrives at
                         // the caller with its own type.
                         out.writeU32(1);
                         throw std::runtime_error("the writer gave up");
                     },
                     ByteOrder::BigEndian),
                 std::runtime_error);
    EXPECT_EQ(read(path), "kept");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"q7save.bin"}));
}

TEST(AtomicReplace, KeepsTheOldFileWhenTheDeviceRefusesTheBytes) {
    TempDir dir;
    const auto path = dir.path / "q7save.bin";
    atomicReplace(path, asBytes("kept"));
    const std::string big(256 * 1024, 'x');
    {
        // 256 KiB is far over the 4096 byte limit. The inner scope lifts the limit before the file
        // is read back and later tests run.
        FileSizeLimit limit(4096);
        EXPECT_THROW(atomicReplace(path, asBytes(big)), IoError);
    }
    EXPECT_EQ(read(path), "kept");
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"q7save.bin"}));
}

TEST(AtomicReplace, MissingDirectoryIsAnError) {
    TempDir dir;
    // The parent directory is not created on demand.
    EXPECT_THROW(atomicReplace(dir.path / "no" / "such.bin", asBytes("x")), IoError);
}

TEST(AtomicReplace, RemovesStaleTemporariesOfInterruptedReplacesOfTheSameFile) {
    TempDir dir;
    const auto path = dir.path / "login.store";
    for (const char* stale : {".login.store.tmp-a1B2c3", ".login.store.tmp-zzzzzz"})
        std::ofstream(dir.path / stale) << "half";
    // Siblings of another file, and a link that only looks like a temporary, stay.
    std::ofstream(dir.path / ".other.store.tmp-a1B2c3") << "other";
    // The link's target does not exist, and its name fits the same pattern as the stale files, so
    // only its file type can spare it.
    std::filesystem::create_symlink(dir.path / "elsewhere", dir.path / ".login.store.tmp-link00");
    atomicReplace(path, asBytes("whole"));
    EXPECT_EQ(read(path), "whole");
    std::vector<std::string> names = dir.names();
    // Directory order is unspecified, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{".login.store.tmp-link00", ".other.store.tmp-a1B2c3",
                                               "login.store"}));
}
