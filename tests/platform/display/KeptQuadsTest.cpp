// A container of plain images keeps the quads they drew and batches them again in later frames
// while nothing they depend on changes. Each case changes one thing once the quads are kept and
// compares the frames that follow with the first frame of a second world built in the changed
// state, which has kept nothing; and counts the quads batched from kept ones.
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/NullBackend.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/Texture.h"
#include "support/GpuFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

using namespace platform;

namespace {

// What one draw call drew, with handles replaced by what they stand for, so that two worlds
// compare.
struct Drawn {
    std::string program; // its sources
    int textureWidth = 0, textureHeight = 0;
    TextureSmoothing smoothing = TextureSmoothing::Bilinear;
    BlendFactors blend;
    int firstIndex = 0, numTriangles = 0;
    bool scissor = false;
    int scissorRect[4] = {0, 0, 0, 0};
    // The bytes streamed to the first attribute buffer for this call.
    std::vector<std::uint8_t> vertices;
    // Compares every member, the vertices byte by byte, so a difference in any position, colour or
    // texture coordinate stored there counts.
    bool operator==(const Drawn&) const = default;
};

// A short summary for failure messages. It leaves out the vertex bytes, so two frames that differ
// only in those print alike.
std::ostream& operator<<(std::ostream& out, const std::vector<Drawn>& frame) {
    out << frame.size() << " draw calls:";
    for (const Drawn& d : frame)
        out << " [" << d.numTriangles << " triangles, texture " << d.textureWidth << "x" << d.textureHeight
            << ", " << d.vertices.size() << " vertex bytes" << (d.scissor ? ", clipped" : "") << "]";
    return out;
}

// The null backend, keeping what each draw call drew.
class RecordingBackend : public NullBackend {
public:
    // The streamed data has to be kept, because drawTriangles below copies the vertices back out
    // of the buffer.
    RecordingBackend() : NullBackend(800, 600) { setKeepStreamData(true); }
    void drawTriangles(Handle indexBuffer, int firstIndex, int numTriangles) override {
        const std::size_t before = drawCalls().size();
        NullBackend::drawTriangles(indexBuffer, firstIndex, numTriangles);
        // When the base class recorded no call, back() would be an earlier call, or nothing at
        // all, so there is nothing to add.
        if (drawCalls().size() == before) return;
        const DrawCall& d = drawCalls().back();
        Drawn out;
        if (const ProgramRecord* p = program(d.program)) out.program = p->vertexSource + p->fragmentSource;
        if (const TextureRecord* t = texture(d.textures[0])) {
            out.textureWidth = t->width;
            out.textureHeight = t->height;
        }
        out.smoothing = d.smoothing[0];
        out.blend = d.blend;
        out.firstIndex = d.firstIndex;
        out.numTriangles = d.numTriangles;
        out.scissor = d.scissor;
        std::copy(d.scissorRect, d.scissorRect + 4, out.scissorRect);
        // Takes only what was streamed, and no more than the buffer holds, so the end iterator
        // cannot pass the data's end.
        if (const BufferRecord* b = buffer(d.attributeBuffers[0]))
            out.vertices.assign(b->data.begin(), b->data.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                                       b->streamed, b->data.size())));
        frame.push_back(std::move(out));
    }
    // Grows with each draw call until World::drawOf clears it for the next frame.
    std::vector<Drawn> frame;
};

std::shared_ptr<Image> imageOf(const std::shared_ptr<Texture>& texture, double x, double y,
                               double size = 16) {
    Rectangle region{x, y, size, size};
    return std::make_shared<Image>(std::make_shared<SubTexture>(texture, &region));
}

// Images number `from` to `to` (not included) of a run over the atlas's 16 x 16 cells, each at x
// = its number % 50 and at y.
void addImages(Sprite& leaf, const std::shared_ptr<Texture>& atlas, int from, int to, double y = 0) {
    for (int i = from; i < to; ++i) {
        // The cell's column is the number % 16 and its row the number / 16, wrapping after 256
        // cells: image 18 shows the cell at (32, 16), and image 256 the one at (0, 0) again.
        auto img = imageOf(atlas, i % 16 * 16, i / 16 % 16 * 16);
        img->setX(i % 50);
        img->setY(y);
        leaf.addChild(img);
    }
}

