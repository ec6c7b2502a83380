/*
 * Turns quads and indexed triangles into as few backend draws as their state allows. A quad is
 * transformed on the CPU into mVertices and waits there while the BatchKey stays equal; triangle
 * runs queue in a similar way, and as both kinds share mKey and mVertices, starting one flushes
 * the other. flush() uploads what waits, picks the program and draws. In contrast, setProgram(),
 * setVertexBufferAt(), setTextureAt() and drawTriangles() go straight to the backend without a
 * flush of their own, so a caller flushes first to keep the drawing order. Cached handles hold
 * only for one context generation.
 */
#include "platform/gpu/Painter.h"

#include "platform/gpu/GpuContext.h"
#include "platform/gpu/IndexBuffer.h"
#include "platform/gpu/MissingContextError.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/VertexBuffer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

namespace platform {

namespace {
// The batch: positions are already in the projection's space; vc[0..3] hold the projection's rows.
// Batches whose quads all have a zero colour offset use a vertex without the offset (x, y, u, v,
// multiplier rgba) and programs without it, built from the same sources by the defines before them:
// WITH_OFFSET for the full vertex, ALPHA_ONLY for the program that reads only the multiplier's alpha.
// Fewer varyings are less work for every fragment in a software rasteriser.
const char* kBatchVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoords;
layout(location = 2) in vec4 aMultiplier;
uniform vec4 vc[4];
out vec2 vTexCoords;
#ifdef ALPHA_ONLY
out float vAlpha;
#else
out vec4 vMultiplier;
#endif
#ifdef WITH_OFFSET
layout(location = 3) in vec4 aOffset;
out vec4 vOffset;
#endif
void main() {
    vec4 p = vec4(aPosition, 0.0, 1.0);
    gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p));
    vTexCoords = aTexCoords;
#ifdef ALPHA_ONLY
    vAlpha = aMultiplier.a;
#else
    vMultiplier = aMultiplier;
#endif
#ifdef WITH_OFFSET
    vOffset = aOffset;
#endif
}
)";

// What every image program begins with (after its defines): the batch's varyings, the texture and
// TRANSFORMED(colour), the colour transform of a straight colour.
const char* kImageFragmentHead = R"(
precision highp float;
in vec2 vTexCoords;
#ifdef ALPHA_ONLY
in float vAlpha;
#else
in vec4 vMultiplier;
#endif
#ifdef WITH_OFFSET
in vec4 vOffset;
#define TRANSFORMED(c) ((c) * vMultiplier + vOffset)
#else
#define TRANSFORMED(c) ((c) * vMultiplier)
#endif
uniform sampler2D fs0;
out vec4 fragColor;
)";

// Textures whose colour is premultiplied by alpha: undo it, transform, premultiply again.
const char* kImageFragment = R"(void main() {
    vec4 t = texture(fs0, vTexCoords);
    vec3 c = t.a > 0.0 ? t.rgb / t.a : vec3(0.0);
    vec4 u = clamp(TRANSFORMED(vec4(c, t.a)), 0.0, 1.0);
    fragColor = vec4(u.rgb * u.a, u.a);
}
)";

// For textures that hold straight colour: nothing to divide out, but the output is still
// premultiplied, so both kinds blend alike. Red at half alpha, (1, 0, 0, 0.5), leaves as (0.5, 0,
// 0, 0.5) under an identity transform.
const char* kStraightImageFragment = R"(void main() {
    vec4 t = texture(fs0, vTexCoords);
    vec4 u = clamp(TRANSFORMED(t), 0.0, 1.0);
    fragColor = vec4(u.rgb * u.a, u.a);
}
)";

// Premultiplied textures under a transform that only scales alpha by at most 1 (the common case):
// the same result as the image program without the division, a colour above its alpha clamped
// there (CLAMP_COLOUR) as the image program clamps the undone colour at 1. Textures known to hold
// no such colour skip the clamp.
const char* kAlphaImageFragment = R"(void main() {
    vec4 t = texture(fs0, vTexCoords);
#ifdef CLAMP_COLOUR
    t.rgb = min(t.rgb, vec3(t.a));
#endif
    fragColor = t * vAlpha;
}
)";

// GLSL ES takes this directive only on the first line, and the sources above begin with a line
// break, so it has to go before them and before the defines.
const char* kVersion = "#version 300 es\n";
const char* kWithOffset = "#define WITH_OFFSET\n";
const char* kAlphaOnly = "#define ALPHA_ONLY\n";
const char* kClampedAlphaOnly = "#define ALPHA_ONLY\n#define CLAMP_COLOUR\n";

// Coloured quads (always the vertex without offset): the multiplier carries the final straight colour.
const char* kColorFragment = R"(
precision highp float;
in vec2 vTexCoords;
in vec4 vMultiplier;
out vec4 fragColor;
void main() {
    vec4 u = clamp(vMultiplier, 0.0, 1.0);
    fragColor = vec4(u.rgb * u.a, u.a);
}
)";

