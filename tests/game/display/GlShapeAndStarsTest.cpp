// The programs "TimelineShape2" and "Hvezdy" on OpenGL ES (Mesa's offscreen driver), checked by
// reading the pixels back.
#include "support/GpuFixtures.h"
#include "support/TimelineWorld.h"

#include "packer/StarField.h"
#include "platform/display/Sprite.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Texture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

using namespace pellimor;
using testsupport::Pixels;

namespace {

constexpr int W = 64, H = 48;

// Compares 0xRRGGBBAA values channel by channel. The loop starts at bit 8, so the low byte, alpha,
// never counts. With the default tolerance 0xFF7E0000 passes for 0xFF800000, while a difference of
// 4 in one channel fails.
bool near(std::uint32_t got, std::uint32_t want, int tolerance = 3) {
    for (int shift = 8; shift < 32; shift += 8) {
        const int a = (got >> shift) & 0xFF, b = (want >> shift) & 0xFF;
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}
// A macro, so that a failure reports the line of the calling test. The arguments are evaluated
// again when the check fails, so they must have no side effects.
#define EXPECT_RGB(got, want)                                                                                \
    EXPECT_TRUE(near((got), (want))) << std::hex << "got 0x" << (got) << " want 0x" << (want)

class GlTimeline : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        gpu = testsupport::makeGlContext(W, H, error, &rt.completions());
        ASSERT_TRUE(gpu) << error;
        framework = std::make_unique<platform::Framework>(rt, *gpu);
        framework->stage().setStageSize(W, H);
    }
    void TearDown() override {
        // The statics go first, while the context still exists, because Assets may hold textures
        // made on it. The framework was built on *gpu, so the context goes last.
        timelinetest::World::resetStatics();
        framework.reset();
        gpu.reset();
    }
    // Renders one frame of the tree over black. The painter may hold shapes back to join them into
    // one call, so flush has to come before the pixels are read.
    Pixels draw(platform::DisplayObject& root) {
        gpu->beginFrame(0, 0, 0);
        platform::Painter& p = gpu->painter();
        p.setProjection(W, H, 0, 0, W, H);
        root.render(p, 1.0);
        p.flush();
        Pixels px = testsupport::readPixels(*gpu);
        gpu->endFrame();
        return px;
    }

    platform::HeadlessRuntime rt;
    std::unique_ptr<platform::GpuContext> gpu;
    std::unique_ptr<platform::Framework> framework;
};

// A level record holding one shape buffer pair, its copies kept in memory (as the loader keeps them)
// or not.
std::shared_ptr<AssetsPerLevel> shapeRecord(platform::GpuContext& gpu, const std::vector<float>& vertices,
                                            const std::vector<std::uint16_t>& indices, bool keepCopy) {
    auto record = std::make_shared<AssetsPerLevel>("Univerzal");
    // The buffer counts vertices, not floats: with x, y, r, g, b, a per vertex, 24 floats make 4
    // vertices. The uploads count bytes, so those 4 vertices are 96.
    std::shared_ptr<platform::VertexBuffer> vb = platform::VertexBuffer::create(
        gpu, static_cast<int>(vertices.size() / TimelineShape2::kFloatsPerVertex), TimelineShape2::kFloatsPerVertex,
        keepCopy);
    vb->upload(vertices.data(), vertices.size() * 4);
    std::shared_ptr<platform::IndexBuffer> ib =
        platform::IndexBuffer::create(gpu, static_cast<int>(indices.size()), keepCopy);
    ib->upload(indices.data(), indices.size() * 2);
    record->vertexBuffers.push_back(vb);
    record->indexBuffers.push_back(ib);
    return record;
}

void rawBlock(const std::string& name, const packer::Bytes& bytes) {
    platform::MemoryHeap& heap = Assets::heap();
    platform::MemoryBlock block = heap.allocFront(static_cast<std::uint32_t>(bytes.size()), "Univerzal");
    heap.write(block.head(), bytes.data(), bytes.size());
    Assets::mSoundLoopByteArrays[name] = TimelineMemoryBlock(block.head(), block.length());
}

} // namespace