// stage > layer > (leaf: three images, other: two images, after: one image); all on one atlas.
struct World {
    // Owned by gpu and kept here for reading the frames. It must stay declared before gpu: members
    // are initialised in this order, and gpu takes over the pointer stored here.
    RecordingBackend* backend;
    GpuContext gpu;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(800, 600);
    std::shared_ptr<Texture> atlas, second;
    std::shared_ptr<Sprite> layer = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> leaf = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> other = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<Image>> images; // the leaf's
    std::shared_ptr<Image> after;

    World() : backend(new RecordingBackend), gpu(std::unique_ptr<RenderBackend>(backend)) {
        atlas = Texture::create(gpu, 256, 256);
        second = Texture::create(gpu, 64, 64);
        layer->setX(10);
        stage->addChild(layer);
        leaf->setX(5);
        leaf->setY(7);
        leaf->setRotation(0.1);
        layer->addChild(leaf);
        for (int i = 0; i < 3; ++i) {
            images.push_back(imageOf(atlas, i * 16, 0));
            images.back()->setX(i * 20);
            leaf->addChild(images.back());
        }
        // Gives one of the leaf's images an alpha of its own, so the kept quads do not all share
        // one.
        images[2]->setAlpha(0.8);
        other->setY(100);
        layer->addChild(other);
        for (int i = 0; i < 2; ++i) {
            auto img = imageOf(atlas, 0, 32 + i * 16);
            img->setY(i * 30);
            other->addChild(img);
        }
        // A direct child of the layer, which also holds sprites and so is no container of plain
        // images. This image is never among the quads counted as kept.
        after = imageOf(atlas, 64, 64);
        after->setX(300);
        layer->addChild(after);
    }
    std::vector<Drawn> draw() { return drawOf(*stage); }
    std::vector<Drawn> drawOf(DisplayObject& root) {
        backend->frame.clear();
        Painter& p = gpu.painter();
        p.setProjection(800, 600, 0, 0, 800, 600);
        root.render(p, 1.0);
        // Quads still waiting in the batch reach the backend only here, so the frame must not be
        // read before this.
        p.flush();
        return backend->frame;
    }
    // Draws a frame and tells how many of its quads came from kept ones.
    std::uint64_t drawCountingKept(std::vector<Drawn>& frame) {
        // The painter's count runs on over all frames, so one frame's share is the difference.
        const std::uint64_t before = gpu.painter().keptQuadsBatched();
        frame = draw();
        return gpu.painter().keptQuadsBatched() - before;
    }
};

// The frames drawn, the first included, before one batches kept quads.
constexpr int kFramesToKeep = DisplayObjectContainer::kSteadyFramesBeforeKeeping + 1;

std::shared_ptr<ColorMatrixFilter> filterOf(float multiplier, float offset) {
    auto f = std::make_shared<ColorMatrixFilter>();
    // With filterOf(0.5f, 0) the filter only multiplies, and with filterOf(1, 0.25f) it only adds
    // an offset. The cases below tell the two apart: a leaf that is tinted is still kept, one with
    // an offset is not.
    f->setValues(multiplier, multiplier, 1, 1, offset, 0, 0, 0);
    return f;
}

} // namespace

