/*
 * Carries out the renderer's calls on an OpenGL ES context. Handles are the GL object names
 * themselves; tables of textures, buffers and programs record what was created, and calls check
 * them so that 0 or an unknown handle does not reach GL as an object to work on. setUpContext()
 * makes the fixed state and empties the tables, both at construction and after a lost context is
 * made again, so resources must then be created anew. While no context is ready, drawing and
 * resource calls do nothing or report failure. Callers count y from the top, GL from the bottom;
 * the conversion happens here.
 */
#include "platform/gpu/GlesBackend.h"

#include "platform/gpu/SdlGlContext.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

namespace platform {

namespace {
// The result serves both as the internal format for uploads and as the value supportsFormat()
// looks up in the driver's list.
GLenum glFormat(TextureFormat f) {
    switch (f) {
    case TextureFormat::Dxt1:
        return 0x83F0; // COMPRESSED_RGB_S3TC_DXT1_EXT
    case TextureFormat::Dxt5:
        return 0x83F3; // COMPRESSED_RGBA_S3TC_DXT5_EXT
    case TextureFormat::Etc2Rgb8:
        return GL_COMPRESSED_RGB8_ETC2;
    case TextureFormat::Etc2Rgba8:
        return GL_COMPRESSED_RGBA8_ETC2_EAC;
    case TextureFormat::Rgba8:
        return GL_RGBA8;
    }
    return GL_RGBA8;
}

GLenum glFactor(BlendFactor f) {
    switch (f) {
    case BlendFactor::Zero:
        return GL_ZERO;
    case BlendFactor::One:
        return GL_ONE;
    case BlendFactor::SourceAlpha:
        return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSourceAlpha:
        return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DestinationAlpha:
        return GL_DST_ALPHA;
    case BlendFactor::OneMinusDestinationAlpha:
        return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::SourceColor:
        return GL_SRC_COLOR;
    case BlendFactor::OneMinusSourceColor:
        return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::DestinationColor:
        return GL_DST_COLOR;
    case BlendFactor::OneMinusDestinationColor:
        return GL_ONE_MINUS_DST_COLOR;
    }
    return GL_ONE;
}

// Index into mSamplers: two slots per smoothing mode, the second for mipmapped use. Bilinear with
// mipmaps gives 1 * 2 + 1 = 3. setUpContext() fills the array in the same order, so the two must
// change together.
int samplerIndex(TextureSmoothing s, bool mip) {
    int i = s == TextureSmoothing::None ? 0 : s == TextureSmoothing::Bilinear ? 1 : 2;
    return i * 2 + (mip ? 1 : 0);
}

// Returns 0 and fills `error` when the source does not compile; on success `error` is left as it
// was. The caller owns the returned shader.
GLuint compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint s = glCreateShader(kind);
    const char* src = source.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        // One byte less than the buffer, which starts zeroed, so the log stays terminated even
        // when it is cut.
        glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

// Takes ownership of the context, which must already exist. A backend that was constructed is
// therefore ready for use; otherwise the constructor throws.
GlesBackend::GlesBackend(std::unique_ptr<SdlGlContext> context) : mGl(std::move(context)) {
    if (!mGl || !mGl->hasContext()) throw std::invalid_argument("GlesBackend needs a GL context");
    if (!setUpContext()) throw std::runtime_error("the GL context is not OpenGL ES 3.0 or later");
}

GlesBackend::~GlesBackend() = default; // the objects go with the context

// Runs for the first context and again for each new one. Nothing from an earlier context may
// survive here, since its object names mean nothing in the new one.
bool GlesBackend::setUpContext() {
    mGl->makeCurrent();
    // The version comes as ten times the major number plus the minor, so 30 is 3.0. Sampler and
    // vertex array objects, used below, need it.
    if (epoxy_gl_version() < 30) return false;
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    mDriverInfo = std::string(version ? version : "OpenGL ES") + " (" + (renderer ? renderer : "?") + ")";
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &mMaxTextureSize);
    GLint n = 0;
    glGetIntegerv(GL_NUM_COMPRESSED_TEXTURE_FORMATS, &n);
    mCompressedFormats.assign(static_cast<std::size_t>(std::max(0, n)), 0);
    if (n > 0) glGetIntegerv(GL_COMPRESSED_TEXTURE_FORMATS, mCompressedFormats.data());
    // One vertex array stays bound for the life of the context. It holds the attribute settings
    // and the index buffer binding, so setVertexAttribute() and drawTriangles() work on it without
    // binding it.
    glGenVertexArrays(1, &mVertexArray);
    glBindVertexArray(mVertexArray);
    glGenSamplers(static_cast<GLsizei>(mSamplers.size()), mSamplers.data());
    // Rows are None, Bilinear and the remaining smoothing mode. With mipmaps, the first two take
    // the nearest level and the third blends between two levels. Magnification has no levels, so
    // it is only nearest or linear.
    for (int s = 0; s < 3; ++s) {
        for (int mip = 0; mip < 2; ++mip) {
            GLuint sm = mSamplers[static_cast<std::size_t>(s * 2 + mip)];
            GLint mag = s == 0 ? GL_NEAREST : GL_LINEAR;
            GLint min = s == 0   ? (mip ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST)
                        : s == 1 ? (mip ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR)
                                 : (mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
            glSamplerParameteri(sm, GL_TEXTURE_MAG_FILTER, mag);
            glSamplerParameteri(sm, GL_TEXTURE_MIN_FILTER, min);
            glSamplerParameteri(sm, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glSamplerParameteri(sm, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
    }
    glEnable(GL_BLEND);
    // The blend for colour already multiplied by its alpha, matching the defaults of BlendFactors.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The tables, the current program and the attribute flags mirror GL state, so they return to
    // what a fresh context has. A stale enabled flag would make setVertexAttribute() skip the
    // enable call the new context needs.
    mPrograms.clear();
    mTextures.clear();
    mBufferSizes.clear();
    mCurrentProgram = 0;
    mAttributeEnabled = {};
    mReady = true;
    return true;
}

// The GL objects are not deleted one by one, as they go with the context. mReady falls first and
// makes the other calls no-ops until createContext() succeeds; a second call does nothing.
void GlesBackend::loseContext() {
    if (!mReady) return;
    mReady = false;
    mGl->destroyContext();
    mPrograms.clear();
    mTextures.clear();
    mBufferSizes.clear();
}

// Does nothing when a context is ready. After a success the tables are empty, and the caller has
// to create its textures, buffers and programs again.
bool GlesBackend::createContext() {
    if (mReady) return true;
    std::string error;
    if (!mGl->makeContext(error)) return false;
    return setUpContext();
}

bool GlesBackend::supportsFormat(TextureFormat format) const {
    if (format == TextureFormat::Rgba8) return true;
    int f = static_cast<int>(glFormat(format));
    return std::find(mCompressedFormats.begin(), mCompressedFormats.end(), f) != mCompressedFormats.end();
}

int GlesBackend::drawableWidth() const {
    int w, h;
    mGl->drawableSize(w, h);
    return w;
}

int GlesBackend::drawableHeight() const {
    int w, h;
    mGl->drawableSize(w, h);
    return h;
}

// Returns 0 on bad sizes or an unsupported format. Only Rgba8 gets its storage here; a compressed
// texture gets each level's storage from uploadCompressedTexture(). Binding happens on unit 0, so
// it replaces the texture set there for sampler 0.
RenderBackend::Handle GlesBackend::createTexture(int width, int height, TextureFormat format, int levels) {
    if (!mReady || width <= 0 || height <= 0 || levels <= 0 || !supportsFormat(format)) return 0;
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // GL treats a mipmapped texture as incomplete unless every level up to this limit exists. The
    // default limit is far higher, so a texture with fewer levels than a full chain needs it
    // lowered: 3 levels give 2.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, levels - 1);
    if (format == TextureFormat::Rgba8) {
        for (int l = 0; l < levels; ++l)
            glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, std::max(1, width >> l), std::max(1, height >> l), 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    mTextures[t] = TextureInfo{width, height, format, levels};
    return t;
}

bool GlesBackend::uploadTexture(Handle texture, int level, int width, int height, const void* rgba) {
    auto it = mTextures.find(texture);
    if (!mReady || it == mTextures.end() || !rgba || it->second.format != TextureFormat::Rgba8) return false;
    const TextureInfo& info = it->second;
    // The size must be exactly that of the level, halved per level and never below 1. An 8 by 2
    // texture has 4 by 1 at level 1 and 2 by 1 at level 2.
    if (level < 0 || level >= info.levels || width != std::max(1, info.width >> level) ||
        height != std::max(1, info.height >> level))
        return false;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return glGetError() == GL_NO_ERROR;
}

bool GlesBackend::uploadCompressedTexture(Handle texture, int level, TextureFormat format, int width,
                                          int height, const void* data, std::size_t size) {
    auto it = mTextures.find(texture);
    if (!mReady || it == mTextures.end() || !data || it->second.format != format) return false;
    const TextureInfo& info = it->second;
    if (level < 0 || level >= info.levels || width != std::max(1, info.width >> level) ||
        height != std::max(1, info.height >> level))
        return false;
    // Compressed data comes in blocks of 4 by 4 pixels, with partial blocks counted whole: 10 by 6
    // pixels take 3 * 2 = 6 blocks, and a 1 by 1 level still takes one.
    std::size_t expected = static_cast<std::size_t>((width + 3) / 4) *
                           static_cast<std::size_t>((height + 3) / 4) * blockBytes(format);
    if (size != expected) return false;
    // Clears errors left by earlier calls, so that the check after the upload speaks for this
    // upload alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glCompressedTexImage2D(GL_TEXTURE_2D, level, glFormat(format), width, height, 0,
                           static_cast<GLsizei>(size), data);
    return glGetError() == GL_NO_ERROR;
}

void GlesBackend::destroyTexture(Handle texture) {
    // Erasing from the table doubles as the check: an unknown or already destroyed handle erases
    // nothing and returns here.
    if (!mReady || !mTextures.erase(texture)) return;
    GLuint t = texture;
    glDeleteTextures(1, &t);
}

// Static buffers keep their size in the table, and uploadBuffer() checks ranges against it. Stream
// buffers store the largest size_t instead, as a mark that tells uploadBuffer() to replace the
// storage.
RenderBackend::Handle GlesBackend::createBuffer(BufferKind kind, std::size_t bytes, BufferUsage usage) {
    if (!mReady) return 0;
    GLuint b = 0;
    glGenBuffers(1, &b);
    GLenum target = kind == BufferKind::Vertex ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
    glBindBuffer(target, b);
    if (bytes > 0)
        glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr,
                     usage == BufferUsage::Static ? GL_STATIC_DRAW : GL_STREAM_DRAW);
    // A stream buffer has no fixed size: every upload replaces it whole.
    mBufferSizes[b] = usage == BufferUsage::Stream ? static_cast<std::size_t>(-1) : bytes;
    return b;
}

// For a stream buffer `offset` is ignored and the data becomes the whole content. For a static one
// the range must fit, or nothing is written.
void GlesBackend::uploadBuffer(Handle buffer, BufferKind kind, std::size_t offset, const void* data,
                               std::size_t bytes) {
    auto it = mBufferSizes.find(buffer);
    if (!mReady || it == mBufferSizes.end() || !data || bytes == 0) return;
    GLenum target = kind == BufferKind::Vertex ? GL_ARRAY_BUFFER : GL_ELEMENT_ARRAY_BUFFER;
    glBindBuffer(target, buffer);
    if (it->second == static_cast<std::size_t>(-1)) {
        // A stream buffer: replaced whole each time, so the driver need not wait for earlier draws.
        glBufferData(target, static_cast<GLsizeiptr>(bytes), data, GL_STREAM_DRAW);
        return;
    }
    // Compared by subtraction so that offset + bytes cannot overflow. With size 100 and offset 80,
    // up to 20 bytes pass.
    if (offset > it->second || bytes > it->second - offset) return;
    glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
}

void GlesBackend::destroyBuffer(Handle buffer) {
    if (!mReady || !mBufferSizes.erase(buffer)) return;
    GLuint b = buffer;
    glDeleteBuffers(1, &b);
}

// Compiles, links and then looks up the uniforms by naming convention: the array `vc` holds the
// vertex constants, and `fs0`, `fs1` and so on are the samplers. On failure it returns 0 with the
// reason in `error` and leaves no GL objects behind.
RenderBackend::Handle GlesBackend::createProgram(const std::string& vertexSource,
                                                 const std::string& fragmentSource, std::string& error) {
    if (!mReady) {
        error = "no context";
        return 0;
    }
    GLuint vs = compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    GLuint fs = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion and live until the program goes, so neither
    // outcome of the link has to free them later.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    ProgramInfo info;
    GLint count = 0;
    glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[64];
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p, static_cast<GLuint>(i), sizeof name, nullptr, &size, &type, name);
        // GL reports an array once, usually as "vc[0]", with its element count in `size`. Both
        // spellings are accepted, while a longer name such as "vcolor" is not.
        if (std::strncmp(name, "vc", 2) == 0 && (name[2] == 0 || name[2] == '[')) {
            info.constants.resize(static_cast<std::size_t>(size));
            for (GLint k = 0; k < size; ++k) {
                std::string element = "vc[" + std::to_string(k) + "]";
                info.constants[static_cast<std::size_t>(k)] = glGetUniformLocation(p, element.c_str());
            }
        }
    }
    // glUniform1i() writes to the program in use, so this one is made current for the loop and the
    // previous one restored after it. Each sampler is tied to the texture unit of the same number
    // for good, which is what setTexture() relies on.
    glUseProgram(p);
    for (int s = 0; s < kMaxSamplers; ++s) {
        std::string name = "fs" + std::to_string(s);
        GLint loc = glGetUniformLocation(p, name.c_str());
        if (loc >= 0) glUniform1i(loc, s);
    }
    glUseProgram(mCurrentProgram);
    mPrograms[p] = std::move(info);
    return p;
}

void GlesBackend::destroyProgram(Handle program) {
    if (!mReady || !mPrograms.erase(program)) return;
    // GL keeps a deleted program alive while it is in use, so it is released first.
    // drawTriangles() then draws nothing until another program is set.
    if (mCurrentProgram == program) {
        glUseProgram(0);
        mCurrentProgram = 0;
    }
    glDeleteProgram(program);
}

void GlesBackend::setViewport(int x, int y, int width, int height) {
    if (!mReady) return;
    // Turns a top-left origin into GL's bottom-left one: in a drawable 600 high, y 10 with height
    // 100 becomes 490. The drawable's height is asked for on each call, so it follows a resize.
    glViewport(x, drawableHeight() - y - height, width, height);
}

void GlesBackend::setScissor(bool enabled, int x, int y, int width, int height) {
    if (!mReady) return;
    if (!enabled) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    // Negative sizes become 0, which clips everything; GL would reject them and keep the old
    // rectangle.
    glScissor(x, drawableHeight() - y - height, std::max(0, width), std::max(0, height));
}

// GL applies the scissor to clearing too, so a full clear needs the scissor off.
void GlesBackend::clear(float r, float g, float b, float a) {
    if (!mReady) return;
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GlesBackend::setBlendFactors(BlendFactors f) {
    if (!mReady) return;
    glBlendFunc(glFactor(f.source), glFactor(f.destination));
}

// Handle 0 is allowed and leaves no program current; an unknown handle keeps the present one.
void GlesBackend::setProgram(Handle program) {
    if (!mReady || (program && !mPrograms.count(program))) return;
    mCurrentProgram = program;
    glUseProgram(program);
}

// Writes registers of four floats each into `vc` of the current program, so setProgram() comes
// first. GL stores the values with the program, and another program does not see them.
void GlesBackend::setVertexConstants(int first, const float* data, int registers) {
    auto it = mPrograms.find(mCurrentProgram);
    if (!mReady || it == mPrograms.end() || !data || first < 0) return;
    const std::vector<int>& locs = it->second.constants;
    if (first >= static_cast<int>(locs.size())) return;
    // Registers past the end of the array are dropped: with 8 elements, first 6 and 4 registers,
    // only 2 are written.
    registers = std::min(registers, static_cast<int>(locs.size()) - first);
    if (registers <= 0 || locs[static_cast<std::size_t>(first)] < 0) return;
    glUniform4fv(locs[static_cast<std::size_t>(first)], registers, data);
}

// An unknown handle unbinds the unit. The sampler object overrides the filter settings of the
// texture, so one texture can be drawn with different smoothing without changing it.
void GlesBackend::setTexture(int sampler, Handle texture, TextureSmoothing smoothing, bool mipmapped) {
    if (!mReady || sampler < 0 || sampler >= kMaxSamplers) return;
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(sampler));
    glBindTexture(GL_TEXTURE_2D, mTextures.count(texture) ? texture : 0);
    glBindSampler(static_cast<GLuint>(sampler),
                  mSamplers[static_cast<std::size_t>(samplerIndex(smoothing, mipmapped))]);
    // Unit 0 has to be active again, because creating and uploading textures bind on the active
    // unit.
    glActiveTexture(GL_TEXTURE0);
}

// A missing or unknown buffer switches the attribute off. The flags in mAttributeEnabled spare
// enable and disable calls that would change nothing.
void GlesBackend::setVertexAttribute(int index, Handle buffer, int byteOffset, VertexFormat format,
                                     int strideBytes) {
    if (!mReady || index < 0 || index >= kMaxAttributes) return;
    GLuint i = static_cast<GLuint>(index);
    if (!buffer || !mBufferSizes.count(buffer)) {
        if (mAttributeEnabled[static_cast<std::size_t>(index)]) glDisableVertexAttribArray(i);
        mAttributeEnabled[static_cast<std::size_t>(index)] = false;
        return;
    }
    // glVertexAttribPointer() records the buffer bound at that moment, so the bind must come
    // first.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexAttribPointer(i, componentCount(format), GL_FLOAT, GL_FALSE, strideBytes,
                          reinterpret_cast<const void*>(static_cast<std::uintptr_t>(byteOffset)));
    if (!mAttributeEnabled[static_cast<std::size_t>(index)]) glEnableVertexAttribArray(i);
    mAttributeEnabled[static_cast<std::size_t>(index)] = true;
}

void GlesBackend::drawTriangles(Handle indexBuffer, int firstIndex, int numTriangles) {
    if (!mReady || !mCurrentProgram || !mBufferSizes.count(indexBuffer) || numTriangles <= 0) return;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // Indices are 16 bits wide and the offset is in bytes: firstIndex 6 starts at byte 12, and 2
    // triangles read 6 indices.
    glDrawElements(GL_TRIANGLES, numTriangles * 3, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(static_cast<std::uintptr_t>(firstIndex) * 2));
}

// `rgba` must hold width * height * 4 bytes; the first row written is the top one.
bool GlesBackend::readPixels(int x, int y, int width, int height, std::uint8_t* rgba) {
    if (!mReady || width <= 0 || height <= 0 || !rgba) return false;
    int h = drawableHeight();
    glReadPixels(x, h - y - height, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // GL rows run from the bottom: turn them over.
    std::vector<std::uint8_t>& row = mRow;
    row.resize(static_cast<std::size_t>(width) * 4);
    // Swaps rows from both ends through a row buffer kept between calls. With height 5, rows 0 and
    // 4 and rows 1 and 3 change places, and row 2 stays.
    for (int r = 0; r < height / 2; ++r) {
        std::uint8_t* a = rgba + static_cast<std::size_t>(r) * width * 4;
        std::uint8_t* b = rgba + static_cast<std::size_t>(height - 1 - r) * width * 4;
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
    return glGetError() == GL_NO_ERROR;
}

void GlesBackend::present() {
    if (mReady) mGl->swap();
}

} // namespace platform
