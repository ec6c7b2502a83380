/*
 * Renders small display trees, or calls the painter directly, and inspects the draw calls and
 * vertex streams that the NullBackend records. The painter gathers quads and triangle runs while
 * their state agrees and sends them out when the state changes or flush is called, so the tests
 * count draws to see where a batch ends and read the streamed floats to see what it holds. Every
 * test builds its own world. The backend must be told to keep stream data before a draw whose
 * vertices are to be read, and each drawing through the world clears the calls recorded before it.
 */
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/IndexBuffer.h"
#include "platform/gpu/NullBackend.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/VertexBuffer.h"
#include "support/GpuFixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {
// The context owns the backend; the raw pointer is for inspection and must come first, since gpu's
// initialiser reads it. Members are destroyed in reverse order, so the atlas and the stage drop
// their references before the context goes. The atlas gets storage but no upload, which is enough
// for its images to be drawn.
struct NullWorld {
    NullBackend* backend;
    GpuContext gpu;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(800, 600);
    std::shared_ptr<Texture> atlas;
    NullWorld() : backend(new NullBackend(800, 600)), gpu(std::unique_ptr<RenderBackend>(backend)) {
        atlas = Texture::create(gpu, 256, 256);
    }
    // The region is 16 x 16 pixels at (x, y) of the texture, so an image drawn unscaled makes a
    // quad of 16 x 16.
    std::shared_ptr<Image> image(const std::shared_ptr<Texture>& tex, double x, double y) {
        Rectangle region{x, y, 16, 16};
        auto img = std::make_shared<Image>(std::make_shared<SubTexture>(tex, &region));
        return img;
    }
    // Draws the stage once and returns the draw calls.
    const std::vector<NullBackend::DrawCall>& draw() {
        // The result is a reference to the backend's list, which the next call of draw() clears;
        // copy it to compare two frames. Setting the projection also resets the painter's
        // transforms, so each frame starts from the same state, and the flush is needed because
        // the last batch would otherwise still be waiting.
        backend->clearDrawCalls();
        Painter& p = gpu.painter();
        p.setProjection(800, 600, 0, 0, 800, 600);
        stage->render(p, 1.0);
        p.flush();
        return backend->drawCalls();
    }
};
// The floats streamed into a vertex buffer (kept with setKeepStreamData).
std::vector<float> streamedFloats(const NullBackend::BufferRecord& stream) {
    // The record counts bytes, so 256 streamed bytes give 64 floats. Only the streamed part is
    // copied, as the buffer itself may be larger.
    std::vector<float> v(stream.streamed / 4);
    std::memcpy(v.data(), stream.data.data(), v.size() * 4);
    return v;
}
} // namespace

TEST(PainterBatching, ThousandImagesOfOneAtlasDrawInOneCall) {
    NullWorld w;
    auto layer = std::make_shared<Sprite>();
    w.stage->addChild(layer);
    for (int i = 0; i < 1000; ++i) {
        // The regions stay inside the 256 x 256 atlas: column and row both wrap at 16, so the
        // largest corner is 15 * 16 = 240.
        auto img = w.image(w.atlas, (i % 16) * 16, (i / 16 % 16) * 16);
        // 40 columns and 25 rows, 20 pixels apart, put the images on the 800 x 600 stage.
        img->setX(i % 40 * 20);
        img->setY(i / 40 * 20);
        img->setRotation(i * 0.01);
        if (i % 3 == 0) {
            auto f = ColorMatrixFilter::fromPool();
            f->setValues(1, 0.5f, 0.5f, 1, 0.2f, 0, 0, 0);
            img->setFilter(f); // tinted pieces batch with the others
        }
        layer->addChild(img);
    }
    const auto& calls = w.draw();
    ASSERT_EQ(calls.size(), 1u);
    // Two triangles for each of the 1000 quads. Rotation and tint are written into the vertices,
    // so neither ends the batch.
    EXPECT_EQ(calls[0].numTriangles, 2000);
    EXPECT_EQ(calls[0].textures[0], w.atlas->handle());
}

// Each new piece differs from the one before in a single respect where possible, so the number of
// calls shows that every such change ends a batch. The first two images agree in everything and
// share call 0 with 2 * 2 = 4 triangles.
TEST(PainterBatching, TextureBlendAndKindChangesSplitTheBatch) {
    NullWorld w;
    auto other = Texture::create(w.gpu, 64, 64);
    w.stage->addChild(w.image(w.atlas, 0, 0));
    w.stage->addChild(w.image(w.atlas, 16, 0));
    w.stage->addChild(w.image(other, 0, 0)); // another texture
    auto added = w.image(other, 16, 0);
    added->setBlendMode(BlendMode::Add); // another blend mode
    w.stage->addChild(added);
    w.stage->addChild(std::make_shared<Quad>(10, 10, 0xFF0000)); // another program
    auto smooth = w.image(w.atlas, 0, 0);
    smooth->setSmoothing(TextureSmoothing::None); // another smoothing
    w.stage->addChild(smooth);
    const auto& calls = w.draw();
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].numTriangles, 4);
    EXPECT_EQ(calls[1].textures[0], other->handle());
    // Normal blending uses a source factor of One because the colours are premultiplied; Add
    // differs in the destination factor alone.
    EXPECT_EQ(calls[1].blend, (BlendFactors{BlendFactor::One, BlendFactor::OneMinusSourceAlpha}));
    EXPECT_EQ(calls[2].blend, (BlendFactors{BlendFactor::One, BlendFactor::One}));
    EXPECT_NE(calls[3].program, calls[2].program);
    EXPECT_EQ(calls[4].smoothing[0], TextureSmoothing::None);
}

