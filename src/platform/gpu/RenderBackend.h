#pragma once
#include "platform/gpu/BlendFactor.h"
#include "platform/gpu/TextureFormat.h"
#include "platform/gpu/TextureSmoothing.h"
#include "platform/gpu/VertexFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

enum class BufferKind { Vertex, Index };
enum class BufferUsage { Static, Stream };

// The GPU device under the painter. Objects are named by handles (0 is none); every handle belongs
// to the context it was made on and is gone after a loss. Implementations: GlesBackend (OpenGL ES
// 3.0) and NullBackend (records what it is asked to do).
//
// Programs are GLSL ES 3.00 sources. Their conventions: vertex attributes at explicit locations
// (layout(location = n)), vertex constants in `uniform vec4 vc[N]`, texture samplers
// `uniform sampler2D fs0` to `fs7` bound to units 0 to 7.
class RenderBackend {
public:
    using Handle = std::uint32_t;
    static constexpr int kMaxSamplers = 8;
    static constexpr int kMaxAttributes = 8;

    virtual ~RenderBackend() = default;

    // --- the context ---
    virtual bool hasContext() const = 0;
    // The driver's description while a context exists.
    virtual std::string driverInfo() const = 0;
    // Simulates a loss: every object made on the context is gone.
    virtual void loseContext() = 0;
    // Makes a new context after a loss; false when none could be made.
    virtual bool createContext() = 0;
    virtual bool supportsFormat(TextureFormat format) const = 0;
    virtual int maxTextureSize() const = 0;
    // Size of the surface drawn into, in pixels.
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;

    // --- textures ---
    virtual Handle createTexture(int width, int height, TextureFormat format, int levels) = 0;
    // RGBA bytes, rows top to bottom; the texture's storage size for that level.
    virtual bool uploadTexture(Handle texture, int level, int width, int height, const void* rgba) = 0;
    virtual bool uploadCompressedTexture(Handle texture, int level, TextureFormat format, int width,
                                         int height, const void* data, std::size_t size) = 0;
    virtual void destroyTexture(Handle texture) = 0;

    // --- buffers ---
    virtual Handle createBuffer(BufferKind kind, std::size_t bytes, BufferUsage usage) = 0;
    // Writes bytes at an offset. A stream buffer may be replaced whole by writing at offset 0.
    virtual void uploadBuffer(Handle buffer, BufferKind kind, std::size_t offset, const void* data,
                              std::size_t bytes) = 0;
    virtual void destroyBuffer(Handle buffer) = 0;

    // --- programs ---
    // Compiles and links; 0 and a reason on failure.
    virtual Handle createProgram(const std::string& vertexSource, const std::string& fragmentSource,
                                 std::string& error) = 0;
    virtual void destroyProgram(Handle program) = 0;

    // --- state and drawing ---
    // Rectangles are in drawable pixels with the origin at the top left.
    virtual void setViewport(int x, int y, int width, int height) = 0;
    virtual void setScissor(bool enabled, int x, int y, int width, int height) = 0;
    virtual void clear(float r, float g, float b, float a) = 0;
    virtual void setBlendFactors(BlendFactors factors) = 0;
    virtual void setProgram(Handle program) = 0;
    // Registers vc[first] .. vc[first + registers - 1] of the current program, four floats each.
    virtual void setVertexConstants(int first, const float* data, int registers) = 0;
    // Binds a texture to sampler fs<sampler>; handle 0 unbinds.
    virtual void setTexture(int sampler, Handle texture, TextureSmoothing smoothing, bool mipmapped) = 0;
    // Binds attribute `index` to a vertex buffer; buffer 0 disables the attribute.
    virtual void setVertexAttribute(int index, Handle buffer, int byteOffset, VertexFormat format,
                                    int strideBytes) = 0;
    // Draws indexed triangles (16-bit indices) with the bound program, attributes and textures.
    virtual void drawTriangles(Handle indexBuffer, int firstIndex, int numTriangles) = 0;
    // Reads the drawn surface: RGBA bytes, rows top to bottom. False when the backend draws no pixels.
    virtual bool readPixels(int x, int y, int width, int height, std::uint8_t* rgba) = 0;
    // Shows the drawn frame.
    virtual void present() = 0;
};

} // namespace platform
