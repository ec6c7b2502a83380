/*
 * Carries out backend calls in memory: an object becomes a record in a vector, and a draw becomes
 * a copy of the state gathered before it. Creating takes a number from one shared counter, and
 * later calls find the record by a linear scan that passes over dead ones. Records are marked dead
 * and not erased, so handles of destroyed objects or of a lost context resolve to nothing. The set
 * calls fill mState, mProgram and mBlend, which drawTriangles() joins into a DrawCall, so they
 * have to come before the draw they are meant for.
 */
#include "platform/gpu/NullBackend.h"

#include <algorithm>
#include <cstring>

namespace platform {

NullBackend::NullBackend(int width, int height) : mWidth(width), mHeight(height) {
    mDraws.reserve(256);
}

// Keeps mNext, the recorded draws, the blend factors and the viewport; the program and the
// texture, attribute and scissor state go back to their defaults. A second call while the context
// is gone does nothing.
void NullBackend::loseContext() {
    if (!mHasContext) return;
    mHasContext = false;
    for (auto& t : mTextures)
        t.alive = false;
    for (auto& b : mBuffers)
        b.alive = false;
    for (auto& p : mPrograms)
        p.alive = false;
    mProgram = 0;
    mState = DrawCall{};
}

// Asked while a context exists, it answers true and leaves mContexts alone. Objects of a lost
// context stay dead, so their owners have to create them again.
bool NullBackend::createContext() {
    if (mHasContext) return true;
    mHasContext = true;
    ++mContexts;
    return true;
}

bool NullBackend::supportsFormat(TextureFormat format) const {
    switch (format) {
    case TextureFormat::Rgba8:
        return true;
    case TextureFormat::Dxt1:
    case TextureFormat::Dxt5:
        return mDxt;
    case TextureFormat::Etc2Rgb8:
    case TextureFormat::Etc2Rgba8:
        return mEtc2;
    }
    return false;
}

// Handle 0 matches nothing, as numbering starts at 1. The pointer goes into the vector, so it is
// good only until the next create call, which may move the records.
NullBackend::TextureRecord* NullBackend::findTexture(Handle h) {
    for (auto& t : mTextures)
        if (t.handle == h && t.alive) return &t;
    return nullptr;
}
NullBackend::BufferRecord* NullBackend::findBuffer(Handle h) {
    for (auto& b : mBuffers)
        if (b.handle == h && b.alive) return &b;
    return nullptr;
}
NullBackend::ProgramRecord* NullBackend::findProgram(Handle h) {
    for (auto& p : mPrograms)
        if (p.handle == h && p.alive) return &p;
    return nullptr;
}
const NullBackend::TextureRecord* NullBackend::texture(Handle h) const {
    return const_cast<NullBackend*>(this)->findTexture(h);
}
const NullBackend::BufferRecord* NullBackend::buffer(Handle h) const {
    return const_cast<NullBackend*>(this)->findBuffer(h);
}
const NullBackend::ProgramRecord* NullBackend::program(Handle h) const {
    return const_cast<NullBackend*>(this)->findProgram(h);
}
std::size_t NullBackend::liveTextures() const {
    return std::count_if(mTextures.begin(), mTextures.end(), [](auto& t) { return t.alive; });
}
std::size_t NullBackend::liveBuffers() const {
    return std::count_if(mBuffers.begin(), mBuffers.end(), [](auto& b) { return b.alive; });
}
std::size_t NullBackend::livePrograms() const {
    return std::count_if(mPrograms.begin(), mPrograms.end(), [](auto& p) { return p.alive; });
}

RenderBackend::Handle NullBackend::createTexture(int width, int height, TextureFormat format, int levels) {
    if (!mHasContext || width <= 0 || height <= 0 || !supportsFormat(format)) return 0;
    TextureRecord t;
    t.handle = mNext++;
    t.width = width;
    t.height = height;
    t.format = format;
    t.levels = levels;
    mTextures.push_back(t);
    return t.handle;
}

bool NullBackend::uploadTexture(Handle texture, int level, int width, int height, const void* rgba) {
    TextureRecord* t = findTexture(texture);
    if (!t || !rgba || level < 0 || level >= t->levels || t->format != TextureFormat::Rgba8) return false;
    // A level halves the size per step, rounding down and stopping at 1: a 5 by 3 texture has
    // levels of 5x3, 2x1 and 1x1. The bytes are not kept, only the count of uploads.
    if (width != std::max(1, t->width >> level) || height != std::max(1, t->height >> level)) return false;
    ++t->uploads;
    return true;
}

bool NullBackend::uploadCompressedTexture(Handle texture, int level, TextureFormat format, int width,
                                          int height, const void* data, std::size_t size) {
    TextureRecord* t = findTexture(texture);
    if (!t || !data || t->format != format || level < 0 || level >= t->levels) return false;
    if (width != std::max(1, t->width >> level) || height != std::max(1, t->height >> level)) return false;
    // Blocks cover 4 by 4 pixels and a part block counts whole: 10 by 5 gives 3 * 2 = 6 blocks,
    // times the bytes of one block.
    std::size_t expected = static_cast<std::size_t>((width + 3) / 4) *
                           static_cast<std::size_t>((height + 3) / 4) * blockBytes(format);
    if (size != expected) return false;
    ++t->uploads;
    return true;
}

void NullBackend::destroyTexture(Handle texture) {
    if (TextureRecord* t = findTexture(texture)) t->alive = false;
}

RenderBackend::Handle NullBackend::createBuffer(BufferKind kind, std::size_t bytes, BufferUsage usage) {
    if (!mHasContext) return 0;
    BufferRecord b;
    b.handle = mNext++;
    b.kind = kind;
    b.usage = usage;
    b.size = bytes;
    // A static buffer has its full size from the start, filled with zeros, so uploads only write
    // inside it; a stream buffer's data stays empty until an upload is kept.
    if (usage == BufferUsage::Static) b.data.assign(bytes, 0);
    mBuffers.push_back(std::move(b));
    return mBuffers.back().handle;
}

void NullBackend::uploadBuffer(Handle buffer, BufferKind, std::size_t offset, const void* data,
                               std::size_t bytes) {
    BufferRecord* b = findBuffer(buffer);
    if (!b || !data) return;
    b->streamed = bytes;
    if (b->usage == BufferUsage::Stream) {
        if (offset + bytes > b->size) b->size = offset + bytes; // a stream buffer grows on demand
        if (mKeepStream) {
            if (b->data.size() < offset + bytes) b->data.resize(offset + bytes);
            std::memcpy(b->data.data() + offset, data, bytes);
        }
        return;
    }
    // The first test keeps the subtraction from wrapping below zero. With a size of 100, 20 bytes
    // at offset 90 are refused whole, since only 10 are left.
    if (offset > b->size || bytes > b->size - offset) return;
    std::memcpy(b->data.data() + offset, data, bytes);
}

void NullBackend::destroyBuffer(Handle buffer) {
    if (BufferRecord* b = findBuffer(buffer)) b->alive = false;
}

RenderBackend::Handle NullBackend::createProgram(const std::string& vertexSource,
                                                 const std::string& fragmentSource, std::string& error) {
    if (!mHasContext) {
        error = "no context";
        return 0;
    }
    // Sources that ask for it fail, so that tests can follow the error path.
    if (vertexSource.find("#error") != std::string::npos ||
        fragmentSource.find("#error") != std::string::npos) {
        error = "compile error (#error directive)";
        return 0;
    }
    ProgramRecord p;
    p.handle = mNext++;
    p.vertexSource = vertexSource;
    p.fragmentSource = fragmentSource;
    // 128 registers of four floats, zeroed; setVertexConstants() takes its limit from this size.
    p.constants.assign(128 * 4, 0.0f);
    mPrograms.push_back(std::move(p));
    return mPrograms.back().handle;
}

void NullBackend::destroyProgram(Handle program) {
    if (ProgramRecord* p = findProgram(program)) p->alive = false;
    if (mProgram == program) mProgram = 0;
}

void NullBackend::setViewport(int x, int y, int width, int height) {
    mViewport[0] = x;
    mViewport[1] = y;
    mViewport[2] = width;
    mViewport[3] = height;
}

void NullBackend::setScissor(bool enabled, int x, int y, int width, int height) {
    mState.scissor = enabled;
    mState.scissorRect[0] = x;
    mState.scissorRect[1] = y;
    mState.scissorRect[2] = width;
    mState.scissorRect[3] = height;
}

void NullBackend::clear(float r, float g, float b, float a) {
    mClearColor[0] = r;
    mClearColor[1] = g;
    mClearColor[2] = b;
    mClearColor[3] = a;
    ++mClears;
}

void NullBackend::setVertexConstants(int first, const float* data, int registers) {
    ProgramRecord* p = findProgram(mProgram);
    if (!p || !data || first < 0 || registers <= 0) return;
    // A range that passes the end is dropped whole, not cut: first 126 with 3 registers needs 516
    // floats where 512 exist.
    if (static_cast<std::size_t>((first + registers) * 4) > p->constants.size()) return;
    std::memcpy(p->constants.data() + first * 4, data, sizeof(float) * 4 * registers);
}

void NullBackend::setTexture(int sampler, Handle texture, TextureSmoothing smoothing, bool) {
    if (sampler < 0 || sampler >= kMaxSamplers) return;
    mState.textures[sampler] = texture;
    mState.smoothing[sampler] = smoothing;
}

void NullBackend::setVertexAttribute(int index, Handle buffer, int byteOffset, VertexFormat, int) {
    if (index < 0 || index >= kMaxAttributes) return;
    mState.attributeBuffers[index] = buffer;
    mState.attributeOffsets[index] = byteOffset;
}

void NullBackend::drawTriangles(Handle indexBuffer, int firstIndex, int numTriangles) {
    if (!mHasContext) return;
    DrawCall& d = mDraws.emplace_back(mState); // made in place: the record is large
    d.program = mProgram;
    d.blend = mBlend;
    d.indexBuffer = indexBuffer;
    d.firstIndex = firstIndex;
    d.numTriangles = numTriangles;
    // Copied by value, so later changes to the program leave this record as it was. Without a live
    // program the constants stay zero.
    if (const ProgramRecord* p = findProgram(mProgram))
        std::memcpy(d.constants.data(), p->constants.data(), sizeof(float) * d.constants.size());
}

} // namespace platform
