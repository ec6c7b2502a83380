#pragma once
#include "platform/display/BlendMode.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"
#include "platform/gpu/ColorTransform.h"
#include "platform/gpu/KeptQuads.h"
#include "platform/gpu/Matrix3D.h"
#include "platform/gpu/RenderBackend.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

namespace platform {

class GpuContext;
class IndexBuffer;
class Texture;
class VertexBuffer;

// Draws display trees. It keeps stacks of the model-view matrix, the colour transform, the blend
// mode and the clip rectangle (pushState/popState), and batches textured and coloured quads: one
// draw call per run of equal texture, smoothing, blend mode, program and clip; and consecutive runs
// of coloured triangles (batchTriangles) under one program, blend mode and clip. Objects that draw
// themselves otherwise flush the batch and use the custom-drawing calls below.
class Painter {
public:
    using Handle = RenderBackend::Handle;
    static constexpr int kMaxBatchQuads = 16383; // 16-bit indices: four vertices a quad
    static constexpr int kFloatsPerVertex = 12;  // x, y, u, v, multiplier rgba, offset rgba
    static constexpr int kLeanFloatsPerVertex = 8; // without the offset: batches whose offsets are all zero

    explicit Painter(GpuContext& context);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    GpuContext& context() { return mContext; }

    // The space drawn (width x height units) and where it lands on the drawable, in pixels with
    // the origin at the top left. Flushes the batch; resets the state stack.
    void setProjection(double width, double height, int viewportX, int viewportY, int viewportWidth,
                       int viewportHeight);
    double projectionWidth() const { return mSpaceWidth; }
    double projectionHeight() const { return mSpaceHeight; }

    // --- state ---
    void pushState();
    void popState();
    const Matrix& modelViewMatrix() const { return mState.modelView; }
    void setModelViewMatrix(const Matrix& m) { mState.modelView = m; }
    // The matrix applies first, then the current model-view.
    void prependMatrix(const Matrix& m) { mState.modelView.prepend(m); }
    const ColorTransform& colorTransform() const { return mState.color; }
    // `inner` applies first, then the current transform.
    void concatColorTransform(const ColorTransform& inner);
    BlendMode blendMode() const { return mState.blend; }
    void setBlendMode(BlendMode mode) {
        if (mode != BlendMode::Auto) mState.blend = mode;
    }
    // Narrows the clip to a rectangle of the projection's space (popState widens it again).
    void pushClipRect(const Rectangle& rect);

    // --- batching (coordinates in the object's own space, transformed by the model-view) ---
    void batchTexturedQuad(const Texture& texture, TextureSmoothing smoothing, bool mipMapping, float x0,
                           float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                           double alpha);
    void batchColoredQuad(float x0, float y0, float x1, float y1, std::uint32_t rgb, double alpha);
    // A run of triangles from a buffer pair whose vertices begin with x, y and a straight (not
    // premultiplied) rgba colour, drawn by `program` with vc[0..3] the rows of the
    // model-view-projection and vc[4] the colour multiplier (1, 1, 1, alpha), blended as straight
    // colour in the current blend mode, under the current clip.
    // Consecutive runs under one program, blend mode and clip are one draw call: the painter moves
    // their vertices by their model-view and scales their alpha itself, and the program gets the
    // projection and (1, 1, 1, 1). A run alone, from buffers without a kept copy, or spanning more
    // than kMaxBatchedRunVertices vertices, is drawn from its own buffers. Raises what
    // setVertexBufferAt and drawTriangles raise for the same draw.
    void batchTriangles(Handle program, const VertexBuffer& vertices, const IndexBuffer& indices, int firstIndex,
                        int numTriangles, double alpha);
    static constexpr int kMaxBatchedRunVertices = 4096;
    static constexpr int kTriangleFloatsPerVertex = 6; // x, y, rgba
    // Draws the pending batch.
    void flush();
    int pendingQuads() const { return mQuads; }
    // Draw calls since the counter was last reset (batches and custom draws).
    int drawCount() const { return mDrawCount; }
    void resetDrawCount() { mDrawCount = 0; }

