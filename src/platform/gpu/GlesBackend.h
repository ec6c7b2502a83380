/*
 * Declares a RenderBackend that reaches the GPU through one SdlGlContext it owns. Textures,
 * buffers and programs go out to callers as plain handles, and what the class remembers about each
 * one sits in tables keyed by that handle. The owner creates objects and uploads into them, then
 * sets state and draws, and present() ends the frame. After loseContext() the handles given out
 * before are dead, so callers make their objects again once createContext() has succeeded.
 */
#pragma once
#include "platform/gpu/RenderBackend.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

namespace platform {

class SdlGlContext;

// The GPU through OpenGL ES 3.0 (libepoxy) in an SDL window. A simulated loss destroys the GL
// context with every object on it; createContext() makes a new one.
class GlesBackend : public RenderBackend {
public:
    explicit GlesBackend(std::unique_ptr<SdlGlContext> context);
    // Declared here and defined where SdlGlContext is a complete type: mGl is a unique_ptr to a
    // type this header only names, and deleting it needs the full definition.
    ~GlesBackend() override;

    SdlGlContext& glContext() { return *mGl; }

    bool hasContext() const override { return mReady; }
    std::string driverInfo() const override { return mDriverInfo; }
    void loseContext() override;
    // On false GpuContext stays in its lost state, so the call can be tried again later.
    bool createContext() override;
    bool supportsFormat(TextureFormat format) const override;
    int maxTextureSize() const override { return mMaxTextureSize; }
    int drawableWidth() const override;
    int drawableHeight() const override;

    Handle createTexture(int width, int height, TextureFormat format, int levels) override;
    bool uploadTexture(Handle texture, int level, int width, int height, const void* rgba) override;
    bool uploadCompressedTexture(Handle texture, int level, TextureFormat format, int width, int height,
                                 const void* data, std::size_t size) override;
    void destroyTexture(Handle texture) override;

    // IndexBuffer::create() takes a handle of 0 as failure. Sizes are in bytes: 300 16-bit indices
    // ask for 600.
    Handle createBuffer(BufferKind kind, std::size_t bytes, BufferUsage usage) override;
    void uploadBuffer(Handle buffer, BufferKind kind, std::size_t offset, const void* data,
                      std::size_t bytes) override;
    void destroyBuffer(Handle buffer) override;

    // GpuContext::registerProgram() reads a result of 0 as failure and puts the text in `error`
    // into its exception.
    Handle createProgram(const std::string& vertexSource, const std::string& fragmentSource,
                         std::string& error) override;
    void destroyProgram(Handle program) override;

    void setViewport(int x, int y, int width, int height) override;
    void setScissor(bool enabled, int x, int y, int width, int height) override;
    void clear(float r, float g, float b, float a) override;
    void setBlendFactors(BlendFactors factors) override;
    void setProgram(Handle program) override;
    void setVertexConstants(int first, const float* data, int registers) override;
    void setTexture(int sampler, Handle texture, TextureSmoothing smoothing, bool mipmapped) override;
    void setVertexAttribute(int index, Handle buffer, int byteOffset, VertexFormat format,
                            int strideBytes) override;
    void drawTriangles(Handle indexBuffer, int firstIndex, int numTriangles) override;
    // The caller provides room for width * height * 4 bytes at `rgba`; GpuContext sizes its
    // vectors that way before calling.
    bool readPixels(int x, int y, int width, int height, std::uint8_t* rgba) override;
    void present() override;

private:
    struct ProgramInfo {
        std::vector<int> constants; // location of vc[i]
    };
    struct TextureInfo {
        int width, height;
        TextureFormat format;
        int levels;
    };
    bool setUpContext();

    std::unique_ptr<SdlGlContext> mGl;
    bool mReady = false;
    std::string mDriverInfo;
    // maxTextureSize() reports this value until it is overwritten; OpenGL ES 3.0 guarantees at
    // least 2048.
    int mMaxTextureSize = 2048;
    std::vector<int> mCompressedFormats;
    unsigned mVertexArray = 0;
    std::array<unsigned, 6> mSamplers{};
    std::unordered_map<Handle, ProgramInfo> mPrograms;
    std::unordered_map<Handle, TextureInfo> mTextures;
    std::unordered_map<Handle, std::size_t> mBufferSizes;
    Handle mCurrentProgram = 0;
    // All false at the start, which matches a fresh GL vertex array, where every attribute array
    // is disabled.
    std::array<bool, kMaxAttributes> mAttributeEnabled{};
    std::vector<std::uint8_t> mRow;
};

} // namespace platform