TEST(PainterBatching, InvisibleTransparentAndUnloadedPiecesDrawNothing) {
    // Each skipped piece lies beside a visible control image of the same live atlas, with which it
    // would share the control's batch were it drawn; the disposed atlas alone is another texture.
    struct Case {
        const char* what;
        std::function<void(Image&)> skip;
        bool ownAtlas; // drawn from an atlas of its own, disposed by `skip`
    };
    // Declared outside the cases so that the last one can capture it by reference and dispose of
    // whichever texture the current round has made.
    std::shared_ptr<Texture> own;
    const Case cases[] = {
        {"invisible", [](Image& i) { i.setVisible(false); }, false},
        {"alpha 0", [](Image& i) { i.setAlpha(0); }, false},
        {"x scale 0", [](Image& i) { i.setScaleX(0); }, false},
        {"y scale 0", [](Image& i) { i.setScaleY(0); }, false},
        {"disposed atlas", [&](Image&) { own->dispose(); }, true},
    };
    for (const Case& c : cases) {
        NullWorld w;
        own = Texture::create(w.gpu, 64, 64);
        auto control = w.image(w.atlas, 16, 16);
        control->setX(100);
        auto skipped = w.image(c.ownAtlas ? own : w.atlas, 0, 0);
        skipped->setX(300);
        w.stage->addChild(control);
        w.stage->addChild(skipped);
        // Applied after the piece has joined the stage, so it is the drawing that must leave it
        // out.
        c.skip(*skipped);
        const auto& calls = w.draw();
        ASSERT_EQ(calls.size(), 1u) << c.what << ": the control alone draws";
        EXPECT_EQ(calls[0].numTriangles, 2) << c.what;
        EXPECT_EQ(calls[0].textures[0], w.atlas->handle()) << c.what;
        // This variable outlives the round's world, so its reference is dropped here, while the
        // texture's context still exists.
        own.reset();
    }
}

TEST(PainterBatching, ColourTransformsAndAlphaConcatenatePerVertex) {
    NullWorld w;
    // Must come before the draw, or there would be no stream contents to read below.
    w.backend->setKeepStreamData(true);
    auto parent = std::make_shared<Sprite>();
    auto pf = ColorMatrixFilter::fromPool();
    // The first four values multiply red, green, blue and alpha, the last four are added to them.
    pf->setValues(0.5f, 1, 1, 1, 0, 0.25f, 0, 0);
    parent->setFilter(pf);
    parent->setAlpha(0.5);
    auto child = w.image(w.atlas, 0, 0);
    auto cf = ColorMatrixFilter::fromPool();
    cf->setValues(2, 1, 1, 1, 0.1f, 0, 0, 0);
    child->setFilter(cf);
    child->setAlpha(0.5);
    parent->addChild(child);
    w.stage->addChild(parent);
    const auto& calls = w.draw();
    ASSERT_EQ(calls.size(), 1u);
    // All attributes of a batch read from one stream, so the buffer of attribute 2 also holds the
    // positions. In floats a vertex is x, y, u, v, then four multipliers from 4 and four offsets
    // from 8.
    const auto* stream = w.backend->buffer(calls[0].attributeBuffers[2]);
    ASSERT_NE(stream, nullptr);
    const float* v = reinterpret_cast<const float*>(stream->data.data());
    // Multipliers: the child's filter first, then the parent's: red 2 * 0.5, red offset 0.5 * 0.1.
    EXPECT_FLOAT_EQ(v[4], 1.0f);
    EXPECT_FLOAT_EQ(v[5], 1.0f);
    EXPECT_FLOAT_EQ(v[7], 0.25f); // alpha 0.5 * 0.5
    EXPECT_FLOAT_EQ(v[8], 0.05f);
    // The parent's green offset of 0.25 arrives whole: the child adds none, and the alpha of 0.25
    // does not scale it.
    EXPECT_FLOAT_EQ(v[9], 0.25f);
}

// The two images have the same texture and state, so the clip alone can part them. The mask stands
// on the stage as well but is not drawn itself, or there would be a third call.
TEST(PainterBatching, ClipRectanglesFromMasksSplitTheBatch) {
    NullWorld w;
    auto a = w.image(w.atlas, 0, 0);
    auto b = w.image(w.atlas, 0, 0);
    auto mask = std::make_shared<Quad>(8, 16);
    mask->setX(100);
    b->setX(100);
    b->setMask(mask);
    w.stage->addChild(a);
    w.stage->addChild(b);
    w.stage->addChild(mask);
    const auto& calls = w.draw();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_FALSE(calls[0].scissor);
    EXPECT_TRUE(calls[1].scissor);
    // The rectangle is recorded as position and size: the mask's x of 100 and its width of 8, not
    // a right edge of 108.
    EXPECT_EQ(calls[1].scissorRect[0], 100);
    EXPECT_EQ(calls[1].scissorRect[2], 8);
    mask->setScaleX(0); // a mask of no width shows nothing
    EXPECT_EQ(w.draw().size(), 1u);
}

// Runs of coloured triangles: which consecutive runs share a draw call, and that a shared draw
// places and colours every vertex as the run drawn alone does.
namespace {

constexpr int kFloats = Painter::kTriangleFloatsPerVertex;

// Draws a run of a buffer pair by a program, at its alpha times its parents'.
class RunObject : public DisplayObject {
public:
    // The members are public so that a case can exchange buffers, range or program after the
    // object is on the stage.
    RunObject(RenderBackend::Handle program, std::shared_ptr<VertexBuffer> vb, std::shared_ptr<IndexBuffer> ib, int first,
        int triangles)
        : program(program), vb(std::move(vb)), ib(std::move(ib)), first(first), triangles(triangles) {}
    // Applies no matrix itself; the place comes from the painter's model-view matrix as the caller
    // has set it. The two alphas are multiplied here because batchTriangles takes one final value.
    void render(Painter& painter, double parentAlpha) override {
        painter.batchTriangles(program, *vb, *ib, first, triangles, parentAlpha * alpha());
    }
    RenderBackend::Handle program;
    std::shared_ptr<VertexBuffer> vb;
    std::shared_ptr<IndexBuffer> ib;
    int first, triangles;
};

// Runs of coloured triangles by a program of their own.
struct RunWorld : NullWorld {
    RenderBackend::Handle program;

