// Drawing through OpenGL ES on Mesa's offscreen driver, checked by reading the pixels back.
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/gpu/IndexBuffer.h"
#include "platform/gpu/MissingContextError.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/VertexBuffer.h"
#include "platform/runtime/CompletionQueue.h"
#include "support/GpuFixtures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace platform;
using testsupport::Pixels;

namespace {
constexpr int W = 64, H = 48;

bool near(std::uint32_t got, std::uint32_t want, int tolerance = 3) {
    for (int shift = 8; shift < 32; shift += 8) {
        int a = (got >> shift) & 0xFF, b = (want >> shift) & 0xFF;
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}
// Triangles of x, y, r, g, b, a through the model-view-projection rows in vc[0..3], the colour
// scaled by vc[4]; straight colour, blended in the non-premultiplied form.
const char* kShapeVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
uniform vec4 vc[5];
out vec4 vColor;
void main() {
    vec4 p = vec4(aPos, 0.0, 1.0);
    gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p));
    vColor = aColor * vc[4];
})";
const char* kShapeFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; })"; // straight colour, blended in the non-premultiplied form

#define EXPECT_RGB(got, want)                                                                                \
    EXPECT_TRUE(near((got), (want))) << std::hex << "got 0x" << (got) << " want 0x" << (want)

class GlRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        gpu = testsupport::makeGlContext(W, H, error, &queue);
        ASSERT_TRUE(gpu) << error;
        stage = std::make_shared<Stage>(W, H);
    }
    Pixels draw() {
        gpu->beginFrame(0, 0, 0);
        Painter& p = gpu->painter();
        p.setProjection(W, H, 0, 0, W, H);
        stage->render(p, 1.0);
        p.flush();
        return testsupport::readPixels(*gpu);
    }
    // Four texels: red, green / blue, white.
    std::shared_ptr<Texture> quadrantTexture() {
        auto pic = testsupport::makePicture(2, 2, [](int x, int y) {
            static const std::uint32_t c[4] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFFFFFF};
            return c[y * 2 + x];
        });
        return Texture::fromPicture(*gpu, pic);
    }
    CompletionQueue queue;
    std::unique_ptr<GpuContext> gpu;
    std::shared_ptr<Stage> stage;
};
} // namespace

TEST_F(GlRender, ImageUnderANestedTransform) {
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto img = std::make_shared<Image>(std::make_shared<SubTexture>(quadrantTexture()));
    img->setSmoothing(TextureSmoothing::None);
    stage->addChild(outer);
    outer->addChild(inner);
    inner->addChild(img);
    outer->setX(10);
    outer->setScale(4);
    inner->setY(2);
    inner->setScaleX(2); // the image covers x 10..26, y 8..16
    Pixels px = draw();
    EXPECT_RGB(px.at(12, 10), 0xFF000000);
    EXPECT_RGB(px.at(22, 10), 0x00FF0000);
    EXPECT_RGB(px.at(12, 14), 0x0000FF00);
    EXPECT_RGB(px.at(22, 14), 0xFFFFFF00);
    EXPECT_RGB(px.at(8, 10), 0x00000000);
    EXPECT_RGB(px.at(12, 18), 0x00000000);
}

TEST_F(GlRender, AlphaAndColourTransform) {
    auto red = std::make_shared<Quad>(20, 20, 0xFF0000);
    red->setAlpha(0.5);
    stage->addChild(red);
    auto white = testsupport::makePicture(1, 1, [](int, int) { return 0xFFFFFFFFu; });
    auto img = std::make_shared<Image>(std::make_shared<SubTexture>(Texture::fromPicture(*gpu, white)));
    img->setScale(20);
    img->setX(30);
    auto tint = ColorMatrixFilter::fromPool();
    tint->setValues(0.5f, 1, 0, 1, 0, 0, 0.25f, 0);
    auto holder = std::make_shared<Sprite>();
    holder->setFilter(tint);
    holder->addChild(img);
    stage->addChild(holder);
    Pixels px = draw();
    EXPECT_RGB(px.at(10, 10), 0x80000000);
    EXPECT_RGB(px.at(40, 10), 0x80FF4000);
}

