#pragma once
#include "platform/io/ByteStream.h"

#include <cstdio>
#include <filesystem>

namespace platform {

enum class FileMode {
    Read,   // an existing file, from its start
    Write,  // created or emptied
    Append, // created when missing; every write goes to the end
    Update, // read and write anywhere; created when missing
};

// A byte stream over a file, buffered. Opening failures, write, flush and sync failures throw
// IoError naming the file and the system's reason.
class FileStream : public ByteStream {
public:
    FileStream(const std::filesystem::path& path, FileMode mode, ByteOrder order);
    ~FileStream() override; // closes; errors at this point are reported, not thrown
    FileStream(FileStream&&) = delete;

    std::uint64_t position() const override { return mPos; }
    void seek(std::uint64_t position) override;
    std::uint64_t length() const override { return mLength; }
    std::string name() const override { return mPath.string(); }

    const std::filesystem::path& path() const { return mPath; }
    FileMode mode() const { return mMode; }
    bool isOpen() const { return mFile != nullptr; }
    // Hands buffered bytes to the system.
    void flush();
    // Flushes and waits until the bytes are on the storage device (fsync).
    void sync();
    // Flushes and closes; throws when the final flush fails. Further use of the stream throws.
    void close();

protected:
    void readRaw(void* dst, std::size_t n) override;
    void writeRaw(const void* src, std::size_t n) override;

private:
    void requireOpen() const;
    [[noreturn]] void fail(const char* what) const;
    enum class LastOp { None, Read, Write };
    void switchTo(LastOp op);

    std::filesystem::path mPath;
    FileMode mMode;
    std::FILE* mFile = nullptr;
    std::uint64_t mPos = 0;
    std::uint64_t mLength = 0;
    LastOp mLast = LastOp::None;
};

} // namespace platform