    // --- quads kept between frames ---
    // Where batching stands, taken before an object batches its quads so that they can be kept
    // afterwards.
    QuadMark quadMark() const { return {mBatchesEnded, mQuadsBatched}; }
    // An object's kept quads and what they were drawn under live in the painter, in a table of
    // places; the object holds a ticket to its place. When the table or the store of vertices is
    // full, both start over: every ticket handed out before is void, and what was kept is kept
    // again by the next frames.
    static constexpr std::uint32_t kKeptPlaces = 4096;
    static constexpr std::uint32_t kKeptStoreQuads = 16384; // about 2 MiB of vertices
    // The place a ticket names, or null when it names none (never handed out, or void).
    KeptQuads* keptQuads(const KeptTicket& ticket);
    // Whether the state and `alpha` (what an object passed its children) are those noted at the
    // last call for the ticket; notes them for the next. A ticket that names no place gets one.
    bool noteKeptState(KeptTicket& ticket, double alpha);
    // Keeps the vertices of the `quads` textured quads batched since `mark` in the ticket's place,
    // under the state noted there (the current one): when they are all in the running batch,
    // unclipped, the state adds no colour offset and they fit in the store. Returns whether they
    // are kept (the ticket may name another place then).
    bool keepQuads(const QuadMark& mark, int quads, KeptTicket& ticket);
    // Batches kept quads again, as batchTexturedQuad batches each of them, when the state and alpha
    // are those they were kept under and their texture's storage is what it was then. Returns
    // false, having batched nothing, otherwise.
    bool batchKeptQuads(const KeptQuads& kept, double alpha);
    // Quads batched from kept ones since the painter was made.
    std::uint64_t keptQuadsBatched() const { return mKeptQuadsBatched; }

    // --- custom drawing ---
    // Projection times model-view: from the object's space to clip space.
    Matrix3D mvpMatrix() const;
    // Sets the blend factors of the current blend mode, for colour premultiplied by alpha or not.
    void applyBlendMode(bool premultipliedAlpha);
    void setBlendFactors(BlendFactor source, BlendFactor destination);
    // Selects a program registered with the context by name; raises std::invalid_argument for an
    // unknown name and MissingContextError without a context.
    void setProgram(std::string_view name);
    void setVertexConstants(int first, const float* data, int registers);
    // Four registers from a matrix: its rows when `transposed` (so that a program computes the
    // product with dot products of vc[first + i] and the vector), else its columns.
    void setVertexConstantsFromMatrix(int first, const Matrix3D& m, bool transposed);
    // Attribute `index` from a vertex buffer at a float offset; a null buffer unbinds it.
    void setVertexBufferAt(int index, const VertexBuffer* buffer, int floatOffset = 0,
                           VertexFormat format = VertexFormat::Float4);
    void setTextureAt(int sampler, const Texture* texture,
                      TextureSmoothing smoothing = TextureSmoothing::Bilinear);
    // Draws numTriangles triangles from the index buffer starting at firstIndex (all from there
    // when negative). Raises std::out_of_range when the run leaves the index buffer or an index
    // reaches past a bound vertex buffer, std::logic_error without a program, MissingContextError
    // without a context.
    void drawTriangles(const IndexBuffer& indices, int firstIndex = 0, int numTriangles = -1);

