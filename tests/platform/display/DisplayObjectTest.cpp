/*
 * Checks the geometry, tree operations, disposal and reuse of display objects, along with the pool
 * of colour filters. Position, scale, rotation and pivot are set through properties or read back
 * from a matrix, and both views must agree within a small tolerance. Bounds and points are then
 * carried through nested parents. The container tests follow what happens to parent links,
 * indices, listeners and filters when children move, are replaced or are disposed of. The filter
 * pool is shared by the whole process, so tests either compare its size with an earlier reading or
 * clear it first.
 */
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace platform;

namespace {
constexpr double kEps = 1e-9;

// The fields are compared with a tolerance because rotations go through sine and cosine, which
// leave tiny remainders where an exact zero is expected.
void expectMatrix(const Matrix& m, double a, double b, double c, double d, double tx, double ty) {
    EXPECT_NEAR(m.a, a, 1e-9);
    EXPECT_NEAR(m.b, b, 1e-9);
    EXPECT_NEAR(m.c, c, 1e-9);
    EXPECT_NEAR(m.d, d, 1e-9);
    EXPECT_NEAR(m.tx, tx, 1e-9);
    EXPECT_NEAR(m.ty, ty, 1e-9);
}
} // namespace

TEST(DisplayObject, PropertiesAndMatrixStayConsistent) {
    struct Case {
        double x, y, sx, sy, rot, px, py;
    };
    // The cases mix uneven scales, mirroring by a negative scale, rotation in both directions, and
    // pivots inside and outside the 10 by 10 quad.
    const Case cases[] = {
        {0, 0, 1, 1, 0, 0, 0},      {10, -5, 2, 3, 0, 0, 0}, {7, 8, 1, 1, 0.5, 0, 0},
        {7, 8, 2, 0.5, -1.2, 4, 6}, {0, 0, -1, 1, 0, 10, 0}, {3, 4, 1.5, -2, 2.5, -3, 1},
    };
    for (const Case& k : cases) {
        auto q = std::make_shared<Quad>(10, 10);
        q->setPivotX(k.px);
        q->setPivotY(k.py);
        q->setX(k.x);
        q->setY(k.y);
        q->setScaleX(k.sx);
        q->setScaleY(k.sy);
        q->setRotation(k.rot);
        Matrix m = q->transformationMatrix();
        // The pivot lands on (x, y).
        double ox, oy;
        m.transformPoint(k.px, k.py, ox, oy);
        EXPECT_NEAR(ox, k.x, 1e-9);
        EXPECT_NEAR(oy, k.y, 1e-9);
        // Setting the matrix back gives an object that places every point the same way.
        auto r = std::make_shared<Quad>(10, 10);
        r->setPivotX(k.px);
        r->setPivotY(k.py);
        // The pivot is set before the matrix, so x and y can be worked out as the place where the
        // pivot lands and not as the bare translation.
        r->setTransformationMatrix(m);
        EXPECT_NEAR(r->x(), k.x, 1e-9);
        EXPECT_NEAR(r->y(), k.y, 1e-9);
        r->setX(r->x()); // forces a rebuild of the matrix from the decomposed properties
        const Matrix& m2 = r->transformationMatrix();
        // Matrices are compared here, not scale and rotation, since different properties can give
        // the same matrix: scaleX -1 without rotation equals scaleY -1 turned by 180 degrees.
        expectMatrix(m2, m.a, m.b, m.c, m.d, m.tx, m.ty);
    }
}

TEST(DisplayObject, MatrixSetInPartKeepsTheOtherFields) {
    auto s = std::make_shared<Sprite>();
    s->setTransformationMatrix(2, 0, 0, 3, 10, 20);
    EXPECT_NEAR(s->scaleX(), 2, kEps);
    EXPECT_NEAR(s->scaleY(), 3, kEps);
    EXPECT_NEAR(s->x(), 10, kEps);
    Matrix m = s->transformationMatrix();
    m.tx = 50; // as a timeline move writes only its translation part
    s->setTransformationMatrix(m);
    expectMatrix(s->transformationMatrix(), 2, 0, 0, 3, 50, 20);
    s->setRotation(std::numbers::pi / 2);
    // A quarter turn has cosine 0 and sine 1, so scales 2 and 3 move to b = 2 and c = -3, while
    // the translation stays.
    expectMatrix(s->transformationMatrix(), 0, 2, -3, 0, 50, 20);
}

TEST(DisplayObject, QuadSizeSettersChangeScaleAndBoundsFollow) {
    auto q = std::make_shared<Quad>(100, 50, 0xFF0000);
    q->setWidth(200);
    q->setHeight(25);
    EXPECT_NEAR(q->scaleX(), 2, kEps);
    EXPECT_NEAR(q->scaleY(), 0.5, kEps);
    EXPECT_NEAR(q->width(), 200, kEps);
    // A cover anchored at the middle of its right edge keeps that anchor when resized.
    q->setPivotX(100);
    q->setPivotY(25);
    q->setX(-850);
    // The pivot is in unscaled units, so x = 100 is the right edge of the 100 wide quad at any
    // scale. Width 300 gives scaleX 3, and the quad then spans -1150 to -850.
    q->setWidth(300);
    Rectangle b = q->bounds();
    EXPECT_NEAR(b.right(), -850, 1e-9);
    EXPECT_NEAR(b.width, 300, 1e-9);
}