// Strides in bytes. They have to agree with what writeQuad() and appendRun() write and with the
// formats given to bindStream(): 2 + 2 + 4 + 4 floats make 48 bytes for the full vertex.
constexpr int kStride = Painter::kFloatsPerVertex * 4;
constexpr int kLeanStride = Painter::kLeanFloatsPerVertex * 4;
constexpr int kTriangleStride = Painter::kTriangleFloatsPerVertex * 4;
// A batch of triangle runs: 16-bit indices reach 65,536 vertices.
constexpr int kMaxRunBatchVertices = 65536;
constexpr int kMaxRunBatchIndices = Painter::kMaxBatchQuads * 6;

// Projection times a model-view: from that space to clip space.
Matrix3D projected(const Matrix3D& projection, const Matrix& m) {
    // Matrix holds x' = a*x + c*y + tx and y' = b*x + d*y + ty; the other two rows stay those of
    // the identity, so z = 0 and w = 1 pass through.
    Matrix3D mv;
    mv.set(0, 0, static_cast<float>(m.a));
    mv.set(0, 1, static_cast<float>(m.c));
    mv.set(0, 3, static_cast<float>(m.tx));
    mv.set(1, 0, static_cast<float>(m.b));
    mv.set(1, 1, static_cast<float>(m.d));
    mv.set(1, 3, static_cast<float>(m.ty));
    return Matrix3D::multiply(projection, mv);
}
} // namespace

Painter::Painter(GpuContext& context) : mContext(context) {
    mStack.reserve(64);
    setProjection(1, 1, 0, 0, 1, 1);
}

Painter::~Painter() = default;

void Painter::setProjection(double width, double height, int viewportX, int viewportY, int viewportWidth,
                            int viewportHeight) {
    // The projection and viewport are read only when a batch is drawn, so waiting quads have to go
    // out before either changes.
    flush();
    mSpaceWidth = width > 0 ? width : 1;
    mSpaceHeight = height > 0 ? height : 1;
    mViewport[0] = viewportX;
    mViewport[1] = viewportY;
    mViewport[2] = std::max(1, viewportWidth);
    mViewport[3] = std::max(1, viewportHeight);
    mProjection.identity();
    // Maps the space to clip space with y pointing down: at 800 by 600, x = 800 gives 800 * 2 /
    // 800 - 1 = 1, and y = 600 gives 600 * -2 / 600 + 1 = -1, the bottom edge.
    mProjection.set(0, 0, static_cast<float>(2.0 / mSpaceWidth));
    mProjection.set(0, 3, -1.0f);
    mProjection.set(1, 1, static_cast<float>(-2.0 / mSpaceHeight));
    mProjection.set(1, 3, 1.0f);
    for (int r = 0; r < 4; ++r)
        mProjection.row(r, mBatchConstants + r * 4);
    // The fifth register is where drawRun() puts a run's alpha. Joined runs have theirs scaled in
    // by appendRun(), so they get plain ones.
    std::fill(mBatchConstants + 16, mBatchConstants + 20, 1.0f);
    mStack.clear();
    mState = State{};
}

void Painter::pushState() {
    mStack.push_back(mState);
}

// Needs no flush: queued quads already carry their moved corners and colours, and a different
// blend mode or clip ends the batch through the key. Popping an empty stack leaves the state as it
// is.
void Painter::popState() {
    if (mStack.empty()) return;
    mState = mStack.back();
    mStack.pop_back();
}

// The rectangle is in the projection's space; the model-view does not move it. Inside another clip
// it can only narrow, and popState() brings back the outer one if pushState() came first.
void Painter::pushClipRect(const Rectangle& rect) {
    if (mState.clip)
        mState.clipRect.intersectWith(rect);
    else
        mState.clipRect = rect;
    mState.clip = true;
}

// Rounds the edges and takes the size from them, so rectangles that share an edge meet without gap
// or overlap. At a scale of 2 with the viewport at 0, x = 10.3 and width 5.1 give edges 20.6 and
// 30.8, hence 21 and 31, a width of 10.
void Painter::clipPixels(const Rectangle& r, int out[4]) const {
    double sx = mViewport[2] / mSpaceWidth, sy = mViewport[3] / mSpaceHeight;
    double l = std::floor(mViewport[0] + r.x * sx + 0.5), t = std::floor(mViewport[1] + r.y * sy + 0.5);
    double rr = std::floor(mViewport[0] + r.right() * sx + 0.5),
           b = std::floor(mViewport[1] + r.bottom() * sy + 0.5);
    out[0] = static_cast<int>(l);
    out[1] = static_cast<int>(t);
    out[2] = std::max(0, static_cast<int>(rr - l));
    out[3] = std::max(0, static_cast<int>(b - t));
}

// False means the clip covers no pixel, so the caller drops the draw before it touches the batch.
// The key holds the clip in pixels, after rounding.
bool Painter::takeStateInto(BatchKey& key) const {
    key.blend = mState.blend;
    key.clip = mState.clip;
    if (!mState.clip) return true;
    clipPixels(mState.clipRect, key.clipRect);
    return key.clipRect[2] != 0 && key.clipRect[3] != 0;
}

void Painter::prepareQuad(const BatchKey& key) {
    // The old batch has to leave before mKey is replaced, as flushQuads() takes its texture, blend
    // mode and clip from there.
    if ((mQuads > 0 && (!(key == mKey) || mQuads >= kMaxBatchQuads)) || mRuns > 0) flush();
    mKey = key;
    roomForQuad();
}

