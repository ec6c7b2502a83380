#pragma once
#include "platform/io/ByteOrder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

namespace platform {

class ByteStream;

// Replaces the file at `path` as a whole, so that a failed or interrupted write never leaves a
// half-written file: the bytes go to a temporary file in the same directory, which is flushed,
// synced to the device and then renamed over the old file (the directory is synced too). When any
// step fails, the temporary file is removed, the old file stays as it was and the error is thrown
// (IoError, or whatever `write` threw). The new file is readable and writable by the owner only.
void atomicReplace(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
void atomicReplace(const std::filesystem::path& path, const std::function<void(ByteStream& out)>& write,
                   ByteOrder order);

} // namespace platform