    // The base constructor has already made the context, so the program can be registered here.
    // Keeping the stream data lets the tests compare batched vertices with their sources.
    RunWorld() {
        gpu.registerProgram("Run", "void main() {}", "void main() {}");
        program = gpu.programHandle("Run");
        backend->setKeepStreamData(true);
    }
    // A buffer pair of `vertices` vertices (x, y, r, g, b, a), each a distinct point and colour.
    std::pair<std::shared_ptr<VertexBuffer>, std::shared_ptr<IndexBuffer>>
    buffers(int vertices, const std::vector<std::uint16_t>& indices, bool keepCopy = true) {
        // Vertex v lies at (7v - 3, v * v / 2 + 1), so vertex 2 is at (11, 3) with alpha 0.375. A
        // wrong index or a swapped vertex therefore shows up in the compared values. Alpha runs
        // from 0.25 to 0.9375, so no vertex is fully transparent or opaque.
        std::vector<float> data;
        for (int v = 0; v < vertices; ++v) {
            const float f = static_cast<float>(v);
            data.insert(data.end(), {f * 7 - 3, f * f * 0.5f + 1, 0.1f * (v % 10), 0.5f, 1 - 0.05f * (v % 20),
                                     0.25f + 0.0625f * (v % 12)});
        }
        std::shared_ptr<VertexBuffer> vb = VertexBuffer::create(gpu, vertices, kFloats, keepCopy);
        // Uploads take a size in bytes: 4 for each float here, 2 for each index below.
        vb->upload(data.data(), data.size() * 4);
        std::shared_ptr<IndexBuffer> ib = IndexBuffer::create(gpu, static_cast<int>(indices.size()), keepCopy);
        ib->upload(indices.data(), indices.size() * 2);
        return {vb, ib};
    }
    // `first` is a position in the index list, not a triangle number: run(0, 2) covers indices 0
    // to 5 and run(6, 2) covers 6 to 11. Every call makes its own pair of buffers, so two runs
    // that share a draw have been joined across buffers.
    std::shared_ptr<RunObject> run(int first, int triangles, bool keepCopy = true) {
        auto [vb, ib] = buffers(8, {0, 1, 2, 2, 3, 0, 4, 5, 6, 7, 6, 5}, keepCopy);
        return std::make_shared<RunObject>(program, vb, ib, first, triangles);
    }
};

// Where a draw puts a vertex (x, y, ...) in clip space, by the rows of its vc[0..3].
std::array<float, 2> clipSpace(const NullBackend::DrawCall& d, const float* vertex) {
    // The third float of each row is the factor for z and is left out, as the vertices are flat.
    std::array<float, 2> out{};
    for (int r = 0; r < 2; ++r)
        out[static_cast<std::size_t>(r)] = d.constants[r * 4] * vertex[0] + d.constants[r * 4 + 1] * vertex[1] +
                                           d.constants[r * 4 + 3];
    return out;
}

} // namespace

TEST(PainterTriangles, ConsecutiveRunsShareADrawUnlessStateOrKindSeparatesThem) {
    struct Case {
        std::string name;
        std::function<void(RunWorld&, RunObject& a, RunObject& b)> arrange;
        std::size_t draws;
    };
    // Every case starts from two runs that would share one draw, then changes something, mostly on
    // the second. The count covers the whole stage, so a quad put between the runs gives three
    // draws: run, quad, run.
    const std::vector<Case> cases = {
        {"two runs in different places and alphas", [](RunWorld&, RunObject& a, RunObject& b) {
             // Place and alpha are written into the batched vertices, so they need no state change
             // between the runs.
             a.setX(10);
             b.setRotation(0.5);
             b.setAlpha(0.5);
         }, 1},
        {"the blend mode changes", [](RunWorld&, RunObject&, RunObject& b) { b.setBlendMode(BlendMode::Add); }, 2},
        {"the second is clipped", [](RunWorld& w, RunObject&, RunObject& b) {
             // The mask must be on the stage to have a place there; it adds no draw of its own, so
             // the count is the two runs.
             auto mask = std::make_shared<Quad>(8, 16);
             b.setMask(mask);
             w.stage->addChild(mask);
         }, 2},
        {"a quad between them", [](RunWorld& w, RunObject&, RunObject&) {
             w.stage->addChildAt(std::make_shared<Quad>(4, 4), 1);
         }, 3},
        {"another program", [](RunWorld& w, RunObject&, RunObject& b) {
             w.gpu.registerProgram("Other", "void main() {}", "void main() {}");
             b.program = w.gpu.programHandle("Other");
         }, 2},
        {"buffers without a kept copy", [](RunWorld& w, RunObject&, RunObject& b) {
             // Joining runs needs their vertices and indices on the CPU. Without a kept copy the
             // run is drawn from its own buffers, which ends the batch before it.
             auto [vb, ib] = w.buffers(8, {0, 1, 2}, false);
             b.vb = vb;
             b.ib = ib;
             b.first = 0;
             b.triangles = 1;
         }, 2},
        {"a run reaching too many vertices", [](RunWorld& w, RunObject&, RunObject& b) {
             // The size of the buffer is one above the limit so that the index equal to the limit
             // is valid. The run is a single triangle, but it reaches from vertex 0 to that index,
             // and the reach is what makes it too large to join.
             auto [vb, ib] = w.buffers(Painter::kMaxBatchedRunVertices + 1,
                                       {0, 1, static_cast<std::uint16_t>(Painter::kMaxBatchedRunVertices)});
             b.vb = vb;
             b.ib = ib;
             b.first = 0;
             b.triangles = 1;
         }, 2},
        {"the first is invisible", [](RunWorld&, RunObject& a, RunObject&) { a.setAlpha(0); }, 1},
    };
    for (const Case& c : cases) {
        RunWorld w;
        auto a = w.run(0, 2), b = w.run(6, 2);
        w.stage->addChild(a);
        w.stage->addChild(b);
        // Runs after both objects are on the stage, so index 1 in a case lies between them.
        c.arrange(w, *a, *b);
        const auto& calls = w.draw();
        EXPECT_EQ(calls.size(), c.draws) << c.name;
        // The painter's own count must agree with what the backend received.
        EXPECT_EQ(w.gpu.painter().drawCount(), static_cast<int>(c.draws)) << c.name;
        for (const auto& d : calls) {
            // Quads and the other program are passed over. The vertex colours of runs are not
            // premultiplied, so the source factor has to bring in alpha, also under another blend
            // mode.
            if (d.program == w.program) {
                EXPECT_EQ(d.blend.source, BlendFactor::SourceAlpha) << c.name << ": straight colour";
            }
        }
    }
}