// At least doubles, so that adding quads one by one seldom copies the store: 1,000 floats with
// 1,048 needed become 2,000. Pointers into mVertices taken before this are no longer good.
void Painter::growVertices(std::size_t need) {
    mVertices.resize(std::max(need, mVertices.size() * 2));
}

void Painter::concatColorTransform(const ColorTransform& inner) {
    ColorTransform& ct = mState.color;
    ct.concatInner(inner);
    // Worked out per change, not per quad. batchTexturedQuad() picks layout and program from these
    // two flags, so code that writes the colour some other way has to renew them too.
    mState.zeroOffset = ct.off[0] == 0 && ct.off[1] == 0 && ct.off[2] == 0 && ct.off[3] == 0;
    // The alpha program does not clamp its result, so the multiplier must lie within 0 and 1: (1,
    // 1, 1, 0.5) qualifies, (1, 1, 1, 2) and (0.8, 1, 1, 1) do not.
    mState.alphaOnlyMultiplier = ct.mul[0] == 1 && ct.mul[1] == 1 && ct.mul[2] == 1 && ct.mul[3] >= 0 && ct.mul[3] <= 1;
}

// Writes the corners as (x0, y0), (x1, y0), (x0, y1), (x1, y1), the order the index pattern in
// ensureBatchResources() relies on. p needs room for four vertices of Floats each. Applying the
// model-view here lets quads with different transforms share a draw.
template <int Floats>
inline void Painter::writeQuad(float* p, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                               float v1, const float* mul, const float* off) const {
    const Matrix& m = mState.modelView;
    // Each product once; the sums are the same as a * x + c * y + tx per corner.
    const double ax0 = m.a * x0, ax1 = m.a * x1, cy0 = m.c * y0, cy1 = m.c * y1;
    const double bx0 = m.b * x0, bx1 = m.b * x1, dy0 = m.d * y0, dy1 = m.d * y1;
    const float xs[4] = {static_cast<float>(ax0 + cy0 + m.tx), static_cast<float>(ax1 + cy0 + m.tx),
                         static_cast<float>(ax0 + cy1 + m.tx), static_cast<float>(ax1 + cy1 + m.tx)};
    const float ys[4] = {static_cast<float>(bx0 + dy0 + m.ty), static_cast<float>(bx1 + dy0 + m.ty),
                         static_cast<float>(bx0 + dy1 + m.ty), static_cast<float>(bx1 + dy1 + m.ty)};
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i, p += Floats) {
        p[0] = xs[i];
        p[1] = ys[i];
        p[2] = us[i];
        p[3] = vs[i];
        p[4] = mul[0];
        p[5] = mul[1];
        p[6] = mul[2];
        p[7] = mul[3];
        // The lean vertex ends at the multiplier; off is not read then, and callers pass null.
        if constexpr (Floats == kFloatsPerVertex) {
            p[8] = off[0];
            p[9] = off[1];
            p[10] = off[2];
            p[11] = off[3];
        }
    }
}

void Painter::widenBatch() {
    // From the last vertex down, each lands at or after where it was read.
    float* base = mVertices.data();
    // With 8 floats lean and 12 full, vertex 1 moves from floats 8-15 to 12-19, over the start of
    // vertex 2 at 16, which has to be gone by then. Its own ranges overlap too, hence memmove. The
    // store must already have room for the full layout.
    for (int v = mQuads * 4 - 1; v >= 0; --v) {
        float* to = base + static_cast<std::size_t>(v) * kFloatsPerVertex;
        std::memmove(to, base + static_cast<std::size_t>(v) * kLeanFloatsPerVertex, kLeanFloatsPerVertex * 4);
        std::fill(to + kLeanFloatsPerVertex, to + kFloatsPerVertex, 0.0f);
    }
    mBatchLean = false;
}

void Painter::batchTexturedQuad(const Texture& texture, TextureSmoothing smoothing, bool mipMapping, float x0,
                                float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                                double alpha) {
    if (!texture.hasStorage()) return;
    const Handle handle = texture.handle();
    const bool mip = mipMapping && texture.mipmaps();
    const bool premultiplied = texture.premultipliedAlpha();
    const ColorTransform& ct = mState.color;
    const bool zeroOffset = mState.zeroOffset;
    const bool alphaOnly = premultiplied && zeroOffset && mState.alphaOnlyMultiplier;
    if (!joinTexturedBatch(handle, smoothing, mip, premultiplied)) return;
    // The cheaper programs and vertex draw a batch only when every quad in it allows them: the first
    // quad with an offset widens the quads before it to the full vertex.
    if (mQuads == 0)
        mBatchLean = zeroOffset;
    else if (mBatchLean && !zeroOffset)
        widenBatch();
    // Once a quad breaks the rule the flag stays false until the next batch. Earlier quads need no
    // rewrite, as their vertices hold the whole multiplier that the general programs read.
    mBatchAlphaOnly = alphaOnly && (mQuads == 0 || mBatchAlphaOnly);
    // One texture for the batch: what its latest upload held.
    mBatchColourWithinAlpha = texture.colourWithinAlpha();
    mBatchTexture = &texture;
    float a = static_cast<float>(alpha);
    float mul[4] = {ct.mul[0], ct.mul[1], ct.mul[2], ct.mul[3] * a};
    if (mBatchLean) {
        writeQuad<kLeanFloatsPerVertex>(mVertices.data() + static_cast<std::size_t>(mQuads) * 4 * kLeanFloatsPerVertex,
                                        x0, y0, x1, y1, u0, v0, u1, v1, mul, nullptr);
    } else {
        // The quad's alpha scales the whole sum, (t.a * mul + off) * alpha, so it goes into the
        // offset too: 0.6, 1, 0.2 and 0.5 give 0.3 + 0.1 = 0.4.
        float off[4] = {ct.off[0], ct.off[1], ct.off[2], ct.off[3] * a};
        writeQuad<kFloatsPerVertex>(mVertices.data() + static_cast<std::size_t>(mQuads) * 4 * kFloatsPerVertex, x0,
                                    y0, x1, y1, u0, v0, u1, v1, mul, off);
    }
    ++mQuads;
    ++mQuadsBatched;
}