TEST(KeptQuads, EveryChangeDrawsWhatAFreshTreeDraws) {
    // The lambdas below capture this by reference, so it must outlive the cases. At 32 x 8 it
    // differs in shape as well as in place from the 16 x 16 cells.
    const Rectangle other{64, 128, 32, 8};
    struct Case {
        const char* what;
        std::function<void(World&)> change;
        // The leaf's three quads and the other leaf's two make 5. Hiding one image leaves 4, and a
        // change that stops the leaf from being kept leaves the other leaf's 2.
        std::uint64_t keptAfter; // quads batched from kept ones once the frames settle
    };
    const Case cases[] = {
        {"nothing", [](World&) {}, 5},
        {"an image moved", [](World& w) { w.images[1]->setX(33); }, 5},
        {"an image rotated and scaled",
         [](World& w) {
             w.images[1]->setRotation(0.5);
             w.images[1]->setScale(1.5);
         },
         5},
        {"an image's matrix set", [](World& w) { w.images[0]->setTransformationMatrix(2, 0, 0, 1, 40, 3); },
         5},
        {"an image's alpha", [](World& w) { w.images[0]->setAlpha(0.3); }, 5},
        {"an image hidden", [](World& w) { w.images[1]->setVisible(false); }, 4},
        {"an image made fully transparent", [](World& w) { w.images[1]->setAlpha(0); }, 4},
        {"an image scaled to nothing", [](World& w) { w.images[1]->setScaleX(0); }, 4},
        {"an image given another region",
         [&](World& w) { w.images[0]->setTexture(std::make_shared<SubTexture>(w.atlas, &other)); }, 5},
        {"an image's sub-texture reset to another region",
         [&](World& w) { w.images[0]->texture()->reset(w.atlas, &other); }, 5},
        {"an image's sub-texture reset to what it showed",
         [](World& w) {
             // The region images[0] was made with, so the reset changes nothing that is drawn.
             const Rectangle same{0, 0, 16, 16};
             w.images[0]->texture()->reset(w.atlas, &same);
         },
         5},
        {"an image's texture taken away", [](World& w) { w.images[0]->setTexture(nullptr); }, 4},
        {"an image's smoothing", [](World& w) { w.images[1]->setSmoothing(TextureSmoothing::None); }, 2},
        {"an image on another texture",
         [](World& w) { w.images[1]->setTexture(std::make_shared<SubTexture>(w.second)); }, 2},
        {"an image blended additively", [](World& w) { w.images[1]->setBlendMode(BlendMode::Add); }, 2},
        {"an image tinted by a filter", [](World& w) { w.images[1]->setFilter(filterOf(0.5f, 0)); }, 2},
        {"an image masked by its sibling", [](World& w) { w.images[0]->setMask(w.images[2]); }, 2},
        {"an image added",
         [](World& w) {
             // A fourth image in the leaf: 4 + 2 = 6 kept quads once the frames settle.
             auto img = imageOf(w.atlas, 128, 0);
             img->setY(40);
             w.leaf->addChild(img);
         },
         6},
        {"an image removed", [](World& w) { w.leaf->removeChild(w.images[1].get()); }, 4},
        {"an image moved to the other leaf", [](World& w) { w.other->addChild(w.images[1]); }, 5},
        {"the images reordered", [](World& w) { w.leaf->setChildIndex(w.images[0].get(), 2); }, 5},
        {"an image replaced", [](World& w) { w.leaf->replaceChildAt(1, imageOf(w.atlas, 32, 32)); }, 5},
        {"a sprite added to the leaf", [](World& w) { w.leaf->addChild(std::make_shared<Sprite>()); }, 2},
        {"the leaf moved", [](World& w) { w.leaf->setX(50); }, 5},
        {"the leaf's alpha", [](World& w) { w.leaf->setAlpha(0.5); }, 5},
        {"the layer rotated", [](World& w) { w.layer->setRotation(-0.2); }, 5},
        {"the leaf tinted by a filter", [](World& w) { w.leaf->setFilter(filterOf(0.5f, 0)); }, 5},
        {"the leaf given a colour offset", [](World& w) { w.leaf->setFilter(filterOf(1, 0.25f)); }, 2},
        {"the leaf blended additively", [](World& w) { w.leaf->setBlendMode(BlendMode::Add); }, 5},
        {"the leaf masked", [](World& w) { w.leaf->setMask(w.after); }, 2},
        {"an image with a colour offset drawn before the leaf",
         [](World& w) {
             // Index 0 puts it ahead of the leaf, so the leaf's quads follow an image with a
             // colour offset. Both leaves must still be kept.
             auto img = imageOf(w.atlas, 0, 128);
             img->setFilter(filterOf(1, 0.25f));
             w.layer->addChildAt(img, 0);
         },
         5},
        {"an image with a colour offset drawn after the leaf",
         [](World& w) { w.after->setFilter(filterOf(1, 0.25f)); }, 5},
        {"the atlas resized by an upload",
         [](World& w) {
             // The atlas goes from 256 x 256 to 512 x 128 beneath sub-textures that were made for
             // the old size.
             const std::vector<std::uint8_t> ktx = testsupport::greenDxt1Ktx(512, 128);
             std::string error;
             // A failed ASSERT returns from this lambda only, and the case goes on to the
             // comparisons.
             ASSERT_TRUE(w.atlas->uploadCompressed(ktx.data(), ktx.size(), error)) << error;
         },
         5},
        {"the atlas disposed", [](World& w) { w.atlas->dispose(); }, 0},
        {"the context lost and made anew",
         [](World& w) {
             // The context has to be made anew before the next draw. In the second world this
             // happens while quads are being kept from the old one.
             w.gpu.loseContext();
             ASSERT_TRUE(w.gpu.createContext());
         },
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World fresh;
        // Changed before its first draw, so the frame wanted cannot come from quads kept in the
        // earlier state.
        c.change(fresh);
        const std::vector<Drawn> want = fresh.draw();

        World w;
        std::vector<Drawn> frame;
        const std::vector<Drawn> first = w.draw();
        // The first draw above counts as one of the kFramesToKeep frames, which leaves one fewer
        // here. The draw after this loop is the first to batch kept quads.
        for (int i = 0; i < kFramesToKeep - 1; ++i)
            ASSERT_EQ(w.drawCountingKept(frame), 0u) << "frame " << i + 2 << " batches no kept quads";
        ASSERT_EQ(w.drawCountingKept(frame), 5u) << "the next frame batches the kept ones";
        ASSERT_EQ(frame, first);
        c.change(w);
        std::uint64_t kept = 0;
        // A changed state makes the container wait twice as long before it keeps the quads again.
        for (int i = 0; i < 2 * kFramesToKeep + 2; ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1) + " after the change");
            // Overwritten every frame, so the count checked after the loop is the last frame's
            // alone. The picture, however, must be right in each frame, also while the container
            // is waiting to keep its quads again.
            kept = w.drawCountingKept(frame);
            EXPECT_TRUE(frame == want) << frame << "; a fresh tree: " << want;
        }
        EXPECT_EQ(kept, c.keptAfter);
        // The fresh world has drawn once, so it needs kFramesToKeep - 1 more frames without kept
        // quads before the one that uses them. Where nothing is ever kept, there is no such frame
        // to wait for.
        if (c.keptAfter > 0) {
            for (int i = 0; i < kFramesToKeep - 1; ++i)
                EXPECT_EQ(fresh.drawCountingKept(frame), 0u);
            EXPECT_EQ(fresh.drawCountingKept(frame), c.keptAfter) << "the fresh world keeps them as well";
            EXPECT_EQ(frame, want);
        }
    }
}

