// The local save file "q7save.bin", as read back from the application storage.
#include "gui/SaveFile.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {
std::int32_t bigEndianAt(const std::uint8_t* p) {
    return static_cast<std::int32_t>(std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 |
                                     std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]});
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using pellimor::SaveFile;
    const SaveFile::Record record = SaveFile::parse({data, size});
    // The first integer, capped at 12, or -1 for a file under 4 bytes; the second from 8 bytes on.
    const std::int32_t expectedMax = size >= 4 ? std::min(bigEndianAt(data), SaveFile::kMaxStoredLevel) : -1;
    if (record.maxLevel != expectedMax) std::abort();
    if (record.resumeLevel.has_value() != (size >= 8)) std::abort();
    if (record.resumeLevel && *record.resumeLevel != bigEndianAt(data + 4)) std::abort();
    // A record written back reads back the same.
    if (record.resumeLevel) {
        const auto bytes = SaveFile::serialize(record.maxLevel, *record.resumeLevel);
        if (SaveFile::parse(bytes) != record) std::abort();
    }
    return 0;
}
