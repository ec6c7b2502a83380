#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/NullBackend.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Texture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {
struct NullWorld {
    NullBackend* backend;
    GpuContext gpu;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(800, 600);
    std::shared_ptr<Texture> atlas;
    NullWorld() : backend(new NullBackend(800, 600)), gpu(std::unique_ptr<RenderBackend>(backend)) {
        atlas = Texture::create(gpu, 256, 256);
    }
    std::shared_ptr<Image> image(const std::shared_ptr<Texture>& tex, double x, double y) {
        Rectangle region{x, y, 16, 16};
        auto img = std::make_shared<Image>(std::make_shared<SubTexture>(tex, &region));
        return img;
    }
    // Draws the stage once and returns the draw calls.
    const std::vector<NullBackend::DrawCall>& draw() {
        backend->clearDrawCalls();
        Painter& p = gpu.painter();
        p.setProjection(800, 600, 0, 0, 800, 600);
        stage->render(p, 1.0);
        p.flush();
        return backend->drawCalls();
    }
};
} // namespace

TEST(PainterBatching, ThousandImagesOfOneAtlasDrawInOneCall) {
    NullWorld w;
    auto layer = std::make_shared<Sprite>();
    w.stage->addChild(layer);
    for (int i = 0; i < 1000; ++i) {
        auto img = w.image(w.atlas, (i % 16) * 16, (i / 16 % 16) * 16);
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
    EXPECT_EQ(calls[0].numTriangles, 2000);
    EXPECT_EQ(calls[0].textures[0], w.atlas->handle());
}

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
        c.skip(*skipped);
        const auto& calls = w.draw();
        ASSERT_EQ(calls.size(), 1u) << c.what << ": the control alone draws";
        EXPECT_EQ(calls[0].numTriangles, 2) << c.what;
        EXPECT_EQ(calls[0].textures[0], w.atlas->handle()) << c.what;
        own.reset();
    }
}

TEST(PainterBatching, ColourTransformsAndAlphaConcatenatePerVertex) {
    NullWorld w;
    w.backend->setKeepStreamData(true);
    auto parent = std::make_shared<Sprite>();
    auto pf = ColorMatrixFilter::fromPool();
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
    const auto* stream = w.backend->buffer(calls[0].attributeBuffers[2]);
    ASSERT_NE(stream, nullptr);
    const float* v = reinterpret_cast<const float*>(stream->data.data());
    // Multipliers: the child's filter first, then the parent's: red 2 * 0.5, red offset 0.5 * 0.1.
    EXPECT_FLOAT_EQ(v[4], 1.0f);
    EXPECT_FLOAT_EQ(v[5], 1.0f);
    EXPECT_FLOAT_EQ(v[7], 0.25f); // alpha 0.5 * 0.5
    EXPECT_FLOAT_EQ(v[8], 0.05f);
    EXPECT_FLOAT_EQ(v[9], 0.25f);
}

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
    EXPECT_EQ(calls[1].scissorRect[0], 100);
    EXPECT_EQ(calls[1].scissorRect[2], 8);
    mask->setScaleX(0); // a mask of no width shows nothing
    EXPECT_EQ(w.draw().size(), 1u);
}