// More kept quads than the store holds, and kept quads filling more than one batch: every frame
// draws what the first did.
TEST(KeptQuads, ManyQuadsDrawTheSameWhenTheStoreStartsOverOrTheBatchIsFull) {
    constexpr int kStore = static_cast<int>(Painter::kKeptStoreQuads);
    struct Case {
        const char* what;
        std::vector<int> leaves; // the images of each
        // Leaves count whole here: 14000 is two of the three leaves of 7,000, and 10000 is the
        // first leaf without the second.
        std::uint64_t keptLast;  // quads batched from kept ones in the last frame
    };
    const Case cases[] = {
        {"three leaves of 7,000 images: more than the store and than one batch", {7000, 7000, 7000}, 14000},
        {"two leaves whose quads fill the store, more than one batch: the second is not kept",
         {10000, kStore - 10000},
         10000},
        {"5,000 leaves of one image: more than the painter has places for, which start over and over",
         std::vector<int>(5000, 1), 0},
        {"one leaf of more images than the store holds", {kStore + 100}, 0},
        {"one leaf of as many images as the store holds, drawn in two batches: not kept", {kStore}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World w;
        // Takes out the leaves World made, so that only the case's images are drawn and counted.
        w.layer->removeChildren();
        for (std::size_t l = 0; l < c.leaves.size(); ++l) {
            auto leaf = std::make_shared<Sprite>();
            // Sets the leaves apart by 3 units each, the third at y = 6. Without this the 5,000
            // leaves of one image would all draw the same quad, and mixing up their kept quads
            // would go unnoticed.
            leaf->setY(static_cast<double>(l) * 3);
            addImages(*leaf, w.atlas, 0, c.leaves[l]);
            w.layer->addChild(leaf);
        }
        const std::vector<Drawn> first = w.draw();
        std::uint64_t kept = 0;
        // Three times the frames needed for keeping, so the last one shows the settled state and
        // the ones before it cover the way there.
        for (int i = 0; i < 3 * kFramesToKeep; ++i) {
            std::vector<Drawn> frame;
            kept = w.drawCountingKept(frame);
            // Compared inside ASSERT_TRUE so that a failure prints the short summaries instead of
            // the vertex bytes of thousands of quads.
            ASSERT_TRUE(frame == first) << "frame " << i + 2 << ": " << frame << "; the first: " << first;
        }
        EXPECT_EQ(kept, c.keptLast);
    }
}

// Kept quads batched after a batch that grew since they were kept: the batch fills, and the rest of
// them start the next one, as their quads drawn anew would.
TEST(KeptQuads, KeptQuadsThatNoLongerFitTheBatchContinueInTheNext) {
    // Replaces the layer's children with two leaves, the first of the given size at y = 0 and the
    // second of 6,000 images at y = 300. Their order matters: the first decides how full the batch
    // is when the second comes.
    auto build = [](World& w, int firstImages) {
        w.layer->removeChildren();
        for (int count : {firstImages, 6000}) {
            auto leaf = std::make_shared<Sprite>();
            addImages(*leaf, w.atlas, 0, count, count == 6000 ? 300 : 0);
            w.layer->addChild(leaf);
        }
    };
    // The first leaf leaves room for 6000 - 10 = 5990 quads in the batch, so a fresh tree needs
    // two draw calls.
    constexpr int kGrown = Painter::kMaxBatchQuads - 6000 + 10; // ten of the second's quads spill over
    World fresh;
    build(fresh, kGrown);
    const std::vector<Drawn> want = fresh.draw();
    ASSERT_EQ(want.size(), 2u);

    World w;
    build(w, 10000);
    std::vector<Drawn> frame;
    for (int i = 0; i < kFramesToKeep + 1; ++i)
        w.drawCountingKept(frame);
    ASSERT_EQ(w.drawCountingKept(frame), 16000u) << "both leaves are kept";
    auto first = std::static_pointer_cast<Sprite>(w.layer->getChildAt(0));
    // Numbering goes on from 10000, so the leaf ends up with the same images in the same order as
    // the one built with kGrown at once. The frames can be equal only because of that.
    addImages(*first, w.atlas, 10000, kGrown);
    // The grown leaf changed and is drawn anew, so none of its quads count. All 6,000 of the
    // second do, although they are split over the batches.
    EXPECT_EQ(w.drawCountingKept(frame), 6000u) << "the second leaf's kept quads, in two batches";
    EXPECT_TRUE(frame == want) << frame << "; a fresh tree: " << want;
}

namespace {
// A copy of a tree of sprites and images that has kept nothing: the same matrices, alphas,
// visibility, blend modes, filters and smoothing, sharing the sub-textures.
std::shared_ptr<DisplayObject> freshCopy(DisplayObject& from) {
    std::shared_ptr<DisplayObject> to;
    // Whatever is not an image is taken to be a container and copied as a Sprite, children first
    // to last to keep the drawing order. Masks are not copied, so the random changes below must
    // not set one.
    if (Image* image = from.asImage()) {
        auto copy = std::make_shared<Image>(image->texture());
        copy->setSmoothing(image->smoothing());
        to = copy;
    } else {
        auto copy = std::make_shared<Sprite>();
        for (const auto& child : from.asContainer()->children())
            copy->addChild(freshCopy(*child));
        to = copy;
    }
    // Copies the finished matrix instead of position, scale and rotation one by one, so both trees
    // place their vertices from the same numbers.
    to->setTransformationMatrix(from.transformationMatrix());
    to->setAlpha(from.alpha());
    to->setVisible(from.visible());
    to->setBlendMode(from.blendMode());
    // The filter object itself is shared, not copied, as the sub-textures are.
    to->setFilter(from.filterPtr());
    return to;
}
} // namespace

// Random changes of every kind to a tree of sprites and images, with a few frames between them:
// every frame draws what a fresh copy of the tree draws.
TEST(KeptQuads, RandomChangesDrawWhatAFreshCopyDraws) {
    World w;
    // The fixed seed gives the same changes on every run, so the step named in a failure can be
    // reached again.
    std::mt19937 random(20261231);
    // Yields 0 to n - 1. n must not be 0, which is why the callers check for an empty leaf first.
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    auto region = [&] {
        // The largest corner is 13 * 16 = 208, so a region ends at 224 at most, inside the 256
        // wide atlas.
        Rectangle r{static_cast<double>(pick(14) * 16), static_cast<double>(pick(14) * 16), 16, 16};
        return r;
    };
    auto newImage = [&] {
        const Rectangle r = region();
        // One pick in eight takes the second texture, so a leaf can come to hold images on
        // different textures.
        auto img =
            std::make_shared<Image>(std::make_shared<SubTexture>(pick(8) == 0 ? w.second : w.atlas, &r));
        img->setX(pick(200));
        img->setY(pick(200));
        return img;
    };
    // A tree of its own, not on the stage: drawOf draws just this and the copies. It starts with 3
    // layers of 3 leaves of 4 images, 36 images in all.
    auto root = std::make_shared<Sprite>();
    std::vector<std::shared_ptr<Sprite>> leaves;
    for (int l = 0; l < 3; ++l) {
        auto layer = std::make_shared<Sprite>();
        layer->setX(l * 100);
        root->addChild(layer);
        for (int f = 0; f < 3; ++f) {
            auto leaf = std::make_shared<Sprite>();
            leaf->setY(f * 60);
            for (int i = 0; i < 4; ++i)
                leaf->addChild(newImage());
            layer->addChild(leaf);
            leaves.push_back(leaf);
        }
    }
    auto anyLeaf = [&] { return leaves[static_cast<std::size_t>(pick(static_cast<int>(leaves.size())))]; };
    auto anyImage = [&]() -> Image* {
        auto leaf = anyLeaf();
        // The changes below can empty a leaf. The null returned then makes the change to an image
        // a step without effect.
        if (leaf->numChildren() == 0) return nullptr;
        return leaf->childAt(pick(leaf->numChildren()))->asImage();
    };
    std::uint64_t keptBefore = w.gpu.painter().keptQuadsBatched();
    for (int step = 0; step < 300; ++step) {
        const int kind = pick(16);
        // The image and the leaf are picked independently, so the leaf need not be the image's
        // parent.
        Image* img = anyImage();
        auto leaf = anyLeaf();
        switch (kind) {
        case 0:
            if (img) img->setX(pick(300));
            break;
        case 1:
            // One of 0, 1/3, 2/3 and 1, so an image can also become fully transparent and come
            // back.
            if (img) img->setAlpha(pick(4) / 3.0);
            break;
        case 2:
            if (img) img->setVisible(!img->visible());
            break;
        case 3:
            if (img) {
                const Rectangle r = region();
                img->setTexture(std::make_shared<SubTexture>(w.atlas, &r));
            }
            break;
        case 4:
            if (img) {
                const Rectangle r = region();
                // Changes the sub-texture in place, without the image being given a new one. The
                // copy shares that sub-texture and so shows the new region too.
                img->texture()->reset(w.atlas, &r);
            }
            break;
        case 5:
            if (img) img->setSmoothing(pick(2) ? TextureSmoothing::Bilinear : TextureSmoothing::None);
            break;
        case 6:
            if (leaf->numChildren() > 1) leaf->setChildIndex(leaf->childAt(0), pick(leaf->numChildren()));
            break;
        case 7:
            // The tree is addressed by raw pointer here, so an owning one is needed to add the
            // image to a leaf, which may be the one it is in already.
            if (img) anyLeaf()->addChild(img->sharedFromThis());
            break;
        case 8:
            // The parent may have held the last reference, so img must not be used after this.
            if (img) img->removeFromParent();
            break;
        case 9:
            leaf->addChild(newImage());
            break;
        case 10:
            leaf->setX(pick(50));
            break;
        case 11:
            leaf->setRotation(pick(5) * 0.1);
            break;
        case 12:
            root->childAt(pick(3))->setAlpha(pick(3) / 2.0);
            break;
        case 13:
            leaf->setBlendMode(pick(2) ? BlendMode::Auto : BlendMode::Add);
            break;
        case 14:
            // Half the picks remove the filter; the others tint, with a colour offset of 0 or
            // 0.25.
            if (img) img->setFilter(pick(2) ? nullptr : filterOf(0.5f, pick(2) * 0.25f));
            break;
        default:
            break; // frames only
        }
        // From 0 to 6 frames. With 0, several changes pile up before the next draw; longer runs
        // give the leaves time to keep their quads.
        const int frames = pick(7);
        for (int f = 0; f < frames; ++f) {
            const std::vector<Drawn> drawn = w.drawOf(*root);
            // Made anew for every frame and drawn once, so it never reaches the number of frames
            // after which quads are kept. It goes through the same painter, so the tree's kept
            // quads must also survive another tree being drawn in between.
            auto copy = freshCopy(*root);
            const std::vector<Drawn> want = w.drawOf(*copy);
            ASSERT_TRUE(drawn == want) << "step " << step << " (change " << kind << "), frame " << f << ": "
                                       << drawn << "; a fresh copy: " << want;
        }
    }
    // Without this the test would also pass if nothing were ever kept. The copies cannot add to
    // the count, so the increase comes from the tree itself.
    EXPECT_GT(w.gpu.painter().keptQuadsBatched(), keptBefore) << "some frames batched kept quads";
}
