#pragma once
#include "platform/gpu/GpuResource.h"
#include "platform/gpu/RenderBackend.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// A static buffer of 16-bit vertex indices on the GPU, filled from bytes (little-endian u16). It
// remembers the largest index written so that a draw can be checked against its vertex buffers.
// Its owner rebuilds it after a context loss. One made with `keepCopy` also keeps the indices
// written in memory (see VertexBuffer).
class IndexBuffer : public GpuResource {
public:
    static std::unique_ptr<IndexBuffer> create(GpuContext& context, int numIndices, bool keepCopy = false);
    ~IndexBuffer() override;

    // Writes whole indices from bytes, starting at `startIndex`; an odd trailing byte is dropped.
    // Raises std::out_of_range past the end, MissingContextError without a context or storage.
    void upload(const void* bytes, std::size_t byteLength, int startIndex = 0);
    void dispose();

    int numIndices() const { return mNumIndices; }
    // The largest index written so far (-1 before any).
    int maxIndex() const { return mMaxIndex; }
    RenderBackend::Handle handle() const { return mHandle; }
    bool isValid() const { return mHandle != 0; }
    // The indices written so far (zero where nothing was); null unless made with `keepCopy`.
    const std::uint16_t* copy() const { return mCopy.empty() ? nullptr : mCopy.data(); }

protected:
    IndexBuffer(GpuContext* context, int numIndices);
    void contextLost() override { mHandle = 0; }

private:
    int mNumIndices;
    int mMaxIndex = -1;
    RenderBackend::Handle mHandle = 0;
    std::vector<std::uint16_t> mCopy;
};

} // namespace platform
