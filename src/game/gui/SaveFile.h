#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace pellimor {

// The local save file "q7save.bin": the highest unlocked slot, then the resume slot, each a signed
// 32-bit integer, big-endian, 8 bytes in all, with no header, version or checksum.
class SaveFile {
public:
    static constexpr std::size_t kSize = 8;
    // The highest slot a file may name; a larger stored value is taken as this.
    static constexpr std::int32_t kMaxStoredLevel = 12;

    struct Record {
        // The stored highest slot: -1 for a file under 4 bytes, never above kMaxStoredLevel.
        std::int32_t maxLevel = -1;
        // The stored resume slot, when the file holds 8 bytes; as stored, unchecked.
        std::optional<std::int32_t> resumeLevel;
        bool operator==(const Record&) const = default;
    };

    enum class Status {
        Missing,    // no file there
        Read,       // read; `record` holds what it says
        Unreadable, // something is there that cannot be read; `error` says why
    };
    struct ReadResult {
        Status status = Status::Missing;
        Record record;
        std::string error;
    };

    // What the first bytes say; bytes after the eighth are ignored.
    static Record parse(std::span<const std::uint8_t> bytes);
    static std::array<std::uint8_t, kSize> serialize(std::int32_t maxLevel, std::int32_t resumeLevel);

    // Reads at most the first 8 bytes of the file. Never throws.
    static ReadResult read(const std::filesystem::path& file);
    // Replaces the file as a whole: a failed write leaves the previous file as it was. Throws
    // platform::IoError with the reason.
    static void write(const std::filesystem::path& file, std::int32_t maxLevel, std::int32_t resumeLevel);
};

} // namespace pellimor