void Painter::batchColoredQuad(float x0, float y0, float x1, float y1, std::uint32_t rgb, double alpha) {
    BatchKey key;
    key.textured = false;
    if (!takeStateInto(key)) return;
    prepareQuad(key);
    const ColorTransform& ct = mState.color;
    float col[4] = {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, 1.0f};
    float mul[4];
    // The colour transform is finished here, offset included, so a coloured quad fits the lean
    // vertex. Alpha is scaled after the offset is added, so that it fades the whole result.
    for (int i = 0; i < 4; ++i)
        mul[i] = col[i] * ct.mul[i] + ct.off[i];
    mul[3] *= static_cast<float>(alpha);
    mBatchLean = true; // the colour is all in the multiplier
    mBatchAlphaOnly = false;
    writeQuad<kLeanFloatsPerVertex>(mVertices.data() + static_cast<std::size_t>(mQuads) * 4 * kLeanFloatsPerVertex,
                                    x0, y0, x1, y1, 0, 0, 0, 0, mul, nullptr);
    ++mQuads;
    ++mQuadsBatched;
}

// Makes the index buffer, streams and programs on first use and again for a new context. False
// means there is no context and the caller gives up its batch; a failure to make one of them
// throws.
bool Painter::ensureBatchResources() {
    if (!mContext.hasContext()) return false;
    RenderBackend& be = mContext.backend();
    if (mResourceGeneration == mContext.generation() && mQuadIndices && mStream && mIndexStream && mImageProgram &&
        mAlphaImageProgram && mUnclampedAlphaImageProgram && mStraightImageProgram && mLeanImageProgram &&
        mLeanStraightImageProgram && mColorProgram)
        return true;
    // This also sets mQuads and mRuns to 0, which is why the flush methods copy their counts
    // before they come here. mVertices and the run totals survive, so the batch can still be
    // uploaded.
    contextLost(); // handles of an earlier context are gone
    mResourceGeneration = mContext.generation();
    std::vector<std::uint16_t> indices(static_cast<std::size_t>(kMaxBatchQuads) * 6);
    // Quad 2 starts at vertex 8 and gets 8, 9, 10 and 9, 11, 10: two triangles of the same
    // winding. The largest index, kMaxBatchQuads * 4 - 1, has to fit 16 bits, so the limit cannot
    // go above 16,384 quads.
    for (int q = 0; q < kMaxBatchQuads; ++q) {
        std::uint16_t b = static_cast<std::uint16_t>(q * 4);
        std::uint16_t* i = indices.data() + static_cast<std::size_t>(q) * 6;
        i[0] = b;
        i[1] = static_cast<std::uint16_t>(b + 1);
        i[2] = static_cast<std::uint16_t>(b + 2);
        i[3] = static_cast<std::uint16_t>(b + 1);
        i[4] = static_cast<std::uint16_t>(b + 3);
        i[5] = static_cast<std::uint16_t>(b + 2);
    }
    mQuadIndices = be.createBuffer(BufferKind::Index, indices.size() * 2, BufferUsage::Static);
    if (mQuadIndices) be.uploadBuffer(mQuadIndices, BufferKind::Index, 0, indices.data(), indices.size() * 2);
    mStream = be.createBuffer(BufferKind::Vertex, 0, BufferUsage::Stream);
    mIndexStream = be.createBuffer(BufferKind::Index, 0, BufferUsage::Stream);
    std::string error;
    // Both stages get the same defines, since a varying that the fragment source reads has to be
    // written by the vertex source or the program does not link.
    auto program = [&](const char* defines, const char* fragmentHead, const char* fragment) {
        const std::string head = std::string(kVersion) + defines;
        return be.createProgram(head + kBatchVertex, head + fragmentHead + fragment, error);
    };
    mImageProgram = program(kWithOffset, kImageFragmentHead, kImageFragment);
    mStraightImageProgram = program(kWithOffset, kImageFragmentHead, kStraightImageFragment);
    mLeanImageProgram = program("", kImageFragmentHead, kImageFragment);
    mLeanStraightImageProgram = program("", kImageFragmentHead, kStraightImageFragment);
    mAlphaImageProgram = program(kClampedAlphaOnly, kImageFragmentHead, kAlphaImageFragment);
    mUnclampedAlphaImageProgram = program(kAlphaOnly, kImageFragmentHead, kAlphaImageFragment);
    mColorProgram = program("", "", kColorFragment);
    // A zero handle left by a failure makes the next call fail the test at the top and build the
    // set anew.
    if (!mQuadIndices || !mStream || !mIndexStream || !mImageProgram || !mAlphaImageProgram ||
        !mUnclampedAlphaImageProgram || !mStraightImageProgram || !mLeanImageProgram || !mLeanStraightImageProgram ||
        !mColorProgram)
        throw std::runtime_error("the painter's GPU resources could not be made: " + error);
    return true;
}