// At full alpha the green of 0.5 gives 0x80. The two alphas multiply to 0.25, and blending over
// black gives red 0.25 * 255 = 64 (0x40) and green 0.125 * 255 = 32 (0x20). Were the colour scaled
// as well, red would come out near 0x10.
TEST_F(GlTimeline, AShapeAtHalfAlphaInAParentAtHalfAlphaScalesOnlyItsAlpha) {
    // The whole viewport in two triangles of orange (1, 0.5, 0, 1), not premultiplied.
    const std::vector<float> vertices = {0, 0, 1, 0.5f, 0, 1, W, 0, 1, 0.5f, 0, 1,
                                         W, H, 1, 0.5f, 0, 1, 0, H, 1, 0.5f, 0, 1};
    const std::vector<std::uint16_t> indices = {0, 1, 2, 0, 2, 3};
    auto record = shapeRecord(*gpu, vertices, indices, false);
    TimelineShape2::registerPrograms();

    auto root = std::make_shared<platform::Sprite>();
    auto parent = std::make_shared<platform::Sprite>();
    auto shape = TimelineShape2::fromPool(record, 0, 0, 2);
    root->addChild(parent);
    parent->addChild(shape);
    Pixels full = draw(*root);
    EXPECT_RGB(full.at(W / 2, H / 2), 0xFF800000);

    parent->setAlpha(0.5);
    shape->setAlpha(0.5);
    Pixels px = draw(*root);
    EXPECT_RGB(px.at(W / 2, H / 2), 0x40200000) << "the colour blended at alpha 0.25, not darkened first";
    EXPECT_RGB(px.at(1, 1), 0x40200000);

    // firstIndex counts indices, not triangles: 3 skips 0, 1, 2 and leaves 0, 2, 3, the half below
    // the diagonal. The next draw picks up the changed fields, so no new shape is needed.
    shape->firstIndex = 3;
    shape->numTriangles = 1;
    px = draw(*root);
    EXPECT_RGB(px.at(2, H - 6), 0x40200000) << "the second triangle: lower left";
    EXPECT_RGB(px.at(W - 2, 6), 0x00000000) << "the first is no longer drawn";
}

TEST_F(GlTimeline, ShapesDrawnTogetherLeaveTheSamePixelsAsEachDrawnAlone) {
    // A fan of six triangles around (0, 0) in colours of different alphas, and the same shapes
    // (moved, scaled, turned, faded, overlapping, one in a turned and faded parent) once from
    // buffers that keep a copy (one draw call) and once from buffers that do not (one each).
    std::vector<float> vertices = {0, 0, 1, 1, 1, 1};
    // Ring vertices 1 to 6, 60 degrees apart, after the opaque white centre at index 0. For i = 5
    // the colour is (1, 0, 1) with alpha 0.9.
    for (int i = 0; i < 6; ++i) {
        const double angle = i * 3.14159265358979 / 3;
        vertices.insert(vertices.end(), {static_cast<float>(14 * std::cos(angle)), static_cast<float>(14 * std::sin(angle)),
                                         (i % 3) / 2.0f, ((i + 1) % 3) / 2.0f, (i % 2) * 1.0f, 0.4f + 0.1f * i});
    }
    std::vector<std::uint16_t> indices;
    // The remainder closes the fan: i = 6 gives the triangle 0, 6, 1 instead of reaching for a
    // seventh ring vertex.
    for (std::uint16_t i = 1; i <= 6; ++i)
        indices.insert(indices.end(), {0, i, static_cast<std::uint16_t>(i % 6 + 1)});
    TimelineShape2::registerPrograms();
    // first counts triangles and is multiplied by 3 for fromPool. first plus triangles must not
    // pass 6, or the run leaves the index buffer.
    struct Placed {
        std::uint32_t first, triangles;
        double x, y, scale, rotation, alpha;
    };
    const std::vector<Placed> placed = {{0, 6, 16.3, 14.7, 1, 0, 1},    {3, 3, 30.5, 20.25, 1.5, 0.7, 0.6},
                                        {2, 2, 44, 30.8, 0.8, -2, 0.9}, {0, 4, 24.6, 33.1, 1.2, 2.5, 0.5},
                                        {4, 2, 50.2, 12.4, 1, 0.2, 1}};
    auto picture = [&](bool keepCopy, int& draws) {
        auto record = shapeRecord(*gpu, vertices, indices, keepCopy);
        auto root = std::make_shared<platform::Sprite>();
        auto parent = std::make_shared<platform::Sprite>();
        parent->setRotation(0.1);
        parent->setAlpha(0.8);
        for (std::size_t k = 0; k < placed.size(); ++k) {
            const Placed& p = placed[k];
            auto shape = TimelineShape2::fromPool(record, 0, p.first * 3, p.triangles);
            shape->setX(p.x);
            shape->setY(p.y);
            shape->setScale(p.scale);
            shape->setRotation(p.rotation);
            shape->setAlpha(p.alpha);
            // Order matters where blended shapes overlap. The parent joins the root just before
            // shape 2, so the draw order is 0, 1, 3, 2, 4, and a batch has to carry the parent's
            // transform and alpha in mid-run.
            if (k == 2) root->addChild(parent); // the parent's shape lies between the root's
            (k == 3 ? parent : root)->addChild(shape);
        }
        gpu->painter().resetDrawCount();
        Pixels px = draw(*root);
        draws = gpu->painter().drawCount();
        return px;
    };
    int batchedDraws = 0, aloneDraws = 0;
    const Pixels batched = picture(true, batchedDraws);
    const Pixels alone = picture(false, aloneDraws);
    EXPECT_EQ(batchedDraws, 1);
    EXPECT_EQ(aloneDraws, static_cast<int>(placed.size()));
    // Keeps two equally empty pictures from passing the comparison: more than 768 of the 3072
    // pixels must have some colour.
    int lit = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if ((alone.at(x, y) & 0xFFFFFF00) != 0) ++lit;
    EXPECT_GT(lit, W * H / 4) << "the shapes cover much of the picture";
    int differ = 0;
    // An exact comparison, alpha included and without the tolerance of near. Every difference is
    // counted, but only the first five are reported.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (batched.at(x, y) != alone.at(x, y)) {
                if (++differ <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << std::hex << " together 0x" << batched.at(x, y)
                                  << " alone 0x" << alone.at(x, y);
            }
    EXPECT_EQ(differ, 0);
}

