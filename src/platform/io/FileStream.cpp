/*
 * Supplies the raw layer of ByteStream over a C FILE. The position and length are tracked here
 * instead of being asked of the system: the length is taken once at opening and then grows with
 * writes, and the checks before reads and seeks rely on it. A null mFile means closed, which
 * requireOpen turns into an exception. Reads and writes pass through switchTo, which keeps the C
 * stream's position in step when the direction changes.
 */
#include "platform/io/FileStream.h"

#include "platform/io/IoError.h"
#include "platform/runtime/Diagnostics.h"

#include <cerrno>
#include <fcntl.h>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {
const char* modeString(FileMode m) {
    switch (m) {
    case FileMode::Read:
        return "rb";
    case FileMode::Write:
        return "wb";
    case FileMode::Append:
        return "ab";
    case FileMode::Update:
        return "r+b";
    }
    return "rb";
}
// Opening a FIFO for reading waits for a writer, and a device may never answer: the file is opened
// without blocking and taken only when it is a regular file.
std::FILE* openForReading(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    // A failing fstat is let through here; the constructor examines the file again and reports the
    // error.
    if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw IoError("Cannot open " + path.string() + ": " +
                      (S_ISDIR(st.st_mode) ? "it is a directory" : "it is not a regular file"));
    }
    // Non-blocking mode was needed only for the opening, so it is taken off again.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        // close may change errno, which the constructor's fail call still has to report.
        const int e = errno;
        ::close(fd);
        errno = e;
    }
    return file;
}
} // namespace

FileStream::FileStream(const std::filesystem::path& path, FileMode mode, ByteOrder order)
    : ByteStream(order), mPath(path), mMode(mode) {
    if (mode == FileMode::Read)
        mFile = openForReading(path);
    else
        mFile = std::fopen(path.c_str(), modeString(mode));
    // "r+b" does not create a file. Only ENOENT leads to "w+b", because that mode would empty a
    // file that exists but could not be opened for another reason.
    if (!mFile && mode == FileMode::Update && errno == ENOENT) mFile = std::fopen(path.c_str(), "w+b");
    if (!mFile) fail("open");
    struct stat st {};
    if (::fstat(::fileno(mFile), &st) != 0) {
        // The destructor does not run when a constructor throws, so the file is closed here, with
        // errno kept for the message.
        const int e = errno;
        std::fclose(mFile);
        mFile = nullptr;
        errno = e;
        fail("examine");
    }
    if (S_ISDIR(st.st_mode)) {
        std::fclose(mFile);
        mFile = nullptr;
        throw IoError("Cannot open " + mPath.string() + ": it is a directory");
    }
    mLength = static_cast<std::uint64_t>(st.st_size);
    mPos = mode == FileMode::Append ? mLength : 0;
}

FileStream::~FileStream() {
    if (!mFile) return;
    if (std::fclose(mFile) != 0)
        diagnostics::reportError("FileStream",
                                 "closing " + mPath.string() + " failed: " + std::strerror(errno));
    mFile = nullptr;
}

// Takes the reason from errno, so call it before another library call can overwrite that.
void FileStream::fail(const char* what) const {
    throw IoError("Cannot " + std::string(what) + " " + mPath.string() + ": " + std::strerror(errno));
}

void FileStream::requireOpen() const {
    if (!mFile) throw IoError("File " + mPath.string() + " is closed");
}

void FileStream::switchTo(LastOp op) {
    // C streams need a positioning call between reading and writing.
    if (mLast != LastOp::None && mLast != op && mMode != FileMode::Append) {
        // Seeks to where the stream already stands. After a read of 4 bytes the C library may have
        // buffered far more; this makes a following write land at byte 4.
        if (::fseeko(mFile, static_cast<off_t>(mPos), SEEK_SET) != 0) fail("seek in");
    }
    mLast = op;
}

void FileStream::seek(std::uint64_t position) {
    requireOpen();
    // A position equal to the length is allowed, and a write there extends the file.
    if (position > mLength)
        throw IoError("Seek to " + std::to_string(position) + " past the end of " + mPath.string() + " (" +
                      std::to_string(mLength) + " bytes)");
    if (mMode == FileMode::Append) {
        mPos = mLength; // appending streams write at the end whatever the position
        return;
    }
    if (::fseeko(mFile, static_cast<off_t>(position), SEEK_SET) != 0) fail("seek in");
    mPos = position;
    // The seek above already served as the positioning call, so either direction may follow.
    mLast = LastOp::None;
}

void FileStream::readRaw(void* dst, std::size_t n) {
    requireOpen();
    if (mMode == FileMode::Write || mMode == FileMode::Append)
        throw IoError("File " + mPath.string() + " is not open for reading");
    switchTo(LastOp::Read);
    const std::size_t got = std::fread(dst, 1, n, mFile);
    // Counts a short read too, so mPos matches what was consumed when the exception leaves.
    mPos += got;
    if (got != n) {
        if (std::ferror(mFile)) fail("read");
        // The file became shorter while it was open.
        throw EofError("End of file in " + mPath.string() + ": " + std::to_string(n) + " bytes wanted, " +
                       std::to_string(got) + " read");
    }
}

void FileStream::writeRaw(const void* src, std::size_t n) {
    requireOpen();
    if (mMode == FileMode::Read) throw IoError("File " + mPath.string() + " is not open for writing");
    switchTo(LastOp::Write);
    const std::size_t put = std::fwrite(src, 1, n, mFile);
    if (mMode == FileMode::Append) {
        mLength += put;
        mPos = mLength;
    } else {
        mPos += put;
        // With length 10 and position 8, writing 4 bytes moves both to 12, while writing 1 byte
        // leaves the length at 10.
        if (mPos > mLength) mLength = mPos;
    }
    if (put != n) fail("write");
}

void FileStream::flush() {
    requireOpen();
    // Since writes are buffered, an error such as a full disk may first show up here.
    if (std::fflush(mFile) != 0) fail("write");
}

void FileStream::sync() {
    // fsync covers only bytes the system already has, so the C library's buffer must be emptied
    // first.
    flush();
    if (::fsync(::fileno(mFile)) != 0) fail("sync");
}

void FileStream::close() {
    if (!mFile) return;
    std::FILE* f = mFile;
    // Cleared before fclose, which gives up the handle even when it fails; the destructor then
    // does not close it a second time.
    mFile = nullptr;
    if (std::fclose(f) != 0) fail("close");
}

} // namespace platform