// A batch of images under plain alpha takes a cheaper program than one that also holds a tinted
// image; an image under alpha draws the same pixels either way.
TEST_F(GlRender, ImageUnderAlphaDrawsTheSameWhicheverProgramItsBatchTakes) {
    auto pic = testsupport::makePicture(4, 4, [](int x, int y) {
        return (static_cast<std::uint32_t>(x * 80) << 24) | (static_cast<std::uint32_t>(y * 80) << 16) |
               (0x30u << 8) | static_cast<std::uint32_t>(60 + x * 40 + y * 10);
    });
    auto texture = Texture::fromPicture(*gpu, pic);
    auto img = std::make_shared<Image>(std::make_shared<SubTexture>(texture));
    img->setScale(5);
    img->setAlpha(0.7);
    stage->addChild(img);
    const Pixels alone = draw();
    gpu->endFrame(); // the next draw clears
    auto tinted = std::make_shared<Image>(std::make_shared<SubTexture>(texture));
    tinted->setX(40);
    auto tint = ColorMatrixFilter::fromPool();
    tint->setValues(0.5f, 1, 1, 1, 0.1f, 0, 0, 0);
    tinted->setFilter(tint);
    stage->addChild(tinted);
    gpu->painter().resetDrawCount();
    const Pixels mixed = draw();
    ASSERT_EQ(gpu->painter().drawCount(), 1) << "both images in one batch";
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_TRUE(near(alone.at(x, y), mixed.at(x, y), 1))
                << x << "," << y << std::hex << ": 0x" << alone.at(x, y) << " and 0x" << mixed.at(x, y);
    EXPECT_NE(alone.at(12, 12), 0u) << "the image drew";
}