void Painter::applyViewportAndClip(bool clip, const int rect[4]) {
    RenderBackend& be = mContext.backend();
    be.setViewport(mViewport[0], mViewport[1], mViewport[2], mViewport[3]);
    be.setScissor(clip, rect[0], rect[1], rect[2], rect[3]);
}

void Painter::flush() {
    if (mQuads > 0)
        flushQuads();
    else if (mRuns > 0)
        flushTriangles();
}

void Painter::flushQuads() {
    // Taken and zeroed first: ensureBatchResources() may reset mQuads, and without a context the
    // batch is dropped, not kept for later.
    const int quads = mQuads;
    mQuads = 0;
    ++mBatchesEnded;
    if (!ensureBatchResources()) return;
    RenderBackend& be = mContext.backend();
    const int stride = mBatchLean ? kLeanStride : kStride;
    be.uploadBuffer(mStream, BufferKind::Vertex, 0, mVertices.data(), static_cast<std::size_t>(quads) * 4 * stride);
    // The order of the tests matters. An alpha-only batch is also lean and premultiplied, as a
    // quad keeps that flag only under those conditions, so it is asked for before the general
    // cases. The program must read the layout bound below: the last two take the full vertex, the
    // others the lean one.
    Handle program = !mKey.textured      ? mColorProgram
                     : mBatchAlphaOnly    ? (mBatchColourWithinAlpha ? mUnclampedAlphaImageProgram : mAlphaImageProgram)
                     : mBatchLean         ? (mKey.premultiplied ? mLeanImageProgram : mLeanStraightImageProgram)
                     : mKey.premultiplied ? mImageProgram
                                          : mStraightImageProgram;
    be.setProgram(program);
    be.setVertexConstants(0, mBatchConstants, 4);
    be.setTexture(0, mKey.textured ? mKey.texture : 0, mKey.smoothing, mKey.mip);
    if (mBatchLean)
        bindStream({VertexFormat::Float2, VertexFormat::Float2, VertexFormat::Float4}, kLeanStride);
    else
        bindStream({VertexFormat::Float2, VertexFormat::Float2, VertexFormat::Float4, VertexFormat::Float4}, kStride);
    // The batch writes premultiplied colour whatever the texture holds.
    drawBatch(mQuadIndices, 0, quads * 2, true);
    // The batch has replaced the caller's program. Zero makes the next setProgram() send it again,
    // and drawTriangles() throws until that is done.
    mCustomProgram = 0;
}

// A negative count means the rest of the buffer: 100 indices from 20 on leave 80, so 26 triangles
// with two indices unused. A first index equal to the buffer's length is allowed and leaves none.
// The product is taken in 64 bits, as a huge count times 3 could overflow an int.
int Painter::checkedTriangles(const IndexBuffer& indices, int firstIndex, int numTriangles) {
    if (!indices.isValid()) throw MissingContextError();
    if (firstIndex < 0 || firstIndex > indices.numIndices())
        throw std::out_of_range("first index outside the index buffer");
    if (numTriangles < 0) numTriangles = (indices.numIndices() - firstIndex) / 3;
    if (static_cast<long long>(numTriangles) * 3 > indices.numIndices() - firstIndex)
        throw std::out_of_range("triangles reach past the end of the index buffer");
    return numTriangles;
}