TEST(PainterTriangles, ASharedDrawPlacesAndColoursEveryVertexAsTheRunDrawnAlone) {
    // Three runs under different matrices and alphas, from two buffer pairs; the middle one inside
    // a scaled and rotated parent. Drawn together, then each alone (a quad after each one).
    RunWorld w;
    auto [vb, ib] = w.buffers(8, {0, 1, 2, 2, 3, 0, 4, 5, 6, 7, 6, 5});
    auto [vb2, ib2] = w.buffers(5, {4, 2, 3, 1, 0, 4});
    // Nine indices from position 3, crossing from the first quad of the index list into the
    // second, so a start other than zero is covered.
    auto first = std::make_shared<RunObject>(w.program, vb, ib, 3, 3);
    auto second = std::make_shared<RunObject>(w.program, vb2, ib2, 0, 2);
    auto third = std::make_shared<RunObject>(w.program, vb, ib, 0, 1);
    first->setX(100.25);
    first->setY(-20);
    first->setAlpha(0.75);
    auto parent = std::make_shared<Sprite>();
    parent->setScale(2.5);
    parent->setRotation(0.3);
    parent->setX(400);
    parent->setAlpha(0.5);
    parent->addChild(second);
    // Mirrors the run inside its scaled and rotated parent. Its final alpha is 0.8 * 0.5 = 0.4.
    second->setScaleX(-1);
    second->setAlpha(0.8);
    third->setRotation(-1.2);
    third->setY(300);
    w.stage->addChild(first);
    w.stage->addChild(parent);
    w.stage->addChild(third);

    // Copied, because the second drawing below clears the backend's list.
    const std::vector<NullBackend::DrawCall> together = w.draw();
    ASSERT_EQ(together.size(), 1u);
    const NullBackend::DrawCall shared = together[0];
    // 3 + 2 + 1 triangles, hence the 18 indices expected further down.
    EXPECT_EQ(shared.numTriangles, 6);
    EXPECT_EQ(shared.program, w.program);
    // Constants 16 to 19 are the colour multiplier. One draw has one such value, so runs of
    // different alpha can share it only if it stays 1 and each vertex carries its own alpha.
    EXPECT_EQ(shared.constants[16], 1);
    EXPECT_EQ(shared.constants[19], 1) << "the alpha is in the vertices";
    const NullBackend::BufferRecord* streamed = w.backend->buffer(shared.attributeBuffers[0]);
    const NullBackend::BufferRecord* indices = w.backend->buffer(shared.indexBuffer);
    ASSERT_NE(streamed, nullptr);
    ASSERT_NE(indices, nullptr);
    EXPECT_EQ(shared.attributeOffsets[1], 8);
    // Vertices and indices are copied out before the next frame, which may stream over the same
    // buffers.
    std::vector<float> batchVertices(streamed->streamed / 4);
    std::memcpy(batchVertices.data(), streamed->data.data(), streamed->streamed);
    std::vector<std::uint16_t> batchIndices(indices->streamed / 2);
    std::memcpy(batchIndices.data(), indices->data.data(), indices->streamed);
    ASSERT_EQ(batchIndices.size(), 18u);

    // Each alone: a quad after every run ends its batch.
    w.stage->addChildAt(std::make_shared<Quad>(1, 1), 1);
    parent->addChild(std::make_shared<Quad>(1, 1));
    w.stage->addChild(std::make_shared<Quad>(1, 1));
    std::vector<NullBackend::DrawCall> alone;
    // Keeps the runs and leaves out the three separating quads.
    for (const auto& d : w.draw())
        if (d.program == w.program) alone.push_back(d);
    ASSERT_EQ(alone.size(), 3u);

    std::size_t k = 0; // the shared draw's index, triangle by triangle in drawing order
    for (const auto& d : alone) {
        // The second run is known by its index buffer. The first and third use the same pair, so
        // the start of their range tells them apart.
        const RunObject& run = d.indexBuffer == ib2->handle() ? *second : d.firstIndex == 3 ? *first : *third;
        ASSERT_EQ(d.indexBuffer, run.ib->handle());
        ASSERT_EQ(d.attributeBuffers[0], run.vb->handle());
        // A run drawn alone uses its own buffers, so these are the vertices as uploaded, in local
        // coordinates.
        const auto* source = reinterpret_cast<const float*>(w.backend->buffer(run.vb->handle())->data.data());
        const auto* sourceIndices =
            reinterpret_cast<const std::uint16_t*>(w.backend->buffer(run.ib->handle())->data.data());
        for (int i = 0; i < d.numTriangles * 3; ++i, ++k) {
            // The same corner is looked up on both sides: through the run's indices in its source,
            // and through the batch's rewritten indices in the stream. The very first one is
            // vertex 2, at (11, 3), which the first run's offset moves to (111.25, -17).
            const float* original = source + sourceIndices[d.firstIndex + i] * kFloats;
            const float* batched = batchVertices.data() + batchIndices[k] * kFloats;
            const auto want = clipSpace(d, original), got = clipSpace(shared, batched);
            // Compared with a tolerance, as one side transforms the vertex before streaming it and
            // the other does all of it in the constants; the rounding differs.
            EXPECT_NEAR(got[0], want[0], 1e-5) << "vertex " << k;
            EXPECT_NEAR(got[1], want[1], 1e-5) << "vertex " << k;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(batched[2 + c], original[2 + c]) << "vertex " << k;
            // For vertex 2 of the first run this is 0.375 * 0.75 = 0.28125. Colours are copied
            // unchanged, so they can be compared exactly.
            EXPECT_EQ(batched[5], original[5] * d.constants[19]) << "vertex " << k << ": alpha scaled";
        }
    }
    // Every index of the shared draw has been matched, with none left over.
    EXPECT_EQ(k, 18u);
}