    // Called by the context.
    void contextLost();
    // A program is about to be deleted: a pending batch drawn by it is drawn now.
    void programDeleted(Handle program);
    // A vertex buffer's handle is gone (its name may come again for another buffer).
    void bufferDestroyed(Handle buffer);
    // A buffer is about to be written or destroyed: a pending draw still reading it is made now.
    void bufferChanging(Handle buffer);

private:
    struct State {
        Matrix modelView;
        ColorTransform color;
        // Facts of `color` the quads' batching asks for, kept up to date when it changes:
        // every offset zero; the multiplier's colour 1 and its alpha within 0..1.
        bool zeroOffset = true;
        bool alphaOnlyMultiplier = true;
        BlendMode blend = BlendMode::Normal;
        bool clip = false;
        Rectangle clipRect;
    };
    struct BatchKey {
        Handle texture = 0;
        TextureSmoothing smoothing = TextureSmoothing::Bilinear;
        bool mip = false;
        bool textured = false;
        bool premultiplied = true;
        BlendMode blend = BlendMode::Normal;
        bool clip = false;
        int clipRect[4] = {0, 0, 0, 0};
        Handle triangleProgram = 0; // a batch of triangle runs; quads when 0
        bool operator==(const BatchKey&) const = default;
    };
    // A run of triangles waiting in the batch: read from its buffers when the batch is drawn.
    struct TriangleRun {
        const VertexBuffer* vertices = nullptr;
        const IndexBuffer* indices = nullptr;
        int firstIndex = 0, numTriangles = 0;
        int lowest = 0, highest = 0; // the vertices the run's indices reach
        float alpha = 1;
        Matrix modelView;
    };
    // The blend mode and clip of the current state; false when the clip shows nothing.
    bool takeStateInto(BatchKey& key) const;
    void prepareQuad(const BatchKey& key);
    // Makes room for a textured quad of this kind in the running batch, or starts a batch for it
    // (drawing the one before); false when the clip shows nothing. Most quads continue the running
    // batch unclipped: that key needs no building or comparing.
    bool joinTexturedBatch(Handle texture, TextureSmoothing smoothing, bool mip, bool premultiplied) {
        if (mQuads > 0 && mQuads < kMaxBatchQuads && !mState.clip && !mKey.clip && mKey.textured &&
            mKey.texture == texture && mKey.smoothing == smoothing && mKey.mip == mip &&
            mKey.premultiplied == premultiplied && mKey.blend == mState.blend) {
            roomForQuad();
            return true;
        }
        BatchKey key;
        key.texture = texture;
        key.smoothing = smoothing;
        key.mip = mip;
        key.textured = true;
        key.premultiplied = premultiplied;
        if (!takeStateInto(key)) return false;
        prepareQuad(key);
        return true;
    }
    // Whether kept quads were kept under the current state (unclipped) and `alpha`.
    bool keptUnder(const KeptQuads& kept, double alpha) const {
        return !mState.clip && kept.alpha == alpha && kept.blend == mState.blend &&
               kept.modelView == mState.modelView && kept.color == mState.color;
    }
    void roomForQuad() {
        const std::size_t need = static_cast<std::size_t>(mQuads + 1) * 4 * kFloatsPerVertex;
        if (mVertices.size() < need) growVertices(need);
    }
    void growVertices(std::size_t need);
    // Writes a quad's four vertices of Floats floats each (the offset only in the full vertex),
    // corners (x0, y0), (x1, y0), (x0, y1), (x1, y1) moved by the model-view.
    template <int Floats>
    void writeQuad(float* p, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                   const float* mul, const float* off) const;
    // Rewrites the batch's vertices without offset as full vertices with a zero offset.
    void widenBatch();
    bool ensureBatchResources();
    static int checkedTriangles(const IndexBuffer& indices, int firstIndex, int numTriangles);
    void flushQuads();
    void flushTriangles();
    void appendRun(const TriangleRun& run);
    void drawRun(const TriangleRun& run);
    // Points attributes 0, 1, ... at the stream's vertices of these formats, one after another, and
    // lets go of the others.
    void bindStream(std::initializer_list<VertexFormat> formats, int stride);
    void unbindAttributesFrom(int first);
    // Draws with the batch key's blend mode (for colour premultiplied or not) and clip.
    void drawBatch(Handle indices, int firstIndex, int numTriangles, bool premultiplied);
    void clipPixels(const Rectangle& r, int out[4]) const;
    void applyViewportAndClip(bool clip, const int rect[4]);

