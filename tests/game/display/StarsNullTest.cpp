// The star field on the recording backend: its inputs, one draw call with the star time, blend and
// texture, placing by the camera, and a new GPU context.
#include "support/TimelineWorld.h"

#include "packer/StarField.h"
#include "platform/animation/Tween.h"
#include "platform/display/Sprite.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Texture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pellimor;
using namespace timelinetest;

namespace {

// A scene that is a display object, so that the star field can take its scale.
class ScaledScene : public platform::Sprite, public pellimor::IAnimLabelTarget {
public:
    void onAnimLabel(platform::DisplayObjectContainer*, const std::string&) override {}
    void onAddNamedObject(const std::shared_ptr<platform::DisplayObject>&) override {}
};

void rawBlock(World&, const std::string& name, const packer::Bytes& bytes) {
    platform::MemoryHeap& heap = Assets::heap();
    platform::MemoryBlock block = heap.allocFront(static_cast<std::uint32_t>(bytes.size()), "Univerzal");
    if (!bytes.empty()) heap.write(block.head(), bytes.data(), bytes.size());
    Assets::mSoundLoopByteArrays[name] = TimelineMemoryBlock(block.head(), block.length());
}

// A false flag leaves that input unregistered. Empty bytes stand for the generated mesh, so an
// empty block cannot be asked for this way.
struct StarInputs {
    bool vertices = true, indices = true, texture = true;
    packer::Bytes vertexBytes = {};
    packer::Bytes indexBytes = {};
};

std::shared_ptr<platform::Texture> defineStars(World& w, StarInputs in = {}) {
    // Each star is a quad: 12 stars make 48 vertices and 24 triangles, the numbers the tests below
    // expect. The UV rectangle up to 0.5 matches the 32 by 32 region of the 64 by 64 atlas.
    packer::StarMesh mesh = packer::starMesh(packer::generateStars(12, 7), packer::UvRect{0, 0, 0.5f, 0.5f});
    if (in.vertexBytes.empty()) in.vertexBytes = mesh.vertexBlock();
    if (in.indexBytes.empty()) in.indexBytes = mesh.indexBlock();
    if (in.vertices) rawBlock(w, "Univerzal/HvezdyVB", in.vertexBytes);
    if (in.indices) rawBlock(w, "Univerzal/HvezdyIB", in.indexBytes);
    auto atlas = platform::Texture::create(*w.gpu, 64, 64);
    if (in.texture) {
        platform::Rectangle region{0, 0, 32, 32};
        Assets::mSubTextures[7] = std::make_shared<platform::SubTexture>(atlas, &region);
        Assets::mImageNameIDs["Univerzal/Hvezdy/H0"] = 7;
    }
    return atlas;
}

const platform::NullBackend::DrawCall* drawRoot(World& w, platform::DisplayObject& root) {
    w.backend->clearDrawCalls();
    platform::Painter& painter = w.gpu->painter();
    painter.setProjection(800, 600, 0, 0, 800, 600);
    root.render(painter, 1.0);
    painter.flush();
    return w.backend->drawCalls().empty() ? nullptr : &w.backend->drawCalls().back();
}

} // namespace

TEST(Stars, MissingInputsAndBadIndicesAreNamed) {
    struct Case {
        const char* what;
        StarInputs in;
        std::string message;
    };
    // Three 16-bit indices, low byte first: 0, 1 and 48. The highest valid index is 47, so 48 is
    // the smallest one that must be refused.
    packer::Bytes badIndex = {0, 0, 1, 0, 48, 0}; // index 48 of 48 vertices
    const std::vector<Case> cases = {
        {"no vertices", {.vertices = false}, "[Hvezdy] missing star-field input: Univerzal/HvezdyVB"},
        {"no indices", {.indices = false}, "[Hvezdy] missing star-field input: Univerzal/HvezdyIB"},
        {"no texture", {.texture = false}, "[Hvezdy] missing star-field input: Univerzal/Hvezdy/H0"},
        {"index past the vertices",
         {.indexBytes = badIndex},
         "[Hvezdy] star index 48 at or above vertex count 48"},
    };
    for (const Case& c : cases) {
        // A new World for each case, so that an input registered by one case cannot satisfy the
        // next.
        World w;
        defineStars(w, c.in);
        EXPECT_EQ(raised([] { Assets::getHvezdy(); }), c.message) << c.what;
        // A failed creation must not leave a half-built field as the current one, which a later
        // getHvezdy could return.
        EXPECT_EQ(Hvezdy::current(), nullptr) << c.what;
    }
}