// A waiting run still refers to its buffers and program. Any change to them has to send the run
// out first, or it would be drawn with the new contents or with handles that are gone.
TEST(PainterTriangles, AWaitingRunIsDrawnBeforeItsBuffersOrProgramChange) {
    struct Case {
        std::string name;
        std::function<void(RunWorld&, RunObject&)> change;
    };
    const std::vector<Case> cases = {
        {"vertices written", [](RunWorld&, RunObject& r) {
             const float v[6] = {1, 2, 3, 4, 5, 6};
             r.vb->upload(v, sizeof v, 1);
         }},
        {"indices written", [](RunWorld&, RunObject& r) {
             const std::uint16_t i[3] = {0, 0, 0};
             r.ib->upload(i, sizeof i);
         }},
        {"vertex buffer disposed", [](RunWorld&, RunObject& r) { r.vb->dispose(); }},
        {"index buffer disposed", [](RunWorld&, RunObject& r) { r.ib->dispose(); }},
        {"program deleted", [](RunWorld& w, RunObject&) { w.gpu.deleteProgram("Run"); }},
    };
    for (const Case& c : cases) {
        RunWorld w;
        auto r = w.run(0, 2);
        Painter& p = w.gpu.painter();
        p.setProjection(800, 600, 0, 0, 800, 600);
        w.backend->clearDrawCalls();
        // Read before the change, as the case may dispose of this buffer.
        const RenderBackend::Handle indexBuffer = r->ib->handle();
        // Called directly, not through the world's draw(), whose flush would leave nothing
        // waiting.
        r->render(p, 1.0);
        EXPECT_TRUE(w.backend->drawCalls().empty()) << c.name << ": a run alone waits for the next";
        c.change(w, *r);
        // There has been no flush yet, so the change itself must have caused this draw.
        ASSERT_EQ(w.backend->drawCalls().size(), 1u) << c.name;
        const auto& d = w.backend->drawCalls()[0];
        EXPECT_EQ(d.indexBuffer, indexBuffer) << c.name;
        EXPECT_EQ(d.program, w.program) << c.name;
        // The run must have left the batch when it was drawn, or the flush would draw it again.
        p.flush();
        EXPECT_EQ(w.backend->drawCalls().size(), 1u) << c.name << ": drawn once";
    }
}

TEST(PainterTriangles, BuffersKeepACopyOfWhatWasWrittenOnlyWhenAsked) {
    RunWorld w;
    auto kept = VertexBuffer::create(w.gpu, 3, 2, true);
    const float v[4] = {1, 2, 3, 4};
    // Four floats are two vertices, written from vertex 1 on. The copy spans the whole buffer and
    // reads zero where nothing was written, hence the leading 0, 0.
    kept->upload(v, sizeof v, 1);
    ASSERT_NE(kept->copy(), nullptr);
    EXPECT_EQ(std::vector<float>(kept->copy(), kept->copy() + 6), (std::vector<float>{0, 0, 1, 2, 3, 4}));
    auto keptIndices = IndexBuffer::create(w.gpu, 4, true);
    const std::uint16_t i[2] = {7, 9};
    // The last argument counts indices: the two values land at positions 2 and 3.
    keptIndices->upload(i, sizeof i, 2);
    ASSERT_NE(keptIndices->copy(), nullptr);
    EXPECT_EQ(std::vector<std::uint16_t>(keptIndices->copy(), keptIndices->copy() + 4),
              (std::vector<std::uint16_t>{0, 0, 7, 9}));
    EXPECT_EQ(VertexBuffer::create(w.gpu, 3, 2)->copy(), nullptr);
    EXPECT_EQ(IndexBuffer::create(w.gpu, 3)->copy(), nullptr);
}

