#pragma once
#include "platform/gpu/GpuResource.h"
#include "platform/gpu/RenderBackend.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

// A static vertex buffer of 32-bit floats on the GPU, filled from bytes (little-endian floats, as
// the memory heap holds them). Its owner rebuilds it after a context loss: the framework does not.
// One made with `keepCopy` also keeps what was written in memory, so that the painter can transform
// its vertices itself and draw several such buffers at once.
class VertexBuffer : public GpuResource {
public:
    // Raises MissingContextError without a context, std::invalid_argument for a bad size.
    static std::unique_ptr<VertexBuffer> create(GpuContext& context, int numVertices, int floatsPerVertex,
                                                bool keepCopy = false);
    ~VertexBuffer() override;

    // Writes whole vertices from bytes, starting at `startVertex`; a trailing part of a vertex is
    // dropped. Raises std::out_of_range when the data reaches past the buffer's end,
    // MissingContextError without a context or storage.
    void upload(const void* bytes, std::size_t byteLength, int startVertex = 0);
    void dispose();

    int numVertices() const { return mNumVertices; }
    int floatsPerVertex() const { return mFloatsPerVertex; }
    int strideBytes() const { return mFloatsPerVertex * 4; }
    RenderBackend::Handle handle() const { return mHandle; }
    bool isValid() const { return mHandle != 0; }
    // The floats written so far (zero where nothing was), numVertices() * floatsPerVertex() of them;
    // null unless made with `keepCopy`.
    const float* copy() const { return mCopy.empty() ? nullptr : mCopy.data(); }

protected:
    VertexBuffer(GpuContext* context, int numVertices, int floatsPerVertex);
    void contextLost() override { mHandle = 0; }

private:
    int mNumVertices, mFloatsPerVertex;
    RenderBackend::Handle mHandle = 0;
    std::vector<float> mCopy;
};

} // namespace platform