TEST(DisplayObject, BoundsAndSpacesThroughNestedTransforms) {
    auto stage = std::make_shared<Stage>(800, 600);
    auto outer = std::make_shared<Sprite>();
    auto inner = std::make_shared<Sprite>();
    auto q = std::make_shared<Quad>(10, 20);
    stage->addChild(outer);
    outer->addChild(inner);
    inner->addChild(q);
    outer->setX(100);
    outer->setScale(2);
    inner->setY(5);
    inner->setRotation(std::numbers::pi / 2);

    Rectangle r;
    q->getBounds(stage.get(), r);
    // (0..10, 0..20) turned by 90 degrees is (-20..0, 0..10); +5 in y; scaled by 2; +100 in x.
    EXPECT_NEAR(r.x, 60, 1e-9);
    EXPECT_NEAR(r.y, 10, 1e-9);
    EXPECT_NEAR(r.width, 40, 1e-9);
    EXPECT_NEAR(r.height, 20, 1e-9);
    q->getBounds(q.get(), r);
    EXPECT_EQ(r, (Rectangle{0, 0, 10, 20}));
    // Measured in its own space, outer's scale and offset do not count. Only inner's turn applies,
    // so the left edge is -20 and not 60.
    outer->getBounds(outer.get(), r);
    EXPECT_NEAR(r.x, -20, 1e-9);

    Point local{3, 4}, global, back;
    q->localToGlobal(local, global);
    // The point (3, 4) turns into (-4, 3), moves down 5 to (-4, 8), doubles to (-8, 16) and ends
    // at (92, 16).
    EXPECT_NEAR(global.x, 100 + 2 * -4, 1e-9);
    EXPECT_NEAR(global.y, 2 * (5 + 3), 1e-9);
    q->globalToLocal(global, back);
    EXPECT_NEAR(back.x, 3, 1e-9);
    EXPECT_NEAR(back.y, 4, 1e-9);
    EXPECT_EQ(q->stage(), stage.get());
}

TEST(DisplayObjectContainer, ChildOperationsClampAndMove) {
    auto c = std::make_shared<Sprite>();
    auto a = std::make_shared<Quad>(), b = std::make_shared<Quad>(), d = std::make_shared<Quad>();
    c->addChildAt(a, 5);  // clamped to the end
    c->addChildAt(b, -3); // clamped to the front
    c->addChild(d);
    EXPECT_EQ(c->getChildIndex(b.get()), 0);
    EXPECT_EQ(c->getChildIndex(a.get()), 1);
    EXPECT_EQ(c->getChildIndex(d.get()), 2);
    // The child is already in this container, so it has to leave its old slot first; the order
    // becomes d, b, a and the count stays 3.
    c->addChildAt(d, 0); // moves within the container
    EXPECT_EQ(c->getChildIndex(d.get()), 0);
    EXPECT_EQ(c->numChildren(), 3);

    auto other = std::make_shared<Sprite>();
    other->addChild(a); // moves to another parent
    EXPECT_EQ(c->getChildIndex(a.get()), -1);
    EXPECT_EQ(a->parent(), other.get());
    EXPECT_EQ(c->numChildren(), 2);

    // Indices outside the range give null when removing or reading, unlike adding, where they are
    // clamped.
    EXPECT_EQ(c->removeChildAt(7), nullptr);
    EXPECT_EQ(c->getChildAt(-1), nullptr);
    EXPECT_EQ(c->getChildIndex(nullptr), -1);
    // A container may not hold itself or one of its ancestors, as that would close a loop in the
    // tree. Below, other is already a child of c, so adding c to it is refused as well.
    EXPECT_THROW(other->addChild(other), std::invalid_argument);
    c->addChild(other);
    EXPECT_THROW(other->addChild(c), std::invalid_argument);
}

