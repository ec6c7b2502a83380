#pragma once
#include "platform/display/BlendMode.h"
#include "platform/display/Matrix.h"
#include "platform/display/Rectangle.h"
#include "platform/gpu/ColorTransform.h"
#include "platform/gpu/Matrix3D.h"
#include "platform/gpu/RenderBackend.h"

#include <array>
#include <cstdint>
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
// draw call per run of equal texture, smoothing, blend mode, program and clip. Objects that draw
// themselves flush the batch and use the custom-drawing calls below.
class Painter {
public:
    using Handle = RenderBackend::Handle;
    static constexpr int kMaxBatchQuads = 16383; // 16-bit indices: four vertices a quad
    static constexpr int kFloatsPerVertex = 12;  // x, y, u, v, multiplier rgba, offset rgba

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
    void concatColorTransform(const ColorTransform& inner) { mState.color.concatInner(inner); }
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
    // Draws the pending batch.
    void flush();
    int pendingQuads() const { return mQuads; }
    // Draw calls since the counter was last reset (batches and custom draws).
    int drawCount() const { return mDrawCount; }
    void resetDrawCount() { mDrawCount = 0; }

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
    void programDeleted(Handle program);

private:
    struct State {
        Matrix modelView;
        ColorTransform color;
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
        bool operator==(const BatchKey&) const = default;
    };
    void prepareQuad(const BatchKey& key);
    void roomForQuad();
    void writeVertex(float*& p, float x, float y, float u, float v, const float* mul, const float* off) const;
    bool ensureBatchResources();
    void clipPixels(const Rectangle& r, int out[4]) const;
    void applyViewportAndClip(bool clip, const int rect[4]);

    GpuContext& mContext;
    State mState;
    std::vector<State> mStack;
    double mSpaceWidth = 1, mSpaceHeight = 1;
    int mViewport[4] = {0, 0, 1, 1};
    Matrix3D mProjection;

    // the batch
    std::vector<float> mVertices;
    int mQuads = 0;
    BatchKey mKey;
    // Every quad of the batch premultiplied, under a transform that only scales alpha by at most 1.
    bool mBatchAlphaOnly = false;
    int mDrawCount = 0;

    // built-in resources of the current context
    std::uint64_t mResourceGeneration = 0;
    Handle mQuadIndices = 0;
    Handle mStream = 0;
    Handle mImageProgram = 0, mAlphaImageProgram = 0, mStraightImageProgram = 0, mColorProgram = 0;

    // custom drawing
    Handle mCustomProgram = 0;
    struct BoundAttribute {
        const VertexBuffer* buffer = nullptr;
        int floatOffset = 0;
        int components = 0;
    };
    std::array<BoundAttribute, RenderBackend::kMaxAttributes> mAttributes{};
};

} // namespace platform
