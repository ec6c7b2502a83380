/*
 * Creates a vertex buffer of fixed size on the backend, fills ranges of whole vertices in it and
 * releases it through the painter. A nonzero handle marks usable storage: create sets it, dispose
 * and a context loss clear it, and upload throws once it is 0. Where a memory copy is kept, upload
 * writes the same range there and to the GPU.
 */
#include "platform/gpu/VertexBuffer.h"

#include "platform/gpu/GpuContext.h"
#include "platform/gpu/MissingContextError.h"
#include "platform/gpu/Painter.h"

#include <cstring>
#include <stdexcept>

namespace platform {

VertexBuffer::VertexBuffer(GpuContext* context, int numVertices, int floatsPerVertex)
    : GpuResource(context), mNumVertices(numVertices), mFloatsPerVertex(floatsPerVertex) {}

std::unique_ptr<VertexBuffer> VertexBuffer::create(GpuContext& context, int numVertices, int floatsPerVertex,
                                                   bool keepCopy) {
    context.require();
    if (numVertices <= 0 || floatsPerVertex <= 0 || floatsPerVertex > 64 || numVertices > (1 << 24))
        throw std::invalid_argument("vertex buffer of " + std::to_string(numVertices) + " vertices of " +
                                    std::to_string(floatsPerVertex) + " floats");
    std::unique_ptr<VertexBuffer> b(new VertexBuffer(&context, numVertices, floatsPerVertex));
    b->mHandle = context.backend().createBuffer(
        BufferKind::Vertex, static_cast<std::size_t>(numVertices) * floatsPerVertex * 4, BufferUsage::Static);
    if (!b->mHandle) throw std::runtime_error("the GPU could not make a vertex buffer");
    if (keepCopy) b->mCopy.assign(static_cast<std::size_t>(numVertices) * floatsPerVertex, 0.0f);
    return b;
}

VertexBuffer::~VertexBuffer() {
    dispose();
}

void VertexBuffer::dispose() {
    GpuContext* c = context();
    // Without a current context just the handle is dropped. Clearing it also makes a second call,
    // such as the destructor's after an explicit dispose, do nothing.
    if (mHandle && c && c->hasContext()) {
        c->painter().bufferChanging(mHandle);
        c->painter().bufferDestroyed(mHandle);
        c->backend().destroyBuffer(mHandle);
    }
    mHandle = 0;
}

void VertexBuffer::upload(const void* bytes, std::size_t byteLength, int startVertex) {
    GpuContext* c = context();
    if (!c || !c->hasContext() || !mHandle) throw MissingContextError();
    const std::size_t stride = static_cast<std::size_t>(strideBytes());
    std::size_t count = byteLength / stride;
    if (startVertex < 0 || static_cast<std::size_t>(startVertex) > static_cast<std::size_t>(mNumVertices) ||
        count > static_cast<std::size_t>(mNumVertices - startVertex))
        throw std::out_of_range("vertex data reaches past the end of the vertex buffer");
    if (count == 0) return;
    if (!bytes) throw std::invalid_argument("no vertex data");
    // The painter is told first, while the copy and the GPU data still hold the old vertices. With
    // 5 floats per vertex and startVertex 2, writing then begins at float 10 of the copy and byte
    // 40 of the buffer.
    c->painter().bufferChanging(mHandle);
    if (!mCopy.empty())
        std::memcpy(mCopy.data() + static_cast<std::size_t>(startVertex) * mFloatsPerVertex, bytes, count * stride);
    c->backend().uploadBuffer(mHandle, BufferKind::Vertex, startVertex * stride, bytes, count * stride);
}

} // namespace platform
