/*
 * Converts the local save between two slot numbers and eight bytes, and moves those bytes from and
 * to disk. Reading goes from a status check through a bounded read into parse and reports trouble
 * in the result; writing goes through serialize into an atomic replacement and lets exceptions
 * out.
 */
#include "gui/SaveFile.h"

#include "platform/io/AtomicFile.h"
#include "platform/io/FileStream.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <vector>

namespace pellimor {

namespace {

// The caller must make sure that at + 3 lies inside the span. The bytes are joined as unsigned and
// converted at the end, so FF FF FF FF comes back as -1.
std::int32_t readBigEndian(std::span<const std::uint8_t> bytes, std::size_t at) {
    const std::uint32_t v = (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                            (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    return static_cast<std::int32_t>(v);
}

void writeBigEndian(std::uint8_t* out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    out[0] = static_cast<std::uint8_t>(v >> 24);
    out[1] = static_cast<std::uint8_t>(v >> 16);
    out[2] = static_cast<std::uint8_t>(v >> 8);
    out[3] = static_cast<std::uint8_t>(v);
}

} // namespace

SaveFile::Record SaveFile::parse(std::span<const std::uint8_t> bytes) {
    Record record;
    // A stored 00 00 00 0F is 15 and becomes 12; a negative value passes through as it is. With 4
    // to 7 bytes the resume slot stays empty.
    if (bytes.size() >= 4) record.maxLevel = std::min(readBigEndian(bytes, 0), kMaxStoredLevel);
    if (bytes.size() >= 8) record.resumeLevel = readBigEndian(bytes, 4);
    return record;
}

std::array<std::uint8_t, SaveFile::kSize> SaveFile::serialize(std::int32_t maxLevel,
                                                              std::int32_t resumeLevel) {
    std::array<std::uint8_t, kSize> bytes{};
    writeBigEndian(bytes.data(), maxLevel);
    writeBigEndian(bytes.data() + 4, resumeLevel);
    return bytes;
}

SaveFile::ReadResult SaveFile::read(const std::filesystem::path& file) {
    ReadResult result;
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(file, ec);
    // An absent file is no failure: it goes on to the exists test and returns the default result,
    // Missing. Other errors must not pass for an absent save.
    if (ec && ec != std::errc::no_such_file_or_directory) {
        result.status = Status::Unreadable;
        result.error = "Cannot look at " + file.string() + ": " + ec.message();
        return result;
    }
    if (!std::filesystem::exists(st)) return result;
    if (!std::filesystem::is_regular_file(st)) {
        result.status = Status::Unreadable;
        result.error = file.string() + " is not a file";
        return result;
    }
    try {
        platform::FileStream in(file, platform::FileMode::Read, platform::ByteOrder::BigEndian);
        // Caps the request at eight bytes for a longer file and at the real length for a shorter
        // one.
        const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(in.length(), kSize));
        const std::vector<std::uint8_t> bytes = in.readBytes(n);
        result.status = Status::Read;
        result.record = parse(bytes);
    } catch (const std::exception& e) {
        result.status = Status::Unreadable;
        result.error = e.what();
    }
    return result;
}

void SaveFile::write(const std::filesystem::path& file, std::int32_t maxLevel, std::int32_t resumeLevel) {
    const std::array<std::uint8_t, kSize> bytes = serialize(maxLevel, resumeLevel);
    platform::atomicReplace(file, bytes);
}

} // namespace pellimor
