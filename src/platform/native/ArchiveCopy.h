#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Copies one file to its destination a chunk at a time, through a temporary file beside the
// destination that is renamed over it once every byte is written and flushed: the destination
// either does not exist or holds the whole copy, never a part. A copy that fails or is dropped
// unfinished removes its temporary file.
class ArchiveCopy {
public:
    enum class Step { Running, Completed, Failed };
    enum class Failure { None, SourceUnreadable, DestinationFull, DestinationUnwritable, SourceChanged };

    ArchiveCopy(std::filesystem::path source, std::filesystem::path destination, std::size_t chunkBytes);
    ~ArchiveCopy();
    ArchiveCopy(const ArchiveCopy&) = delete;
    ArchiveCopy& operator=(const ArchiveCopy&) = delete;

    // Opens the source, makes the destination's directories and the temporary file. False on failure
    // (see failure() and error()).
    bool open();
    // Copies the next chunk; on the last one flushes, closes and renames.
    Step step();

    std::uint64_t done() const { return mDone; }
    std::uint64_t total() const { return mTotal; }
    Failure failure() const { return mFailure; }
    // What went wrong, for a log line.
    const std::string& error() const { return mError; }
    const std::filesystem::path& temporaryPath() const { return mTemporary; }

private:
    Step fail(Failure failure, std::string error);
    void closeFiles();

    std::filesystem::path mSource;
    std::filesystem::path mDestination;
    std::filesystem::path mTemporary;
    std::vector<unsigned char> mBuffer;
    std::FILE* mIn = nullptr;
    std::FILE* mOut = nullptr;
    std::uint64_t mDone = 0;
    std::uint64_t mTotal = 0;
    Failure mFailure = Failure::None;
    std::string mError;
    bool mCompleted = false;
};

} // namespace platform