// Queues a run or draws it at once. A lone run is kept as pointers and drawn from its own buffers;
// both are copied into the shared store only when a second joins. The buffers are not owned, so
// they have to outlive the wait, and bufferChanging() has to announce changes. The checks come
// before any flush, so a refused call leaves the queue as it was.
void Painter::batchTriangles(Handle program, const VertexBuffer& vertices, const IndexBuffer& indices,
                             int firstIndex, int numTriangles, double alpha) {
    mContext.require();
    if (!vertices.isValid()) throw MissingContextError();
    if (vertices.floatsPerVertex() < kTriangleFloatsPerVertex)
        throw std::out_of_range("vertex attribute reaches past the vertex");
    if (!program) throw std::logic_error("drawTriangles needs a program: call setProgram first");
    numTriangles = checkedTriangles(indices, firstIndex, numTriangles);
    if (numTriangles == 0) return;
    if (indices.maxIndex() >= vertices.numVertices())
        throw std::out_of_range("an index reaches past the end of a vertex buffer");

    BatchKey key;
    key.triangleProgram = program;
    if (!takeStateInto(key)) return;
    TriangleRun run;
    run.vertices = &vertices;
    run.indices = &indices;
    run.firstIndex = firstIndex;
    run.numTriangles = numTriangles;
    run.alpha = static_cast<float>(alpha);
    run.modelView = mState.modelView;
    const std::uint16_t* index = indices.copy();
    bool batchable = index && vertices.copy();
    if (batchable) {
        // Only the vertices from the lowest to the highest index used are copied. The range holds
        // at least three entries by now, so both iterators can be read.
        const auto [lowest, highest] = std::minmax_element(index + firstIndex, index + firstIndex + numTriangles * 3);
        run.lowest = *lowest;
        run.highest = *highest;
        batchable = run.highest - run.lowest < kMaxBatchedRunVertices;
    }
    if (mQuads > 0 || (mRuns > 0 && !(key == mKey))) flush();
    if (mRuns > 0) {
        // A lone run has not been copied, so mRunVertices and mRunIndexCount may hold old values
        // and its size comes from the run itself.
        const int pendingVertices =
            mRuns == 1 ? mFirstRun.highest - mFirstRun.lowest + 1 : mRunVertices;
        const int pendingIndices = mRuns == 1 ? mFirstRun.numTriangles * 3 : mRunIndexCount;
        // A run that cannot be batched is drawn right below, so what waits goes first to keep the
        // order. With 60,000 vertices waiting, a run over 6,000 more would pass 65,536 and opens a
        // new batch.
        if (!batchable || pendingVertices + run.highest - run.lowest + 1 > kMaxRunBatchVertices ||
            pendingIndices + numTriangles * 3 > kMaxRunBatchIndices)
            flush();
    }
    mKey = key;
    if (!batchable) {
        drawRun(run);
        return;
    }
    if (mRuns == 0) {
        mFirstRun = run;
    } else {
        // The totals restart here and the first run goes in ahead of the new one, so that it is
        // drawn first.
        if (mRuns == 1) {
            mRunVertices = mRunIndexCount = 0;
            appendRun(mFirstRun);
        }
        appendRun(run);
    }
    ++mRuns;
}

void Painter::appendRun(const TriangleRun& run) {
    const int span = run.highest - run.lowest + 1;
    const int count = run.numTriangles * 3;
    const std::size_t needFloats = static_cast<std::size_t>(mRunVertices + span) * kTriangleFloatsPerVertex;
    if (mVertices.size() < needFloats) mVertices.resize(std::max(needFloats, mVertices.size() * 2));
    const std::size_t needIndices = static_cast<std::size_t>(mRunIndexCount + count);
    if (mRunIndices.size() < needIndices) mRunIndices.resize(std::max(needIndices, mRunIndices.size() * 2));

    // The vertices the run reaches, moved as the program would move them and their alpha scaled.
    const Matrix& m = run.modelView;
    const int stride = run.vertices->floatsPerVertex();
    const float* in = run.vertices->copy() + static_cast<std::size_t>(run.lowest) * stride;
    float* out = mVertices.data() + static_cast<std::size_t>(mRunVertices) * kTriangleFloatsPerVertex;
    for (int v = 0; v < span; ++v, in += stride, out += kTriangleFloatsPerVertex) {
        const double x = in[0], y = in[1];
        out[0] = static_cast<float>(m.a * x + m.c * y + m.tx);
        out[1] = static_cast<float>(m.b * x + m.d * y + m.ty);
        out[2] = in[2];
        out[3] = in[3];
        out[4] = in[4];
        // Replaces the constant that drawRun() sends, which could not differ between runs of one
        // draw.
        out[5] = in[5] * run.alpha;
    }
    const std::uint16_t* from = run.indices->copy() + run.firstIndex;
    std::uint16_t* to = mRunIndices.data() + mRunIndexCount;
    // Turns indices of the source buffer into indices of the batch: with 100 vertices stored and a
    // lowest index of 20 the shift is 80, and 25 becomes 105. The shift can be negative; the sum
    // stays below 65,536 by the limit checked in batchTriangles().
    const int shift = mRunVertices - run.lowest;
    for (int i = 0; i < count; ++i)
        to[i] = static_cast<std::uint16_t>(from[i] + shift);
    mRunVertices += span;
    mRunIndexCount += count;
}

void Painter::flushTriangles() {
    const int runs = mRuns;
    mRuns = 0;
    if (runs == 1) {
        drawRun(mFirstRun);
        return;
    }
    if (!ensureBatchResources()) return;
    RenderBackend& be = mContext.backend();
    be.uploadBuffer(mStream, BufferKind::Vertex, 0, mVertices.data(),
                    static_cast<std::size_t>(mRunVertices) * kTriangleStride);
    be.uploadBuffer(mIndexStream, BufferKind::Index, 0, mRunIndices.data(),
                    static_cast<std::size_t>(mRunIndexCount) * 2);
    be.setProgram(mKey.triangleProgram);
    // Positions are already in the projection's space and alpha is scaled, so one set of constants
    // serves the joined runs.
    be.setVertexConstants(0, mBatchConstants, 5);
    bindStream({VertexFormat::Float2, VertexFormat::Float4}, kTriangleStride);
    drawBatch(mIndexStream, 0, mRunIndexCount / 3, false);
    mCustomProgram = mKey.triangleProgram;
}