// Images without a colour offset draw through programs and a vertex without it; joined in one batch
// by an image with an offset, the same images draw through the full programs. Both draw the same
// pixels, for premultiplied and straight textures, for tints and plain alpha, and for a
// premultiplied texture holding colour above its alpha (which the programs clamp at the alpha).
TEST_F(GlRender, ImagesWithoutColourOffsetDrawTheSameThroughTheLeanAndTheFullPrograms) {
    auto texel = [](int x, int y) {
        return (static_cast<std::uint32_t>(x * 80) << 24) | (static_cast<std::uint32_t>(y * 80) << 16) |
               (0x30u << 8) | static_cast<std::uint32_t>(60 + x * 40 + y * 10);
    };
    struct Case {
        const char* what;
        bool premultiplied;
        bool colourAboveAlpha; // the picture comes premultiplied with colour above alpha
        float tint[4];         // the image's multipliers
    };
    const Case cases[] = {
        {"premultiplied under alpha", true, false, {1, 1, 1, 0.7f}},
        {"premultiplied under a tint", true, false, {0.5f, 1, 0.8f, 0.9f}},
        {"premultiplied under a brightening tint", true, false, {1.5f, 2, 1, 1}},
        {"straight under alpha", false, false, {1, 1, 1, 0.6f}},
        {"straight under a tint", false, false, {0.4f, 0.9f, 1.2f, 1}},
        {"colour above alpha under alpha", true, true, {1, 1, 1, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto pic = testsupport::makePicture(4, 4, texel);
        if (c.colourAboveAlpha) pic.premultiplied = true; // uploaded as it stands
        auto texture = Texture::fromPicture(*gpu, pic, c.premultiplied);
        EXPECT_EQ(texture->colourWithinAlpha(), c.premultiplied && !c.colourAboveAlpha);
        stage = std::make_shared<Stage>(W, H);
        auto img = std::make_shared<Image>(std::make_shared<SubTexture>(texture));
        img->setScale(5);
        auto tint = ColorMatrixFilter::fromPool();
        tint->setValues(c.tint[0], c.tint[1], c.tint[2], c.tint[3], 0, 0, 0, 0);
        img->setFilter(tint);
        stage->addChild(img);
        gpu->painter().resetDrawCount();
        const Pixels lean = draw();
        gpu->endFrame(); // the next draw clears
        EXPECT_EQ(gpu->painter().drawCount(), 1);
        auto offset = std::make_shared<Image>(std::make_shared<SubTexture>(texture));
        offset->setX(40);
        auto shift = ColorMatrixFilter::fromPool();
        shift->setValues(1, 1, 1, 1, 0.2f, 0, 0.1f, 0);
        offset->setFilter(shift);
        stage->addChild(offset);
        gpu->painter().resetDrawCount();
        const Pixels full = draw();
        gpu->endFrame();
        ASSERT_EQ(gpu->painter().drawCount(), 1) << "both images in one batch";
        int differing = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                if (!near(lean.at(x, y), full.at(x, y), 1) && ++differing < 4)
                    ADD_FAILURE() << x << "," << y << std::hex << ": 0x" << lean.at(x, y) << " and 0x"
                                  << full.at(x, y);
        EXPECT_EQ(differing, 0);
        EXPECT_NE(lean.at(12, 12), 0u) << "the image drew";
        EXPECT_NE(full.at(52, 12), lean.at(12, 12)) << "the offset shows";
    }
}

TEST_F(GlRender, SubTextureRegionAndTrimmedFrame) {
    // 4x4 atlas: the right half green, the left half red.
    auto pic = testsupport::makePicture(4, 4, [](int x, int) { return x >= 2 ? 0x00FF00FFu : 0xFF0000FFu; });
    auto atlas = Texture::fromPicture(*gpu, pic);
    Rectangle region{2, 0, 2, 2};
    Rectangle frame{-1, -1, 4, 4}; // the trimmed picture sits one texel in from its frame
    auto sub = std::make_shared<SubTexture>(atlas, &region, &frame);
    auto img = std::make_shared<Image>(sub);
    img->setSmoothing(TextureSmoothing::None);
    img->setScale(4);
    stage->addChild(img);
    EXPECT_EQ(img->width(), 16);
    Pixels px = draw();
    EXPECT_RGB(px.at(2, 2), 0x00000000); // inside the frame, outside the region
    EXPECT_RGB(px.at(6, 6), 0x00FF0000); // the region: green only
    EXPECT_RGB(px.at(10, 10), 0x00FF0000);
    EXPECT_RGB(px.at(13, 6), 0x00000000);
}

TEST_F(GlRender, CompressedDxt1AndDxt5KtxTextures) {
    std::vector<std::uint8_t> dxt1, dxt5;
    // 8x8: four blocks, row by row: red, green / blue, white.
    for (std::uint16_t c : {0xF800, 0x07E0, 0x001F, 0xFFFF})
        testsupport::appendDxt1Block(dxt1, c);
    for (std::uint16_t c : {0xF800, 0x07E0, 0x001F, 0xFFFF})
        testsupport::appendDxt5Block(dxt5, c, 128);
    auto ktx1 = testsupport::makeKtx(0x83F0, 8, 8, dxt1);
    auto ktx5 = testsupport::makeKtx(0x83F3, 8, 8, dxt5);
    std::shared_ptr<Texture> t1, t5;
    int calls = 0;
    Texture::createFromCompressedAsync(*gpu, ktx1.data(), ktx1.size(),
                                       [&](auto t, bool ok, const std::string& why) {
                                           EXPECT_TRUE(ok) << why;
                                           t1 = t;
                                           ++calls;
                                       });
    Texture::createFromCompressedAsync(*gpu, ktx5.data(), ktx5.size(),
                                       [&](auto t, bool ok, const std::string& why) {
                                           EXPECT_TRUE(ok) << why;
                                           t5 = t;
                                           ++calls;
                                       });
    ktx1.assign(ktx1.size(), 0); // the bytes were copied at the call
    EXPECT_EQ(calls, 0);         // never inside the call
    queue.drain();
    ASSERT_EQ(calls, 2);
    ASSERT_TRUE(t1 && t5);
    EXPECT_EQ(t5->format(), TextureFormat::Dxt5);
    auto a = std::make_shared<Image>(std::make_shared<SubTexture>(t1));
    auto b = std::make_shared<Image>(std::make_shared<SubTexture>(t5));
    a->setSmoothing(TextureSmoothing::None);
    b->setSmoothing(TextureSmoothing::None);
    a->setScale(2);
    b->setScale(2);
    b->setX(20);
    stage->addChild(a);
    stage->addChild(b);
    Pixels px = draw();
    EXPECT_RGB(px.at(3, 3), 0xFF000000);
    EXPECT_RGB(px.at(12, 3), 0x00FF0000);
    EXPECT_RGB(px.at(3, 12), 0x0000FF00);
    EXPECT_RGB(px.at(12, 12), 0xFFFFFF00);
    // DXT5 at alpha 128, treated as straight alpha over black: half intensity.
    EXPECT_RGB(px.at(23, 3), 0x80000000);
    EXPECT_RGB(px.at(32, 12), 0x80808000);
}

TEST_F(GlRender, TextFieldSetsItsTextInTheBox) {
    auto text = std::make_shared<TextField>(60, 20, "MM", "sans", 14, 0xFFFFFF, true);
    text->setHAlign(HAlign::Right);
    stage->addChild(text);
    Pixels px = draw();
    int inkLeft = 0, inkRight = 0, inkBelow = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            bool ink = px.channel(x, y, 0) > 128;
            if (!ink) continue;
            if (y >= 20 || x >= 60)
                ++inkBelow;
            else if (x < 20)
                ++inkLeft;
            else
                ++inkRight;
        }
    EXPECT_GT(inkRight, 20);
    EXPECT_EQ(inkLeft, 0); // right-aligned
    EXPECT_EQ(inkBelow, 0);
    int sets = text->renderCount();
    draw();
    EXPECT_EQ(text->renderCount(), sets); // unchanged text is not set again
    text->setText("");
    px = draw();
    EXPECT_RGB(px.at(50, 10), 0x00000000);
}

TEST_F(GlRender, CustomProgramDrawsIndexedTriangles) {
    gpu->registerProgram("Shape", kShapeVertex, kShapeFragment);
    EXPECT_TRUE(gpu->hasProgram("Shape"));
    // A square of two triangles: x, y, r, g, b, a.
    const float verts[] = {0, 0, 0, 1, 0, 1, 20, 0, 0, 1, 0, 1, 0, 20, 0, 1, 0, 1, 20, 20, 0, 1, 0, 1};
    const std::uint16_t idx[] = {0, 1, 2, 1, 3, 2};
    auto vb = VertexBuffer::create(*gpu, 4, 6);
    vb->upload(verts, sizeof verts);
    auto ib = IndexBuffer::create(*gpu, 6);
    ib->upload(idx, sizeof idx);

    gpu->beginFrame(0, 0, 0);
    Painter& p = gpu->painter();
    p.setProjection(W, H, 0, 0, W, H);
    p.prependMatrix(Matrix{1, 0, 0, 1, 10, 10});
    p.flush();
    p.setProgram("Shape");
    p.applyBlendMode(false);
    p.setVertexBufferAt(0, vb.get(), 0, VertexFormat::Float2);
    p.setVertexBufferAt(1, vb.get(), 2, VertexFormat::Float4);
    p.setVertexConstantsFromMatrix(0, p.mvpMatrix(), true);
    const float alpha[4] = {1, 1, 1, 0.5f};
    p.setVertexConstants(4, alpha, 1);
    p.drawTriangles(*ib, 3, 1); // only the second triangle: the lower right half
    p.setVertexBufferAt(0, nullptr);
    p.setVertexBufferAt(1, nullptr);
    EXPECT_THROW(p.drawTriangles(*ib, 3, 2), std::out_of_range);
    Pixels px = testsupport::readPixels(*gpu);
    EXPECT_RGB(px.at(27, 27), 0x00800000);
    EXPECT_RGB(px.at(12, 12), 0x00000000);
    EXPECT_RGB(px.at(5, 5), 0x00000000);
}

TEST_F(GlRender, PictureSurvivesASimulatedContextLoss) {
    auto img = std::make_shared<Image>(std::make_shared<SubTexture>(quadrantTexture()));
    img->setSmoothing(TextureSmoothing::None);
    img->setScale(10);
    stage->addChild(img);
    gpu->registerProgram("Probe", "#version 300 es\nvoid main(){gl_Position=vec4(0.0);}",
                         "#version 300 es\nprecision mediump float;out vec4 c;void main(){c=vec4(1.0);}");
    Pixels before = draw();
    std::vector<std::string> order;
    gpu->addContextListener(ListenerId{&order, 1}, 0, [&] { order.push_back("after framework"); });
    gpu->addContextListener(ListenerId{&order, 2}, 5, [&] {
        order.push_back(img->texture()->root()->hasContent() ? "restored too early" : "loader first");
    });
    gpu->loseContext();
    EXPECT_EQ(gpu->driverInfo(), "Disposed");
    EXPECT_THROW(Texture::create(*gpu, 4, 4), MissingContextError);
    ASSERT_TRUE(gpu->createContext());
    EXPECT_NE(gpu->driverInfo(), "Disposed");
    EXPECT_EQ(order, (std::vector<std::string>{"loader first", "after framework"}));
    EXPECT_FALSE(gpu->hasProgram("Probe")); // programs belong to one context
    Pixels after = draw();
    EXPECT_EQ(after.at(5, 5), before.at(5, 5));
    EXPECT_RGB(after.at(15, 15), 0xFFFFFF00);
}

// Every pixel its own batch (a coloured quad, then an image, and so on): thousands of uploads in a
// frame, more vertex data than one streaming buffer holds, each drawn from its own vertices.
TEST_F(GlRender, ThousandsOfBatchesInAFrameEachDrawTheirOwnVertices) {
    auto white = Texture::fromPicture(*gpu, testsupport::makePicture(1, 1, [](int, int) { return 0xFFFFFFFFu; }));
    auto colour = [](int x, int y) { return static_cast<std::uint32_t>((x * 4) << 16 | (y * 5) << 8 | 0x40); };
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            std::shared_ptr<DisplayObject> o;
            if ((x + y) % 2 == 0) {
                o = std::make_shared<Quad>(1, 1, colour(x, y));
            } else {
                auto img = std::make_shared<Image>(std::make_shared<SubTexture>(white));
                img->setSmoothing(TextureSmoothing::None);
                o = img;
            }
            o->setX(x);
            o->setY(y);
            stage->addChild(o);
        }
    for (int frame = 0; frame < 3; ++frame) {
        Pixels px = draw();
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                std::uint32_t want = (x + y) % 2 == 0 ? colour(x, y) << 8 : 0xFFFFFF00u;
                if (!near(px.at(x, y), want)) ++wrong;
            }
        EXPECT_EQ(wrong, 0) << "frame " << frame;
    }
}