// The errors come from batchTriangles itself and not from the later flush, so a caller learns of a
// bad run where it was passed.
TEST(PainterTriangles, BadRunsRaiseAsACustomDrawWould) {
    RunWorld w;
    auto [vb, ib] = w.buffers(4, {0, 1, 2, 3, 2, 1});
    auto narrow = VertexBuffer::create(w.gpu, 4, 4, true);
    Painter& p = w.gpu.painter();
    // Starts beyond the buffer's 6 indices.
    EXPECT_THROW(p.batchTriangles(w.program, *vb, *ib, 7, 1, 1), std::out_of_range);
    // The start is valid, but 3 + 2 * 3 = 9 runs past the end.
    EXPECT_THROW(p.batchTriangles(w.program, *vb, *ib, 3, 2, 1), std::out_of_range);
    // Four floats a vertex cannot hold a position and a colour, which take six.
    EXPECT_THROW(p.batchTriangles(w.program, *narrow, *ib, 0, 1, 1), std::out_of_range);
    EXPECT_THROW(p.batchTriangles(0, *vb, *ib, 0, 1, 1), std::logic_error);
    auto [small, far] = w.buffers(3, {0, 1, 3});
    // Index 3 names a fourth vertex in a buffer of three.
    EXPECT_THROW(p.batchTriangles(w.program, *small, *far, 0, 1, 1), std::out_of_range);
    // A refused run must leave nothing behind in the batch.
    p.flush();
    EXPECT_TRUE(w.backend->drawCalls().empty());
}

TEST(PainterTriangles, ARunWaitingWhenTheContextIsLostIsForgotten) {
    RunWorld w;
    auto r = w.run(0, 2);
    Painter& p = w.gpu.painter();
    p.setProjection(800, 600, 0, 0, 800, 600);
    r->render(p, 1.0);
    // The run is still waiting at this point, and its handles belong to the context being lost.
    w.gpu.loseContext();
    r.reset(); // its buffers go while no context exists
    ASSERT_TRUE(w.gpu.createContext());
    w.backend->clearDrawCalls();
    // The same painter goes on working in the new context. If it had kept the run, this flush
    // would reach for buffers that no longer exist.
    p.flush();
    EXPECT_TRUE(w.backend->drawCalls().empty());
    EXPECT_EQ(p.drawCount(), 0);
}

// A batch whose images all lack a colour offset draws from the vertex without it (x, y, u, v,
// multiplier); one offset anywhere in the batch gives the whole batch the full vertex and program,
// the quads written before it widened with a zero offset, still one draw call.
TEST(PainterBatching, AColourOffsetAnywhereInTheBatchKeepsTheFullVertexAndProgram) {
    struct Case {
        const char* what;
        bool firstOffset, secondOffset;
    };
    const Case cases[] = {
        {"no offset", false, false},
        {"offset on the second image", false, true},
        {"offset on the first image", true, false},
        {"offset on both", true, true},
    };
    // Filled by the first case of each kind and compared with the later ones. Each case has its
    // own world, so this relies on the handles coming out alike in every fresh world.
    RenderBackend::Handle leanProgram = 0, fullProgram = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NullWorld w;
        w.backend->setKeepStreamData(true);
        for (int i = 0; i < 2; ++i) {
            auto img = w.image(w.atlas, 0, 0);
            img->setX(100 + 50 * i);
            img->setY(20);
            auto f = ColorMatrixFilter::fromPool();
            if (i == 0 ? c.firstOffset : c.secondOffset)
                f->setValues(0.5f, 1, 1, 1, 0.25f, 0, 0.5f, 0);
            else
                f->setValues(0.5f, 1, 1, 1, 0, 0, 0, 0); // a tint without offset
            img->setFilter(f);
            w.stage->addChild(img);
        }
        const auto& calls = w.draw();
        ASSERT_EQ(calls.size(), 1u);
        const NullBackend::DrawCall& d = calls[0];
        const bool full = c.firstOffset || c.secondOffset;
        const int floats = full ? Painter::kFloatsPerVertex : Painter::kLeanFloatsPerVertex;
        EXPECT_EQ(d.attributeOffsets[2], 16);
        if (full) {
            // The offset is a fourth attribute in the same stream, after x, y, u, v and four
            // multipliers: 8 * 4 = 32 bytes.
            EXPECT_EQ(d.attributeBuffers[3], d.attributeBuffers[0]);
            EXPECT_EQ(d.attributeOffsets[3], 32);
        } else {
            EXPECT_EQ(d.attributeBuffers[3], 0u);
        }
        RenderBackend::Handle& program = full ? fullProgram : leanProgram;
        if (!program) program = d.program;
        EXPECT_EQ(d.program, program) << "one program for each vertex";
        const NullBackend::BufferRecord* stream = w.backend->buffer(d.attributeBuffers[0]);
        ASSERT_TRUE(stream);
        // Two quads of four vertices. The size is the same for every vertex of the batch,
        // whichever of the quads has the offset.
        ASSERT_EQ(stream->streamed, static_cast<std::size_t>(8 * floats * 4));
        const std::vector<float> v = streamedFloats(*stream);
        for (int vertex = 0; vertex < 8; ++vertex) {
            SCOPED_TRACE("vertex " + std::to_string(vertex));
            const float* p = v.data() + vertex * floats;
            const int quad = vertex / 4;
            // Vertices run top left, top right, bottom left, bottom right. Vertex 6 belongs to
            // quad 1 and is its bottom left: x = 100 + 50 = 150, y = 20 + 16 = 36.
            EXPECT_FLOAT_EQ(p[0], 100.0f + 50 * quad + (vertex % 2) * 16);
            EXPECT_FLOAT_EQ(p[1], 20.0f + (vertex % 4 / 2) * 16);
            EXPECT_FLOAT_EQ(p[4], 0.5f);
            EXPECT_FLOAT_EQ(p[7], 1.0f);
            if (!full) continue;
            const bool offset = quad == 0 ? c.firstOffset : c.secondOffset;
            // In a mixed batch the image without an offset must read zero here, also when it was
            // written before the batch was widened.
            EXPECT_FLOAT_EQ(p[8], offset ? 0.25f : 0.0f);
            EXPECT_FLOAT_EQ(p[10], offset ? 0.5f : 0.0f);
        }
    }
    EXPECT_NE(leanProgram, 0u);
    EXPECT_NE(fullProgram, 0u);
    EXPECT_NE(leanProgram, fullProgram);
}

