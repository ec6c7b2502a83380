#pragma once
#include "platform/gpu/RenderBackend.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A backend without a GPU. It keeps a record of what it was asked to do (textures, buffers,
// programs, constants, blend factors and every draw call) so that tests can assert on it. Handles
// count up from 1 and are never reused within one backend, so a handle from before a loss never
// names an object of the new context.
class NullBackend : public RenderBackend {
public:
    struct DrawCall {
        Handle program = 0;
        std::array<Handle, kMaxSamplers> textures{};
        std::array<TextureSmoothing, kMaxSamplers> smoothing{};
        BlendFactors blend;
        Handle indexBuffer = 0;
        int firstIndex = 0;
        int numTriangles = 0;
        bool scissor = false;
        int scissorRect[4] = {0, 0, 0, 0};
        // The first constants of the program at the time of the draw (vc[0] .. vc[7]).
        std::array<float, 32> constants{};
        std::array<Handle, kMaxAttributes> attributeBuffers{};
        std::array<int, kMaxAttributes> attributeOffsets{};
    };
    struct TextureRecord {
        Handle handle = 0;
        int width = 0, height = 0;
        TextureFormat format = TextureFormat::Rgba8;
        int levels = 1;
        int uploads = 0;
        bool alive = true;
    };
    struct BufferRecord {
        Handle handle = 0;
        BufferKind kind = BufferKind::Vertex;
        BufferUsage usage = BufferUsage::Static;
        std::size_t size = 0;
        std::vector<std::uint8_t> data; // kept for static buffers, and stream buffers when asked
        std::size_t streamed = 0;       // bytes written by the last upload
        bool alive = true;
    };
    struct ProgramRecord {
        Handle handle = 0;
        std::string vertexSource, fragmentSource;
        std::vector<float> constants; // vc registers, four floats each
        bool alive = true;
    };

    explicit NullBackend(int width = 1280, int height = 720);

    bool hasContext() const override { return mHasContext; }
    std::string driverInfo() const override { return "Null renderer (recording)"; }
    void loseContext() override;
    bool createContext() override;
    bool supportsFormat(TextureFormat format) const override;
    int maxTextureSize() const override { return 4096; }
    int drawableWidth() const override { return mWidth; }
    int drawableHeight() const override { return mHeight; }

    Handle createTexture(int width, int height, TextureFormat format, int levels) override;
    bool uploadTexture(Handle texture, int level, int width, int height, const void* rgba) override;
    bool uploadCompressedTexture(Handle texture, int level, TextureFormat format, int width, int height,
                                 const void* data, std::size_t size) override;
    void destroyTexture(Handle texture) override;

    Handle createBuffer(BufferKind kind, std::size_t bytes, BufferUsage usage) override;
    void uploadBuffer(Handle buffer, BufferKind kind, std::size_t offset, const void* data,
                      std::size_t bytes) override;
    void destroyBuffer(Handle buffer) override;

    Handle createProgram(const std::string& vertexSource, const std::string& fragmentSource,
                         std::string& error) override;
    void destroyProgram(Handle program) override;

    void setViewport(int x, int y, int width, int height) override;
    void setScissor(bool enabled, int x, int y, int width, int height) override;
    void clear(float r, float g, float b, float a) override;
    void setBlendFactors(BlendFactors factors) override { mBlend = factors; }
    void setProgram(Handle program) override { mProgram = program; }
    void setVertexConstants(int first, const float* data, int registers) override;
    void setTexture(int sampler, Handle texture, TextureSmoothing smoothing, bool mipmapped) override;
    void setVertexAttribute(int index, Handle buffer, int byteOffset, VertexFormat format,
                            int strideBytes) override;
    void drawTriangles(Handle indexBuffer, int firstIndex, int numTriangles) override;
    bool readPixels(int, int, int, int, std::uint8_t*) override { return false; }
    void present() override { ++mPresents; }

    // --- for tests ---
    void setDrawableSize(int width, int height) {
        mWidth = width;
        mHeight = height;
    }
    void setSupportedCompressed(bool dxt, bool etc2) {
        mDxt = dxt;
        mEtc2 = etc2;
    }
    // Keep the bytes written into stream buffers (off by default: the batch is large).
    void setKeepStreamData(bool keep) { mKeepStream = keep; }
    const std::vector<DrawCall>& drawCalls() const { return mDraws; }
    void clearDrawCalls() { mDraws.clear(); }
    const TextureRecord* texture(Handle h) const;
    const BufferRecord* buffer(Handle h) const;
    const ProgramRecord* program(Handle h) const;
    std::size_t liveTextures() const;
    std::size_t liveBuffers() const;
    std::size_t livePrograms() const;
    int presents() const { return mPresents; }
    int clears() const { return mClears; }
    const float* lastClearColor() const { return mClearColor; }
    const int* viewport() const { return mViewport; }
    BlendFactors blendFactors() const { return mBlend; }
    int contextsCreated() const { return mContexts; }

private:
    TextureRecord* findTexture(Handle h);
    BufferRecord* findBuffer(Handle h);
    ProgramRecord* findProgram(Handle h);

    int mWidth, mHeight;
    bool mHasContext = true;
    bool mDxt = true, mEtc2 = true;
    bool mKeepStream = false;
    Handle mNext = 1;
    int mContexts = 1;
    std::vector<TextureRecord> mTextures;
    std::vector<BufferRecord> mBuffers;
    std::vector<ProgramRecord> mPrograms;
    std::vector<DrawCall> mDraws;
    DrawCall mState;
    Handle mProgram = 0;
    BlendFactors mBlend;
    int mViewport[4] = {0, 0, 0, 0};
    float mClearColor[4] = {0, 0, 0, 0};
    int mPresents = 0;
    int mClears = 0;
};

} // namespace platform