    GpuContext& mContext;
    State mState;
    std::vector<State> mStack;
    double mSpaceWidth = 1, mSpaceHeight = 1;
    int mViewport[4] = {0, 0, 1, 1};
    Matrix3D mProjection;
    // What the batches' programs get: the projection's rows in vc[0..3], then (1, 1, 1, 1).
    float mBatchConstants[20] = {};

    // the batch
    std::vector<float> mVertices;
    int mQuads = 0;
    BatchKey mKey;
    // Every quad of the batch premultiplied, under a transform that only scales alpha by at most 1.
    bool mBatchAlphaOnly = false;
    // The batch's vertices lack the offset (every quad's offset is zero, or a coloured batch).
    bool mBatchLean = false;
    // The batch's texture holds no colour above its alpha (see Texture::colourWithinAlpha).
    bool mBatchColourWithinAlpha = false;
    int mDrawCount = 0;
    // The texture of the batch's last textured quad.
    const Texture* mBatchTexture = nullptr;
    // Counts that tell an object whether its quads all went into the running batch.
    std::uint64_t mBatchesEnded = 0; // each time the batch is drawn or dropped
    std::uint64_t mQuadsBatched = 0; // every quad batched
    // The places of kept quads and the store of their vertices (lean), their identity (new each
    // time they start over, unique among painters), the places handed out and the quads written.
    std::vector<KeptQuads> mKeptPlaces;
    std::vector<float> mKeptStore;
    std::uint32_t mKeptId = 0;
    std::uint32_t mKeptPlacesUsed = 0;
    std::uint32_t mKeptStoreUsed = 0;
    // Starts the places and the store over: every ticket handed out is void.
    void startKeepingOver();
    std::uint64_t mKeptQuadsBatched = 0;
    // the triangle runs of the batch: the first kept aside until a second joins it
    int mRuns = 0;
    TriangleRun mFirstRun;
    int mRunVertices = 0;
    std::vector<std::uint16_t> mRunIndices;
    int mRunIndexCount = 0;

    // built-in resources of the current context
    std::uint64_t mResourceGeneration = 0;
    Handle mQuadIndices = 0;
    Handle mStream = 0, mIndexStream = 0;
    Handle mImageProgram = 0, mAlphaImageProgram = 0, mStraightImageProgram = 0, mColorProgram = 0;
    Handle mLeanImageProgram = 0, mLeanStraightImageProgram = 0; // the vertex without offset
    Handle mUnclampedAlphaImageProgram = 0; // alpha only, for textures with no colour above alpha

    // custom drawing
    Handle mCustomProgram = 0;
    struct BoundAttribute {
        const VertexBuffer* buffer = nullptr;
        int floatOffset = 0;
        int components = 0;
    };
    std::array<BoundAttribute, RenderBackend::kMaxAttributes> mAttributes{};
    bool mCustomAttributes = false; // some of mAttributes may be set
    // What the backend has at each attribute. A binding equal to it is not sent again, and an
    // unbinding waits for the next draw, so that consecutive custom draws from one buffer (shapes)
    // do not unbind and bind it again in between.
    struct BackendAttribute {
        Handle buffer = 0;
        int byteOffset = 0;
        VertexFormat format = VertexFormat::Float4;
        int stride = 0;
        bool operator==(const BackendAttribute&) const = default;
    };
    std::array<BackendAttribute, RenderBackend::kMaxAttributes> mBackendAttributes{};
    unsigned mBackendBound = 0; // a bit for each attribute the backend has bound
    void bindAttribute(int index, Handle buffer, int byteOffset, VertexFormat format, int stride);
    void unbindStaleAttributes();
};

} // namespace platform