// Lays the attributes end to end, their place in the list being the shader location: the lean
// formats start at bytes 0, 8 and 16, and the full vertex adds one at 32.
void Painter::bindStream(std::initializer_list<VertexFormat> formats, int stride) {
    int index = 0, offset = 0;
    for (VertexFormat format : formats) {
        // The stream's storage may have moved with this upload: its attributes are always sent.
        mBackendAttributes[static_cast<std::size_t>(index)] = {};
        bindAttribute(index++, mStream, offset, format, stride);
        offset += componentCount(format) * 4;
    }
    unbindAttributesFrom(index);
}

// Walks the set bits from first up: with bits 0, 1, 2 and 4 set and first 2, it unbinds 2 and 4.
// The loop runs on a copy, as bindAttribute() clears the same bits. Buffers set through
// setVertexBufferAt() are forgotten, so a caller has to set them again after a batch was drawn.
void Painter::unbindAttributesFrom(int first) {
    // Only those the backend has bound.
    for (unsigned stale = mBackendBound & ~((1u << first) - 1); stale; stale &= stale - 1)
        bindAttribute(std::countr_zero(stale), 0, 0, VertexFormat::Float4, 0);
    if (mCustomAttributes) mAttributes = {};
    mCustomAttributes = false;
}

void Painter::drawBatch(Handle indices, int firstIndex, int numTriangles, bool premultiplied) {
    RenderBackend& be = mContext.backend();
    be.setBlendFactors(blendFactorsFor(mKey.blend, premultiplied));
    applyViewportAndClip(mKey.clip, mKey.clipRect);
    be.drawTriangles(indices, firstIndex, numTriangles);
    ++mDrawCount;
}

// Draws from the run's own buffers, so the model-view and alpha that appendRun() works into the
// vertices travel as constants here. Without a context the run is dropped.
void Painter::drawRun(const TriangleRun& run) {
    if (!mContext.hasContext()) return;
    RenderBackend& be = mContext.backend();
    if (mCustomProgram != mKey.triangleProgram) {
        be.setProgram(mKey.triangleProgram);
        mCustomProgram = mKey.triangleProgram;
    }
    const VertexBuffer& vb = *run.vertices;
    bindAttribute(0, vb.handle(), 0, VertexFormat::Float2, vb.strideBytes());
    bindAttribute(1, vb.handle(), 8, VertexFormat::Float4, vb.strideBytes());
    unbindAttributesFrom(2);
    float constants[20];
    const Matrix3D mvp = projected(mProjection, run.modelView);
    for (int r = 0; r < 4; ++r)
        mvp.row(r, constants + r * 4);
    constants[16] = constants[17] = constants[18] = 1.0f;
    constants[19] = run.alpha;
    be.setVertexConstants(0, constants, 5);
    drawBatch(run.indices->handle(), run.firstIndex, run.numTriangles, false);
}

Matrix3D Painter::mvpMatrix() const {
    return projected(mProjection, mState.modelView);
}

// Acts at once and serves direct draws only: a batch sets its own factors in drawBatch() and
// leaves them behind, so this has to follow a flush.
void Painter::applyBlendMode(bool premultipliedAlpha) {
    mContext.require();
    mContext.backend().setBlendFactors(blendFactorsFor(mState.blend, premultipliedAlpha));
}

void Painter::setBlendFactors(BlendFactor source, BlendFactor destination) {
    mContext.require();
    mContext.backend().setBlendFactors(BlendFactors{source, destination});
}

void Painter::setProgram(std::string_view name) {
    mContext.require();
    Handle h = mContext.programHandle(name);
    if (!h) throw std::invalid_argument("Unknown program: " + std::string(name));
    if (h == mCustomProgram) return; // still current: nothing has drawn a batch since
    mContext.backend().setProgram(h);
    mCustomProgram = h;
}

void Painter::setVertexConstants(int first, const float* data, int registers) {
    mContext.require();
    if (!mCustomProgram) throw std::logic_error("vertex constants need a program: call setProgram first");
    if (first < 0 || registers <= 0 || !data) throw std::invalid_argument("bad vertex constant range");
    mContext.backend().setVertexConstants(first, data, registers);
}

// Transposed sends rows, as a program that takes dot products needs. A translation by (5, 7) then
// puts (1, 0, 0, 5) in the first register; otherwise the fourth gets (5, 7, 0, 1).
void Painter::setVertexConstantsFromMatrix(int first, const Matrix3D& m, bool transposed) {
    float v[16];
    for (int i = 0; i < 4; ++i) {
        if (transposed)
            m.row(i, v + i * 4);
        else
            m.column(i, v + i * 4);
    }
    setVertexConstants(first, v, 4);
}