TEST(Stars, OneDrawWithTheStarTimeTheAtlasAndNoBlending) {
    World w;
    auto atlas = defineStars(w);
    auto scene = std::make_shared<ScaledScene>();
    // The field takes the scene's scale and the stage's size when it is made, so both are set
    // before getHvezdy. Half of 800 by 600 gives 400, 300.
    scene->setScaleX(0.5);
    Global::currentScene = scene;
    w.framework->stage().setStageSize(800, 600);
    auto stars = Assets::getHvezdy();
    EXPECT_EQ(stars->x(), 400) << "the stage's centre";
    EXPECT_EQ(stars->y(), 300);
    EXPECT_EQ(stars->baseScale, 0.5) << "the current scene's scale";
    EXPECT_EQ(stars->pivotX(), 1500);
    EXPECT_EQ(stars->numTriangles(), 24);
    EXPECT_EQ(Assets::getHvezdy(), stars) << "one star field for the run";

    auto root = std::make_shared<platform::Sprite>();
    root->addChild(stars);
    // The star time starts at 1 and each draw adds 20 * speed, so this draw shows 1.02 and the
    // next 1.04.
    Hvezdy::speed = 1e-3;
    const auto* d = drawRoot(w, *root);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->program, w.gpu->programHandle(Hvezdy::PROGRAM_NAME));
    EXPECT_FLOAT_EQ(d->constants[1], 1 + 20 * 1e-3f) << "the first draw's star time";
    // With the factors One and Zero the stars replace what lies below them, so no alpha can fade
    // them.
    EXPECT_EQ(d->blend, (platform::BlendFactors{platform::BlendFactor::One, platform::BlendFactor::Zero}));
    EXPECT_EQ(d->textures[1], atlas->handle()) << "the whole atlas on sampler 1";
    EXPECT_EQ(d->numTriangles, 24);
    EXPECT_EQ(d->firstIndex, 0);
    for (int a = 0; a < 4; ++a) {
        EXPECT_EQ(d->attributeBuffers[a], stars->vertexBuffer()->handle());
        EXPECT_EQ(d->attributeOffsets[a], 8 * a);
    }

    stars->setAlpha(0.5);
    root->setAlpha(0.5);
    const auto* again = drawRoot(w, *root);
    ASSERT_NE(again, nullptr);
    EXPECT_FLOAT_EQ(again->constants[1], 1 + 40 * 1e-3f);
    EXPECT_EQ(again->blend, d->blend) << "alpha changes nothing";
    for (int i = 4; i < 20; ++i)
        EXPECT_EQ(again->constants[i], d->constants[i]) << "the same matrix, whatever the alpha";

    // The time advances while rendering, so a layer that is skipped keeps its 1.04.
    stars->setVisible(false);
    EXPECT_EQ(drawRoot(w, *root), nullptr);
    EXPECT_DOUBLE_EQ(Hvezdy::sConstants[1], 1 + 40 * 1e-3) << "an invisible layer's time stands still";
}