// The batch's program and vertex follow the colour transform in force when each quad is drawn,
// through concatenations, saved states and a new projection.
TEST(PainterBatching, TheProgramFollowsTheColourTransformThroughStateChanges) {
    // Each kind stands for a program of its own. Scaling alpha alone counts as Plain; a change to
    // a colour multiplier needs Tint, and any offset needs the full vertex.
    enum class Kind { Plain, Tint, Offset };
    ColorTransform offset, redTwice, redHalf, alphaHalf;
    offset.off[0] = 0.25f;
    redTwice.mul[0] = 2;
    redHalf.mul[0] = 0.5f;
    alphaHalf.mul[3] = 0.5f;
    struct Case {
        const char* what;
        std::function<void(Painter&)> setUp;
        Kind expected;
    };
    const Case cases[] = {
        {"no transform", [](Painter&) {}, Kind::Plain},
        {"an offset", [&](Painter& p) { p.concatColorTransform(offset); }, Kind::Offset},
        {"a tint", [&](Painter& p) { p.concatColorTransform(redHalf); }, Kind::Tint},
        {"alpha scaled down", [&](Painter& p) { p.concatColorTransform(alphaHalf); }, Kind::Plain},
        {"an offset popped",
         [&](Painter& p) {
             // The saved state includes the colour transform, so popping it drops the offset
             // before the quad is drawn.
             p.pushState();
             p.concatColorTransform(offset);
             p.popState();
         },
         Kind::Plain},
        {"a tint kept under a popped offset",
         [&](Painter& p) {
             // The tint lies under the saved state, so popping must bring back the tint and not
             // the untouched state.
             p.concatColorTransform(redHalf);
             p.pushState();
             p.concatColorTransform(offset);
             p.popState();
         },
         Kind::Tint},
        {"red doubled then halved",
         [&](Painter& p) {
             // 2 * 0.5 = 1 leaves red as it was. The choice depends on the resulting values and
             // not on whether a transform was applied.
             p.concatColorTransform(redTwice);
             p.concatColorTransform(redHalf);
         },
         Kind::Plain},
        {"red doubled", [&](Painter& p) { p.concatColorTransform(redTwice); }, Kind::Tint},
        {"an offset then a new projection",
         [&](Painter& p) {
             p.concatColorTransform(offset);
             // A new projection clears the colour transform along with the matrices.
             p.setProjection(800, 600, 0, 0, 800, 600);
         },
         Kind::Plain},
    };
    NullWorld w;
    Painter& p = w.gpu.painter();
    auto drawOne = [&](const std::function<void(Painter&)>& setUp) {
        w.backend->clearDrawCalls();
        // All cases share one painter, so this also clears the transform left by the case before.
        p.setProjection(800, 600, 0, 0, 800, 600);
        setUp(p);
        p.batchTexturedQuad(*w.atlas, TextureSmoothing::Bilinear, false, 0, 0, 16, 16, 0, 0, 1, 1, 1.0);
        p.flush();
        EXPECT_EQ(w.backend->drawCalls().size(), 1u);
        // EXPECT is used above and an empty call returned here because ASSERT needs a function
        // returning void. The empty call keeps the index from going out of range.
        return w.backend->drawCalls().empty() ? NullBackend::DrawCall{} : w.backend->drawCalls()[0];
    };
    // One reference draw for each kind, made in the same world as the cases so that the program
    // handles can be compared directly.
    const NullBackend::DrawCall plain = drawOne([](Painter&) {});
    const NullBackend::DrawCall tint = drawOne([&](Painter& q) { q.concatColorTransform(redHalf); });
    const NullBackend::DrawCall full = drawOne([&](Painter& q) { q.concatColorTransform(offset); });
    ASSERT_NE(plain.program, tint.program);
    ASSERT_NE(tint.program, full.program);
    ASSERT_NE(plain.program, full.program);
    ASSERT_EQ(full.attributeOffsets[3], 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NullBackend::DrawCall d = drawOne(c.setUp);
        const NullBackend::DrawCall& want = c.expected == Kind::Plain ? plain : c.expected == Kind::Tint ? tint : full;
        EXPECT_EQ(d.program, want.program);
        // The offset attribute must be bound for Offset and absent for the other two, also right
        // after a batch that had it.
        EXPECT_EQ(d.attributeBuffers[3] != 0, c.expected == Kind::Offset);
    }
}