// A vertex buffer destroyed while its attributes are still with the GL, and a new one (which may get
// the same name) drawn with the same layout: the new one's vertices are drawn.
TEST_F(GlRender, ANewVertexBufferDrawsAfterTheOneBeforeWasDestroyed) {
    gpu->registerProgram("Shape", kShapeVertex, kShapeFragment);
    const std::uint16_t idx[] = {0, 1, 2, 1, 3, 2};
    auto ib = IndexBuffer::create(*gpu, 6);
    ib->upload(idx, sizeof idx);
    auto square = [&](float x, float g) {
        const float v[] = {x, 0, 0, g, 0, 1, x + 20, 0, 0, g, 0, 1, x, 20, 0, g, 0, 1, x + 20, 20, 0, g, 0, 1};
        auto vb = VertexBuffer::create(*gpu, 4, 6);
        vb->upload(v, sizeof v);
        return vb;
    };
    gpu->beginFrame(0, 0, 0);
    Painter& p = gpu->painter();
    p.setProjection(W, H, 0, 0, W, H);
    for (int i = 0; i < 2; ++i) {
        auto vb = square(i * 30.0f, i ? 1.0f : 0.5f);
        p.setProgram("Shape");
        p.applyBlendMode(false);
        p.setVertexBufferAt(0, vb.get(), 0, VertexFormat::Float2);
        p.setVertexBufferAt(1, vb.get(), 2, VertexFormat::Float4);
        p.setVertexConstantsFromMatrix(0, p.mvpMatrix(), true);
        const float opaque[4] = {1, 1, 1, 1};
        p.setVertexConstants(4, opaque, 1);
        p.drawTriangles(*ib);
        p.setVertexBufferAt(0, nullptr);
        p.setVertexBufferAt(1, nullptr);
    } // each buffer is destroyed at the end of its pass
    Pixels px = testsupport::readPixels(*gpu);
    EXPECT_RGB(px.at(10, 10), 0x00800000);
    EXPECT_RGB(px.at(40, 10), 0x00FF0000);
}