TEST(Stars, UpdatePlacesTheLayerByItsCentreAndTheCamera) {
    World w;
    defineStars(w);
    auto stars = Assets::getHvezdy();
    stars->baseScale = 0.8;
    stars->center(860, 540);
    stars->setRotation(0.2);
    Hvezdy::rotSpeed = 0.0001;
    // With these arguments at zero the layer sits at its centre times baseScale, here 688, 432.
    // Each update adds rotSpeed to the rotation once.
    stars->update(0, 0, 0, 0, 0, 0);
    EXPECT_DOUBLE_EQ(stars->scaleX(), 0.8);
    EXPECT_DOUBLE_EQ(stars->x(), 860 * 0.8);
    EXPECT_DOUBLE_EQ(stars->y(), 540 * 0.8);
    EXPECT_NEAR(stars->rotation(), 0.2001, 1e-12);

    stars->update(0, 0.25, -0.5, 300, 100, 2);
    const double scale = 0.8 + 0.1, k = 1.1;
    EXPECT_NEAR(stars->scaleY(), scale, 1e-12);
    // In numbers: 860 * 0.9 = 774 plus (935 - 850 + 15) * 0.25 = 25 gives x = 799, and 486 plus
    // (660 - 600 + 5) * -0.5 = -32.5 gives y = 453.5.
    EXPECT_NEAR(stars->x(), 860 * scale + (850 * k - 850 + 300 * 0.05) * 0.25, 1e-9);
    EXPECT_NEAR(stars->y(), 540 * scale + (600 * k - 600 + 100 * 0.05) * -0.5, 1e-9);

    // Values that differ from the defaults, to tell what reset restores from what it leaves alone.
    stars->setPivotX(1234);
    Hvezdy::sConstants[1] = 5;
    stars->setVisible(false);
    stars->reset();
    EXPECT_EQ(Hvezdy::speed, Hvezdy::defaultSpeed());
    EXPECT_EQ(Hvezdy::rotSpeed, 0.0006);
    EXPECT_EQ(stars->centerX, 860);
    EXPECT_EQ(stars->centerY, -800);
    EXPECT_TRUE(stars->visible());
    EXPECT_EQ(Hvezdy::sConstants[1], 5) << "reset leaves the star time";
    EXPECT_EQ(stars->pivotX(), 1234) << "and the pivot, rotation and scale";
    EXPECT_NEAR(stars->scaleX(), scale, 1e-12);
}

TEST(Stars, TweensAnimateTheClassWideValuesByName) {
    World w;
    Hvezdy::speed = 1e-4;
    auto tween = std::make_shared<platform::Tween>(Hvezdy::values(), 2.0);
    // The tween starts from the values at hand: speed runs from 1e-4 to 0 and rotSpeed from 0.0006
    // to 0.001, so halfway they are 0.5e-4 and 0.0008.
    tween->animate("speed", 0).animate("rotSpeed", 0.001);
    w.rt.juggler().add(tween);
    w.tick(1.0);
    EXPECT_NEAR(Hvezdy::speed, 0.5e-4, 1e-12);
    EXPECT_NEAR(Hvezdy::rotSpeed, 0.0008, 1e-12);
    // The tween is found by its target, so the same values() object removes it. Had it gone on,
    // the second tick would have brought speed to 0.
    w.rt.juggler().removeTweens(Hvezdy::values());
    w.tick(1.0);
    EXPECT_NEAR(Hvezdy::speed, 0.5e-4, 1e-12) << "cancelled";
}

TEST(Stars, ANewContextRebuildsTheBuffersAndProgramAndTheTimeGoesOn) {
    World w;
    defineStars(w);
    auto stars = Assets::getHvezdy();
    auto root = std::make_shared<platform::Sprite>();
    root->addChild(stars);
    const auto* before = drawRoot(w, *root);
    ASSERT_NE(before, nullptr);
    // Time and vertex bytes are copied, since the next draw clears the recorded calls and the
    // backend's buffer may not outlast the context.
    const float time = before->constants[1];
    const std::vector<std::uint8_t> vertexData = w.backend->buffer(stars->vertexBuffer()->handle())->data;
    w.gpu->loseContext();
    ASSERT_TRUE(w.gpu->createContext());
    ASSERT_TRUE(stars->vertexBuffer()->isValid());
    EXPECT_TRUE(w.gpu->hasProgram(Hvezdy::PROGRAM_NAME));
    EXPECT_EQ(w.backend->buffer(stars->vertexBuffer()->handle())->data, vertexData);
    const auto* after = drawRoot(w, *root);
    ASSERT_NE(after, nullptr);
    // The star time does not belong to the context: it goes on by one draw's step instead of
    // falling back to 1.
    EXPECT_FLOAT_EQ(after->constants[1], time + static_cast<float>(20 * Hvezdy::speed));
    stars->dispose();
    w.gpu->loseContext();
    ASSERT_TRUE(w.gpu->createContext());
    EXPECT_EQ(stars->vertexBuffer(), nullptr) << "a disposed star field no longer listens";
}
