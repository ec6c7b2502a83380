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
    const std::string vs = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;
uniform vec4 vc[5];
out vec4 vColor;
void main() {
    vec4 p = vec4(aPos, 0.0, 1.0);
    gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p));
    vColor = aColor * vc[4];
})";
    const std::string fs = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; })"; // straight colour, blended in the non-premultiplied form
    gpu->registerProgram("Shape", vs, fs);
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