void Painter::setVertexBufferAt(int index, const VertexBuffer* buffer, int floatOffset, VertexFormat format) {
    if (index < 0 || index >= RenderBackend::kMaxAttributes)
        throw std::out_of_range("vertex attribute index " + std::to_string(index));
    mContext.require();
    if (!buffer) {
        mAttributes[index] = BoundAttribute{}; // the backend lets go of it at the next draw
        return;
    }
    if (!buffer->isValid()) throw MissingContextError();
    int comps = componentCount(format);
    // With six floats to a vertex, a Float4 at offset 3 would end at 7 and is refused.
    if (floatOffset < 0 || floatOffset + comps > buffer->floatsPerVertex())
        throw std::out_of_range("vertex attribute reaches past the vertex");
    bindAttribute(index, buffer->handle(), floatOffset * 4, format, buffer->strideBytes());
    // The pointer is kept for the checks in drawTriangles(), so the buffer has to outlive its
    // place here.
    mAttributes[index] = BoundAttribute{buffer, floatOffset, comps};
    mCustomAttributes = true;
}

// Sends a binding only if it differs from the mirror in mBackendAttributes, which holds true as
// long as attribute changes go through here. An unbind is reduced to the default entry, so a
// leftover offset or format does not make two unbinds differ.
void Painter::bindAttribute(int index, Handle buffer, int byteOffset, VertexFormat format, int stride) {
    BackendAttribute want{buffer, byteOffset, format, stride};
    if (!buffer) want = BackendAttribute{};
    BackendAttribute& have = mBackendAttributes[static_cast<std::size_t>(index)];
    if (have == want) return;
    mContext.backend().setVertexAttribute(index, buffer, byteOffset, format, stride);
    have = want;
    if (buffer)
        mBackendBound |= 1u << index;
    else
        mBackendBound &= ~(1u << index);
}

// Lets go of what a batch or an earlier setVertexBufferAt() left bound and the caller has not set
// now, so that a direct draw does not read from it.
void Painter::unbindStaleAttributes() {
    for (int i = 0; i < RenderBackend::kMaxAttributes; ++i)
        if (!mAttributes[i].buffer && mBackendAttributes[i].buffer)
            bindAttribute(i, 0, 0, VertexFormat::Float4, 0);
}

// Has to be called before the contents change, as the flush draws from the buffers as they are.
void Painter::bufferChanging(Handle buffer) {
    // Runs joined by a second are copied already; a run alone is still read from its buffers.
    if (mRuns == 1 && (mFirstRun.vertices->handle() == buffer || mFirstRun.indices->handle() == buffer)) flush();
}

// OpenGL may give a deleted buffer's number to a new one. If the mirror kept it, bindAttribute()
// could take the new buffer for bound already and skip the call.
void Painter::bufferDestroyed(Handle buffer) {
    for (int i = 0; i < RenderBackend::kMaxAttributes; ++i)
        if (mBackendAttributes[i].buffer == buffer) bindAttribute(i, 0, 0, VertexFormat::Float4, 0);
}

void Painter::setTextureAt(int sampler, const Texture* texture, TextureSmoothing smoothing) {
    if (sampler < 0 || sampler >= RenderBackend::kMaxSamplers)
        throw std::out_of_range("texture sampler " + std::to_string(sampler));
    mContext.require();
    mContext.backend().setTexture(sampler, texture ? texture->handle() : 0, smoothing,
                                  texture && texture->mipmaps() && smoothing == TextureSmoothing::Trilinear);
}

void Painter::drawTriangles(const IndexBuffer& indices, int firstIndex, int numTriangles) {
    mContext.require();
    if (!mCustomProgram) throw std::logic_error("drawTriangles needs a program: call setProgram first");
    numTriangles = checkedTriangles(indices, firstIndex, numTriangles);
    if (numTriangles == 0) return;
    // Holds the buffers the caller set against the largest index in the index buffer: 99 needs 100
    // vertices. The viewport, scissor and attributes are sent only after this, so a throw leaves
    // them alone.
    for (const BoundAttribute& a : mAttributes) {
        if (!a.buffer) continue;
        if (!a.buffer->isValid()) throw MissingContextError();
        if (indices.maxIndex() >= a.buffer->numVertices())
            throw std::out_of_range("an index reaches past the end of a vertex buffer");
    }
    static const int kNoClip[4] = {0, 0, 0, 0};
    if (mState.clip) {
        int r[4];
        clipPixels(mState.clipRect, r);
        applyViewportAndClip(true, r);
    } else {
        applyViewportAndClip(false, kNoClip);
    }
    unbindStaleAttributes();
    mContext.backend().drawTriangles(indices.handle(), firstIndex, numTriangles);
    ++mDrawCount;
}

// Forgets handles without destroying them, as they went with their context, and drops waiting
// quads and runs undrawn. The attribute mirror is emptied because a new context has nothing bound.
void Painter::contextLost() {
    mQuadIndices = mStream = mIndexStream = 0;
    mImageProgram = mAlphaImageProgram = mStraightImageProgram = mColorProgram = 0;
    mLeanImageProgram = mLeanStraightImageProgram = mUnclampedAlphaImageProgram = 0;
    mCustomProgram = 0;
    mAttributes = {};
    mBackendAttributes = {};
    mBackendBound = 0;
    mQuads = 0;
    ++mBatchesEnded;
    mRuns = 0;
    mResourceGeneration = 0;
}

void Painter::programDeleted(Handle program) {
    if (mRuns > 0 && mKey.triangleProgram == program) flush(); // drawn while the program exists
    // Comes after the flush, which may have made this very program current again.
    if (mCustomProgram == program) mCustomProgram = 0;
}

} // namespace platform
