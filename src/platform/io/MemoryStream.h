#pragma once
#include "platform/io/ByteStream.h"

#include <span>

namespace platform {

// A byte stream over memory: either its own growable buffer (readable and writable; writes past the
// end extend it) or a read-only view of bytes owned elsewhere, read in place.
class MemoryStream : public ByteStream {
public:
    explicit MemoryStream(ByteOrder order) : ByteStream(order) {}
    MemoryStream(std::vector<std::uint8_t> bytes, ByteOrder order)
        : ByteStream(order), mBuffer(std::move(bytes)) {}
    // A read-only stream over `bytes`, which must outlive it.
    static MemoryStream view(std::span<const std::uint8_t> bytes, ByteOrder order);

    MemoryStream(MemoryStream&& other) noexcept;

    std::uint64_t position() const override { return mPos; }
    void seek(std::uint64_t position) override;
    std::uint64_t length() const override { return isView() ? mView.size() : mBuffer.size(); }
    std::string name() const override { return "memory"; }

    bool isView() const { return mView.data() != nullptr; }
    std::span<const std::uint8_t> bytes() const {
        return isView() ? mView : std::span<const std::uint8_t>(mBuffer);
    }
    // Empties an owned buffer and keeps its capacity for reuse.
    void clear();
    // Hands the owned buffer over and leaves the stream empty.
    std::vector<std::uint8_t> release();

protected:
    void readRaw(void* dst, std::size_t n) override;
    void writeRaw(const void* src, std::size_t n) override;

private:
    std::vector<std::uint8_t> mBuffer;
    std::span<const std::uint8_t> mView;
    std::size_t mPos = 0;
};

} // namespace platform
