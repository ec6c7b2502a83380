#include "platform/io/AtomicFile.h"

#include "platform/io/FileStream.h"
#include "platform/io/IoError.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {
// Makes the rename itself durable; not every file system can sync a directory, so failures are
// ignored here (the data of the file itself was synced before).
void syncDirectory(const std::filesystem::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Temporary files of replaces that a kill or a crash interrupted; one process writes a file at a
// time, so every such sibling is stale. Failures leave them for the next replace.
void removeStaleTemporaries(const std::filesystem::path& dir, const std::string& prefix) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        std::error_code statusError;
        if (it->symlink_status(statusError).type() != std::filesystem::file_type::regular) continue;
        std::error_code removeError;
        std::filesystem::remove(it->path(), removeError);
    }
}
} // namespace

void atomicReplace(const std::filesystem::path& path, const std::function<void(ByteStream& out)>& write,
                   ByteOrder order) {
    if (path.filename().empty()) throw IoError("Cannot replace " + path.string() + ": not a file name");
    std::filesystem::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    const std::string prefix = "." + path.filename().string() + ".tmp-";
    removeStaleTemporaries(dir, prefix);
    std::string tmpl = (dir / (prefix + "XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        throw IoError("Cannot create a temporary file beside " + path.string() + ": " + std::strerror(errno));
    ::close(fd);
    const std::filesystem::path tmp(tmpl);
    try {
        {
            FileStream out(tmp, FileMode::Write, order);
            write(out);
            out.sync();
            out.close();
        }
        if (std::rename(tmp.c_str(), path.c_str()) != 0)
            throw IoError("Cannot replace " + path.string() + ": " + std::strerror(errno));
    } catch (...) {
        std::remove(tmp.c_str());
        throw;
    }
    syncDirectory(dir);
}

void atomicReplace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    atomicReplace(
        path, [bytes](ByteStream& out) { out.writeBytes(bytes.data(), bytes.size()); },
        ByteOrder::LittleEndian);
}

} // namespace platform
