#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace platform {
class MemoryHeap;
} // namespace platform

namespace pellimor {

// Reads a sprite definition in place from the memory heap, within [position, tail) of its block:
// little-endian loads, each checked against the block's end. Running off the block raises
// "<prefix> truncated definition", the prefix naming the interpreter (and the object) that read.
class TimelineReader {
public:
    enum class Context { Update, Seek, Sprite };

    // `name` is the reading object's name, quoted only in the error (it must outlive the reader).
    TimelineReader(const platform::MemoryHeap& heap, std::uint32_t position, std::uint32_t tail,
                   Context context, const std::string& name);

    std::uint32_t position() const { return mPos; }
    Context context() const { return mContext; }
    std::uint32_t tail() const { return mTail; }
    bool atEnd() const { return mPos >= mTail; }
    void seek(std::uint32_t position) { mPos = position; }

    std::uint8_t u8() {
        need(1);
        return mData[mPos++];
    }
    std::uint16_t u16() {
        need(2);
        const std::uint16_t v = static_cast<std::uint16_t>(mData[mPos] | (mData[mPos + 1] << 8));
        mPos += 2;
        return v;
    }
    float f32() {
        need(4);
        std::uint32_t bits = static_cast<std::uint32_t>(mData[mPos]) |
                             (static_cast<std::uint32_t>(mData[mPos + 1]) << 8) |
                             (static_cast<std::uint32_t>(mData[mPos + 2]) << 16) |
                             (static_cast<std::uint32_t>(mData[mPos + 3]) << 24);
        mPos += 4;
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    void skip(std::uint32_t n) {
        need(n);
        mPos += n;
    }

    // The interpreter's error text for this reader: "[movie/update] <name>", "[movie/seek]" or
    // "[sprite] <name>", without a trailing blank.
    std::string prefix() const;
    static std::string prefix(Context context, const std::string& name);
    // The same tag, always followed by the object's name: "[movie/seek] <name>".
    std::string objectPrefix() const;
    [[noreturn]] void fail(const std::string& what) const;
    // Raises "<objectPrefix> <what>", for faults of one object (a depth without a child).
    [[noreturn]] void failNamed(const std::string& what) const;

private:
    void need(std::uint32_t n) const {
        if (mPos > mTail || mTail - mPos < n) truncated();
    }
    [[noreturn]] void truncated() const;

    const std::uint8_t* mData;
    std::uint32_t mPos;
    std::uint32_t mTail;
    Context mContext;
    const std::string& mName;
};

} // namespace pellimor