TEST(DisplayObjectContainer, RemoveReplaceAndDispose) {
    auto c = std::make_shared<Sprite>();
    auto keep = std::make_shared<Quad>();
    auto old = std::make_shared<Quad>();
    auto fresh = std::make_shared<Quad>();
    c->addChild(keep);
    c->addChild(old);
    int oldCalls = 0;
    old->addEventListener("ping", ListenerId{&oldCalls}, [&](Event&) { ++oldCalls; });
    auto f = ColorMatrixFilter::fromPool();
    old->setFilter(f);
    // Read while old still holds the filter, so that the return during replacement shows as
    // exactly one more.
    std::size_t pooled = ColorMatrixFilter::poolSize();

    // Replacing also disposes of the child that leaves: its filter goes to the pool and its
    // listeners are dropped. The object itself lives on through the test's own reference and can
    // be added again.
    c->replaceChildAt(1, fresh);
    EXPECT_EQ(c->getChildAt(1).get(), fresh.get());
    EXPECT_EQ(old->parent(), nullptr);
    EXPECT_EQ(old->filter(), nullptr); // disposal gave the filter back
    EXPECT_EQ(ColorMatrixFilter::poolSize(), pooled + 1);
    Event ping("ping");
    old->dispatchEvent(ping);
    EXPECT_EQ(oldCalls, 0); // listeners released
    old->setX(3);           // still usable
    EXPECT_EQ(old->x(), 3);

    // The container has two children here, so index 9 turns into an append at index 2.
    c->replaceChildAt(9, old); // beyond the end: appended
    EXPECT_EQ(c->getChildIndex(old.get()), 2);

    c->removeChildren();
    EXPECT_EQ(c->numChildren(), 0);
    EXPECT_EQ(keep->parent(), nullptr);
    EXPECT_EQ(fresh->parent(), nullptr);

    c->addChild(keep);
    keep->removeFromParent();
    EXPECT_EQ(keep->parent(), nullptr);
    c->removeChildren(3, 1); // an empty range does nothing
}

TEST(DisplayObjectContainer, DisposeDisposesChildrenAndKeepsThem) {
    auto c = std::make_shared<Sprite>();
    auto q = std::make_shared<Quad>();
    c->addChild(q);
    q->setFilter(ColorMatrixFilter::fromPool());
    // Disposal reaches the child and takes its filter, but does not detach it, so the parent link
    // is still there afterwards.
    c->dispose();
    EXPECT_EQ(q->filter(), nullptr);
    EXPECT_EQ(q->parent(), c.get());
}

TEST(DisplayObject, ResetForReuseKeepsIdAndName) {
    auto q = std::make_shared<Quad>();
    q->setId(42);
    q->setName("walk");
    // The axes (2, 1) and (1, 2) are not at right angles, so this matrix holds a skew besides
    // scale and rotation, and the reset has to clear that too.
    q->setTransformationMatrix(2, 1, 1, 2, 5, 5);
    q->setPivotX(3);
    q->setAlpha(0.2);
    q->setVisible(false);
    q->setTouchable(false);
    q->setBlendMode(BlendMode::Add);
    q->setCursor("button");
    q->setFilter(ColorMatrixFilter::fromPool());
    q->setInPool(true);
    q->resetForReuse();
    EXPECT_EQ(q->id(), 42);
    EXPECT_EQ(q->name(), "walk");
    EXPECT_TRUE(q->transformationMatrix().isIdentity());
    EXPECT_EQ(q->pivotX(), 0);
    EXPECT_EQ(q->alpha(), 1);
    EXPECT_TRUE(q->visible());
    EXPECT_TRUE(q->touchable());
    EXPECT_EQ(q->blendMode(), BlendMode::Auto);
    EXPECT_TRUE(q->cursor().empty());
    EXPECT_EQ(q->filter(), nullptr);
}

TEST(DisplayObject, DispatchingOffSilencesOwnListenersButBubblesThrough) {
    auto root = std::make_shared<Sprite>();
    auto middle = std::make_shared<Sprite>();
    auto leaf = std::make_shared<Quad>();
    root->addChild(middle);
    middle->addChild(leaf);
    std::vector<std::string> seen;
    // The casts give the list one element type, which the loop needs because root and middle are
    // sprites and leaf is a quad.
    for (auto* o : {static_cast<DisplayObject*>(root.get()), static_cast<DisplayObject*>(middle.get()),
                    static_cast<DisplayObject*>(leaf.get())})
        o->addEventListener("tap", ListenerId{o}, [&seen, o, &root, &middle](Event&) {
            seen.push_back(o == root.get() ? "root" : o == middle.get() ? "middle" : "leaf");
        });
    // Only middle's own listener falls silent. The event still climbs past it, so root hears it
    // after leaf.
    middle->setEventDispatching(false);
    Event e("tap", true);
    leaf->dispatchEvent(e);
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf", "root"}));
}

TEST(ColorMatrixFilter, PoolHandsBackResetInstancesOnce) {
    // Starting from an empty pool makes the exact count of 1 below meaningful and leaves f as the
    // only instance that can be handed out.
    ColorMatrixFilter::clearPool();
    auto f = ColorMatrixFilter::fromPool();
    f->setValues(0.5f, 1, 1, 1, 0.1f, 0, 0, 0);
    ColorMatrixFilter::toPool(f);
    // A second entry for the same instance would let two later callers share one filter and
    // overwrite each other's values.
    ColorMatrixFilter::toPool(f); // a second return does not pool it twice
    EXPECT_EQ(ColorMatrixFilter::poolSize(), 1u);
    auto g = ColorMatrixFilter::fromPool();
    EXPECT_EQ(g.get(), f.get());
    EXPECT_TRUE(g->transform().isIdentity());
    EXPECT_EQ(g->kind(), Filter::Kind::ColorMatrix);
}