TEST_F(GlTimeline, TheStarFieldDrawsItsStarsOnTheirPathsAndTheSameAfterANewContext) {
    // Two stars of 12 units: one at the start of its path, one halfway along it.
    std::vector<packer::Star> stars(2);
    // A star stands at yStart + phase * (yEnd - yStart), so the second one is at 8 + 0.5 * 32 =
    // 24.
    stars[0] = {.x = W / 4.0f, .yStart = 10, .yEnd = 40, .phase = 0, .rate = 0, .size = 12};
    stars[1] = {.x = 3 * W / 4.0f, .yStart = 8, .yEnd = 40, .phase = 0.5f, .rate = 0, .size = 12};
    const packer::StarMesh mesh = packer::starMesh(stars, packer::UvRect{0, 0, 0.5f, 1});
    rawBlock("Univerzal/HvezdyVB", mesh.vertexBlock());
    rawBlock("Univerzal/HvezdyIB", mesh.indexBlock());
    // The atlas: red on its left half, blue on its right; the stars take the left half.
    auto atlas = platform::Texture::fromPicture(
        *gpu, testsupport::makePicture(4, 4, [](int x, int) { return x < 2 ? 0xFF0000FFu : 0x0000FFFFu; }));
    platform::Rectangle region{0, 0, 2, 4};
    Assets::mSubTextures[3] = std::make_shared<platform::SubTexture>(atlas, &region);
    Assets::mImageNameIDs["Univerzal/Hvezdy/H0"] = 3;

    // getHvezdy places the layer at the stage's centre with a pivot of its own. Clearing both
    // makes star coordinates equal pixel coordinates, which the samples below rely on.
    auto field = Assets::getHvezdy();
    field->setPivotX(0);
    field->setPivotY(0);
    field->setX(0);
    field->setY(0);
    // Each draw advances the star time by a multiple of speed; at 0 the two pictures can be equal
    // to the last byte.
    Hvezdy::speed = 0;
    auto root = std::make_shared<platform::Sprite>();
    root->addChild(field);
    root->setAlpha(0.5); // no alpha reaches the stars

    const Pixels before = draw(*root);
    EXPECT_RGB(before.at(W / 4, 10), 0xFF000000) << "phase 0: at yStart";
    EXPECT_RGB(before.at(W / 4, 30), 0x00000000);
    EXPECT_RGB(before.at(3 * W / 4, 24), 0xFF000000) << "phase 0.5: halfway from 8 to 40";
    EXPECT_RGB(before.at(3 * W / 4, 8), 0x00000000);

    // Nothing is done for the field between the two draws: its buffers, program and texture have
    // to come back through createContext alone.
    gpu->loseContext();
    ASSERT_TRUE(gpu->createContext());
    const Pixels after = draw(*root);
    EXPECT_EQ(after.rgba, before.rgba) << "rebuilt from the heap: the same picture";
}
