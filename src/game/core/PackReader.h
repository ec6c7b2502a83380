#pragma once
#include "platform/io/ByteStream.h"
#include "platform/io/PrintableText.h"

#include <cstdint>
#include <string>

namespace pellimor {

// A little-endian read-only view of exactly one entry of the expansion archive: positions run from
// 0 to the entry's size, and a read that would cross the entry's end throws EofError ("a pack that
// ends inside a command") whatever follows in the archive. It reads through the archive's stream,
// moving that stream only when something else moved it since the last read.
class PackReader : public platform::ByteStream {
public:
    PackReader(platform::ByteStream& archive, std::uint64_t start, std::uint32_t size, std::string name);

    std::uint64_t position() const override { return mPos; }
    void seek(std::uint64_t position) override;
    std::uint64_t length() const override { return mSize; }
    std::string name() const override { return "pack " + platform::printable(mName); }

    const std::string& packName() const { return mName; }

protected:
    void readRaw(void* dst, std::size_t n) override;
    void writeRaw(const void* src, std::size_t n) override;

private:
    platform::ByteStream& mArchive;
    std::uint64_t mStart;
    std::uint32_t mSize;
    std::uint64_t mPos = 0;
    std::string mName;
};

} // namespace pellimor