// An image keeps what it draws of its sub-texture between frames; after each change to the
// sub-texture, the image's texture or the parent texture's size, the next frame draws what the
// sub-texture shows then (or nothing).
TEST(PainterBatching, AnImageDrawsWhatItsSubTextureShowsAfterEachChange) {
    struct Quad {
        float x0, y0, x1, y1, u0, v0, u1, v1;
    };
    struct Case {
        const char* what;
        std::function<void(NullWorld&, const std::shared_ptr<Image>&, const std::shared_ptr<SubTexture>&)> change;
        bool drawn;
        Quad want; // on a 256 x 256 atlas unless the case resizes it
    };
    // In the 256 x 256 atlas this region gives u from 64 / 256 = 0.25 to 96 / 256 and v from 128 /
    // 256 = 0.5 to 136 / 256.
    const Rectangle other{64, 128, 32, 8};
    // A negative origin places the region inside a larger frame, so the quad is moved by (3, 5): x
    // from 3 to 3 + 32 = 35, y from 5 to 5 + 8 = 13. The texture coordinates stay the same.
    const Rectangle frame{-3, -5, 40, 20};
    const Case cases[] = {
        {"nothing changed", [](NullWorld&, auto&, auto&) {}, true, {0, 0, 16, 16, 0, 0, 16 / 256.f, 16 / 256.f}},
        {"the sub-texture reset to another region",
         [&](NullWorld& w, auto&, auto& sub) { sub->reset(w.atlas, &other); },
         true,
         {0, 0, 32, 8, 0.25f, 0.5f, 96 / 256.f, 136 / 256.f}},
        {"the sub-texture reset with a trimmed frame",
         [&](NullWorld& w, auto&, auto& sub) { sub->reset(w.atlas, &other, &frame); },
         true,
         {3, 5, 35, 13, 0.25f, 0.5f, 96 / 256.f, 136 / 256.f}},
        {"another sub-texture set",
         [&](NullWorld& w, auto& img, auto&) { img->setTexture(std::make_shared<SubTexture>(w.atlas, &other)); },
         true,
         {0, 0, 32, 8, 0.25f, 0.5f, 96 / 256.f, 136 / 256.f}},
        {"the texture taken away", [](NullWorld&, auto& img, auto&) { img->setTexture(nullptr); }, false, {}},
        {"the sub-texture given back to the pool",
         [](NullWorld&, auto&, auto& sub) { SubTexture::toPool(sub); }, false, {}},
        {"the parent texture resized to 512 x 128",
         [](NullWorld& w, auto&, auto&) {
             // The region keeps its 16 x 16 pixels, so the quad is unchanged and the coordinates
             // become 16 / 512 and 16 / 128.
             const std::vector<std::uint8_t> ktx = testsupport::greenDxt1Ktx(512, 128);
             std::string error;
             ASSERT_TRUE(w.atlas->uploadCompressed(ktx.data(), ktx.size(), error)) << error;
         },
         true,
         {0, 0, 16, 16, 0, 0, 16 / 512.f, 16 / 128.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NullWorld w;
        w.backend->setKeepStreamData(true);
        const Rectangle first{0, 0, 16, 16};
        auto sub = std::make_shared<SubTexture>(w.atlas, &first);
        auto img = std::make_shared<Image>(sub);
        w.stage->addChild(img);
        // This frame makes the image keep what it draws; without it the change would come before
        // there is anything to become stale.
        ASSERT_EQ(w.draw().size(), 1u) << "the first frame";
        c.change(w, img, sub);
        const auto& calls = w.draw();
        // The pool belongs to the class, so a sub-texture left in it would outlast this round's
        // world.
        SubTexture::clearPool();
        if (!c.drawn) {
            // An image without a texture, or with a sub-texture given back, is skipped without an
            // error.
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        const NullBackend::BufferRecord* stream = w.backend->buffer(calls[0].attributeBuffers[0]);
        ASSERT_TRUE(stream);
        ASSERT_EQ(stream->streamed, static_cast<std::size_t>(4 * Painter::kLeanFloatsPerVertex * 4));
        const std::vector<float> v = streamedFloats(*stream);
        for (int corner = 0; corner < 4; ++corner) {
            SCOPED_TRACE("corner " + std::to_string(corner));
            const float* p = v.data() + corner * Painter::kLeanFloatsPerVertex;
            const bool right = corner % 2 == 1, bottom = corner >= 2;
            EXPECT_FLOAT_EQ(p[0], right ? c.want.x1 : c.want.x0);
            EXPECT_FLOAT_EQ(p[1], bottom ? c.want.y1 : c.want.y0);
            EXPECT_FLOAT_EQ(p[2], right ? c.want.u1 : c.want.u0);
            EXPECT_FLOAT_EQ(p[3], bottom ? c.want.v1 : c.want.v0);
        }
    }
}

// A child that leaves the model-view moved after drawing moves neither its siblings nor what the
// container's caller finds after the container is drawn.
TEST(PainterBatching, AChildLeavingTheModelViewMovedDoesNotMoveItsSiblings) {
    struct Mover : DisplayObject {
        // Changes the painter's matrix by a scale of 2 and a shift of 300 and does not undo it, so
        // the container has to restore it.
        void render(Painter& painter, double) override { painter.prependMatrix(Matrix{2, 0, 0, 2, 300, 300}); }
    };
    NullWorld w;
    w.backend->setKeepStreamData(true);
    auto layer = std::make_shared<Sprite>();
    layer->setX(10);
    w.stage->addChild(layer);
    layer->addChild(std::make_shared<Mover>());
    auto img = w.image(w.atlas, 0, 0);
    img->setX(5);
    layer->addChild(img);
    auto after = w.image(w.atlas, 0, 0); // a sibling of the layer, drawn after it
    after->setY(50);
    w.stage->addChild(after);
    const auto& calls = w.draw();
    ASSERT_EQ(calls.size(), 1u);
    const NullBackend::BufferRecord* stream = w.backend->buffer(calls[0].attributeBuffers[0]);
    ASSERT_TRUE(stream);
    ASSERT_EQ(stream->streamed, static_cast<std::size_t>(8 * Painter::kLeanFloatsPerVertex * 4));
    const std::vector<float> v = streamedFloats(*stream);
    const float* first = v.data();
    const float* second = v.data() + 4 * Painter::kLeanFloatsPerVertex;
    // The layer's 10 plus the image's own 5. The image comes after the mover in the same layer, so
    // a leaked matrix would show here first.
    EXPECT_FLOAT_EQ(first[0], 15.0f);
    EXPECT_FLOAT_EQ(first[1], 0.0f);
    // This image hangs on the stage, so neither the layer's 10 nor the mover's shift may reach it.
    EXPECT_FLOAT_EQ(second[0], 0.0f);
    EXPECT_FLOAT_EQ(second[1], 50.0f);
    // After the whole stage is drawn, the matrix is back at the identity it had when the frame
    // began.
    const Matrix& mv = w.gpu.painter().modelViewMatrix();
    EXPECT_EQ(mv.a, 1);
    EXPECT_EQ(mv.d, 1);
    EXPECT_EQ(mv.tx, 0);
    EXPECT_EQ(mv.ty, 0);
}
