/*
 * Manages one fixed-size GPU buffer of 16-bit indices, from create() through any number of
 * upload() calls to dispose(). Each upload is checked against the size, scanned for its largest
 * index, copied to memory if asked for, and then sent to the backend. The handle doubles as the
 * state: 0 means no storage, after dispose() or a context loss, and upload() then throws.
 */
#include "platform/gpu/IndexBuffer.h"

#include "platform/gpu/GpuContext.h"
#include "platform/gpu/MissingContextError.h"
#include "platform/gpu/Painter.h"

#include <stdexcept>

namespace platform {

IndexBuffer::IndexBuffer(GpuContext* context, int numIndices)
    : GpuResource(context), mNumIndices(numIndices) {}

std::unique_ptr<IndexBuffer> IndexBuffer::create(GpuContext& context, int numIndices, bool keepCopy) {
    context.require();
    // The cap is 67,108,864 indices, or 128 MiB at two bytes each.
    if (numIndices <= 0 || numIndices > (1 << 26))
        throw std::invalid_argument("index buffer of " + std::to_string(numIndices) + " indices");
    // The constructor is protected, so std::make_unique could not call it. If a later step throws,
    // the unique_ptr destroys the object, which also takes it off the context's list.
    std::unique_ptr<IndexBuffer> b(new IndexBuffer(&context, numIndices));
    b->mHandle = context.backend().createBuffer(BufferKind::Index, static_cast<std::size_t>(numIndices) * 2,
                                                BufferUsage::Static);
    if (!b->mHandle) throw std::runtime_error("the GPU could not make an index buffer");
    if (keepCopy) b->mCopy.assign(static_cast<std::size_t>(numIndices), 0);
    return b;
}

IndexBuffer::~IndexBuffer() {
    dispose();
}

// May be called repeatedly, and the destructor relies on that. Without a live context the handle
// is only forgotten, since the storage went with the context.
void IndexBuffer::dispose() {
    GpuContext* c = context();
    if (mHandle && c && c->hasContext()) {
        c->painter().bufferChanging(mHandle);
        c->backend().destroyBuffer(mHandle);
    }
    mHandle = 0;
}

void IndexBuffer::upload(const void* bytes, std::size_t byteLength, int startIndex) {
    GpuContext* c = context();
    if (!c || !c->hasContext() || !mHandle) throw MissingContextError();
    // Rounds down to whole indices: 7 bytes give 3.
    std::size_t count = byteLength / 2;
    // Subtracts instead of adding, so a huge count cannot overflow the test; the two checks before
    // it keep the difference from going negative. A start equal to mNumIndices passes only with no
    // indices to write.
    if (startIndex < 0 || startIndex > mNumIndices ||
        count > static_cast<std::size_t>(mNumIndices - startIndex))
        throw std::out_of_range("index data reaches past the end of the index buffer");
    if (count == 0) return;
    if (!bytes) throw std::invalid_argument("no index data");
    // Told before the write, while the buffer still holds its old contents.
    c->painter().bufferChanging(mHandle);
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    for (std::size_t i = 0; i < count; ++i) {
        // Low byte first: 0x34 0x12 becomes 0x1234, or 4660.
        int v = p[2 * i] | (p[2 * i + 1] << 8);
        // Only ever grows. Overwriting the largest index with a smaller one keeps the old maximum,
        // so the value is an upper bound on what the buffer holds.
        if (v > mMaxIndex) mMaxIndex = v;
        if (!mCopy.empty()) mCopy[static_cast<std::size_t>(startIndex) + i] = static_cast<std::uint16_t>(v);
    }
    c->backend().uploadBuffer(mHandle, BufferKind::Index, static_cast<std::size_t>(startIndex) * 2, bytes,
                              count * 2);
}

} // namespace platform
