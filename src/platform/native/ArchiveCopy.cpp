/*
 * Runs a file copy as a small state machine that the caller advances: open once, then step for as
 * long as it returns Running. Bytes go from the source through one buffer into a ".part" file, and
 * the running count is compared with the size taken in open, so a source that grows or shrinks
 * meanwhile is noticed. A detected failure passes through fail, which records the cause and cleans
 * up; later steps then keep returning Failed.
 */
#include "platform/native/ArchiveCopy.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

// A chunk size of 0 becomes 1, since an empty buffer would read nothing and the copy could not
// advance.
ArchiveCopy::ArchiveCopy(fs::path source, fs::path destination, std::size_t chunkBytes)
    : mSource(std::move(source)), mDestination(std::move(destination)),
      mBuffer(chunkBytes > 0 ? chunkBytes : 1) {
    mTemporary = mDestination;
    mTemporary += ".part";
}

ArchiveCopy::~ArchiveCopy() {
    // Must be worked out before closeFiles, which sets mOut to null. After fail, mOut is already
    // null and the temporary file has been dealt with.
    const bool unfinished = !mCompleted && mOut != nullptr;
    closeFiles();
    if (unfinished) {
        std::error_code ec;
        fs::remove(mTemporary, ec);
    }
}

void ArchiveCopy::closeFiles() {
    if (mIn) std::fclose(mIn);
    if (mOut) std::fclose(mOut);
    mIn = mOut = nullptr;
}

ArchiveCopy::Step ArchiveCopy::fail(Failure failure, std::string error) {
    mFailure = failure;
    mError = std::move(error);
    closeFiles();
    std::error_code ec;
    fs::remove(mTemporary, ec);
    return Step::Failed;
}

bool ArchiveCopy::open() {
    std::error_code ec;
    if (!fs::is_regular_file(mSource, ec)) {
        fail(Failure::SourceUnreadable, mSource.string() + " is not a readable file");
        return false;
    }
    mIn = std::fopen(mSource.c_str(), "rb");
    if (!mIn) {
        fail(Failure::SourceUnreadable, mSource.string() + ": " + std::strerror(errno));
        return false;
    }
    const auto size = fs::file_size(mSource, ec);
    if (ec) {
        fail(Failure::SourceUnreadable, mSource.string() + ": " + ec.message());
        return false;
    }
    mTotal = size;
    fs::create_directories(mDestination.parent_path(), ec);
    if (ec) {
        fail(ec == std::errc::no_space_on_device ? Failure::DestinationFull : Failure::DestinationUnwritable,
             mDestination.parent_path().string() + ": " + ec.message());
        return false;
    }
    mOut = std::fopen(mTemporary.c_str(), "wb");
    if (!mOut) {
        // errno is saved first because building the message may change it.
        const int err = errno;
        fail(err == ENOSPC ? Failure::DestinationFull : Failure::DestinationUnwritable,
             mTemporary.string() + ": " + std::strerror(err));
        return false;
    }
    return true;
}

ArchiveCopy::Step ArchiveCopy::step() {
    if (mCompleted) return Step::Completed;
    if (mFailure != Failure::None || !mIn || !mOut) return Step::Failed;
    const std::size_t n = std::fread(mBuffer.data(), 1, mBuffer.size(), mIn);
    if (n < mBuffer.size() && std::ferror(mIn))
        return fail(Failure::SourceUnreadable, mSource.string() + ": read error");
    if (n > 0 && std::fwrite(mBuffer.data(), 1, n, mOut) != n) {
        const int err = errno;
        return fail(err == ENOSPC ? Failure::DestinationFull : Failure::DestinationUnwritable,
                    mTemporary.string() + ": " + std::strerror(err));
    }
    mDone += n;
    if (mDone > mTotal) return fail(Failure::SourceChanged, mSource.string() + " grew while it was copied");
    // With 10 bytes and 4-byte chunks, two steps return Running at 4 and 8, and the third reads 2
    // and finishes. With 8 bytes the second step already finishes.
    if (n == mBuffer.size() && mDone < mTotal) return Step::Running;
    // The end of the source (or exactly its size): everything must be there before the rename.
    if (mDone != mTotal || std::fgetc(mIn) != EOF)
        return fail(Failure::SourceChanged, mSource.string() + " changed size while it was copied");
    // fflush hands the C buffer to the system and fsync asks for it to reach the disk, so the
    // rename does not publish data still waiting to be written.
    if (std::fflush(mOut) != 0 || ::fsync(fileno(mOut)) != 0) {
        const int err = errno;
        return fail(err == ENOSPC ? Failure::DestinationFull : Failure::DestinationUnwritable,
                    mTemporary.string() + ": " + std::strerror(err));
    }
    // fclose can still report a write error, and it ends the stream even then. mOut is therefore
    // set to null before fail could close it again.
    const int closed = std::fclose(mOut);
    mOut = nullptr;
    if (closed != 0) {
        const int err = errno;
        return fail(err == ENOSPC ? Failure::DestinationFull : Failure::DestinationUnwritable,
                    mTemporary.string() + ": " + std::strerror(err));
    }
    std::fclose(mIn);
    mIn = nullptr;
    std::error_code ec;
    fs::rename(mTemporary, mDestination, ec);
    if (ec) return fail(Failure::DestinationUnwritable, mDestination.string() + ": " + ec.message());
    mCompleted = true;
    return Step::Completed;
}

} // namespace platform
