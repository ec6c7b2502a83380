// TimelineShape2 on the recording backend: what one draw asks of the GPU, the program per context,
// the fixed bounds, the class pool and new buffers after a restore.
#include "support/TimelineWorld.h"

#include "platform/display/Sprite.h"
#include "platform/gpu/MissingContextError.h"
#include "platform/gpu/Painter.h"

#include <gtest/gtest.h>

using namespace pellimor;
using namespace timelinetest;

namespace {

// w comes first because the shape's buffers and program belong to its context. Members are
// destroyed in reverse order, so the scene's own references go before it.
struct ShapeScene {
    World w;
    std::shared_ptr<platform::Sprite> root = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Sprite> parent = std::make_shared<platform::Sprite>();
    std::shared_ptr<TimelineShape2> shape;

    ShapeScene() {
        w.shapeBuffers("Univerzal", 6, {0, 1, 2, 3, 4, 5});
        w.defineShape(3, "Univerzal", 0, 3, 1);
        TimelineShape2::registerPrograms();
        shape = Assets::getTimelineShapeByID(3);
        root->addChild(parent);
        parent->addChild(shape);
    }
    // Returns the last call of this render, or null if it made none. The pointer leads into the
    // backend's list, which the next draw clears.
    const platform::NullBackend::DrawCall* draw() {
        w.backend->clearDrawCalls();
        platform::Painter& painter = w.gpu->painter();
        painter.setProjection(800, 600, 0, 0, 800, 600);
        root->render(painter, 1.0);
        painter.flush();
        return w.backend->drawCalls().empty() ? nullptr : &w.backend->drawCalls().back();
    }
};

} // namespace

TEST(Shape, DrawsItsRunWithItsProgramAndOnlyTheAlphaScaled) {
    ShapeScene s;
    s.parent->setAlpha(0.5);
    s.shape->setAlpha(0.5);
    const auto* d = s.draw();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->program, s.w.gpu->programHandle(TimelineShape2::PROGRAM_NAME));
    EXPECT_EQ(d->firstIndex, 3);
    EXPECT_EQ(d->numTriangles, 1);
    EXPECT_EQ(d->indexBuffer, s.shape->indexBuffer()->handle());
    EXPECT_EQ(d->attributeBuffers[0], s.shape->vertexBuffer()->handle());
    EXPECT_EQ(d->attributeBuffers[1], s.shape->vertexBuffer()->handle());
    EXPECT_EQ(d->attributeOffsets[0], 0);
    EXPECT_EQ(d->attributeOffsets[1], 8) << "the colour after x and y";
    // Constants 16 to 19 scale the vertex colour. Red, green and blue stay 1 because the
    // SourceAlpha blend already applies the alpha; scaling them too would darken the shape twice.
    EXPECT_EQ(d->constants[16], 1);
    EXPECT_EQ(d->constants[17], 1);
    EXPECT_EQ(d->constants[18], 1);
    EXPECT_FLOAT_EQ(d->constants[19], 0.25f) << "parent alpha 0.5 times alpha 0.5";
    EXPECT_EQ(d->blend, (platform::BlendFactors{platform::BlendFactor::SourceAlpha,
                                                platform::BlendFactor::OneMinusSourceAlpha}))
        << "colours that are not premultiplied";
}

// Neither the shape's x of 500 nor the parent's scale and rotation reaches the result. A box that
// followed the shape would start at x = 400 in the parent's space.
TEST(Shape, BoundsStayTheSameBoxInEverySpace) {
    ShapeScene s;
    s.parent->setScale(3);
    s.parent->setRotation(1);
    s.shape->setX(500);
    // The casts give the list a single element type, without which the braced range could not be
    // deduced.
    for (const platform::DisplayObject* space :
         {static_cast<const platform::DisplayObject*>(nullptr),
          static_cast<const platform::DisplayObject*>(s.parent.get()),
          static_cast<const platform::DisplayObject*>(s.shape.get())}) {
        platform::Rectangle r;
        s.shape->getBounds(space, r);
        EXPECT_EQ(r.x, -100);
        EXPECT_EQ(r.y, -100);
        EXPECT_EQ(r.width, 200);
        EXPECT_EQ(r.height, 200);
    }
}

TEST(Shape, TheProgramIsRegisteredOncePerContext) {
    ShapeScene s;
    const auto programs = s.w.backend->livePrograms();
    TimelineShape2::registerPrograms();
    EXPECT_EQ(s.w.backend->livePrograms(), programs);
    s.w.gpu->loseContext();
    // Drawing between the loss and the new context throws. Afterwards the caller must register the
    // program again, as createContext does not bring it back.
    EXPECT_THROW(s.draw(), platform::MissingContextError);
    ASSERT_TRUE(s.w.gpu->createContext());
    EXPECT_FALSE(s.w.gpu->hasProgram(TimelineShape2::PROGRAM_NAME)) << "a new context forgets programs";
    TimelineShape2::registerPrograms();
    EXPECT_TRUE(s.w.gpu->hasProgram(TimelineShape2::PROGRAM_NAME));
}

TEST(Shape, UpdateBuffersTakesTheRebuiltPairAndAMissingPairDrawsNothing) {
    ShapeScene s;
    auto& record = *Assets::mLevels["Univerzal"];
    record.vertexBuffers.clear();
    record.indexBuffers.clear();
    s.w.shapeBuffers("Univerzal", 6, {5, 4, 3, 2, 1, 0});
    // The shape holds its own pointers, so replacing the record's pair changes nothing until
    // updateBuffers looks the pair up again.
    EXPECT_NE(s.shape->indexBuffer(), record.indexBuffers[0]);
    s.shape->updateBuffers();
    EXPECT_EQ(s.shape->indexBuffer(), record.indexBuffers[0]);
    EXPECT_EQ(s.shape->vertexBuffer(), record.vertexBuffers[0]);
    const auto* d = s.draw();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->indexBuffer, record.indexBuffers[0]->handle());

    // The disposed buffer is still in the record and in the shape; the draw is skipped rather than
    // throwing.
    record.indexBuffers[0]->dispose();
    EXPECT_EQ(s.draw(), nullptr) << "a buffer without storage is not drawn from";
}

// Going into the pool drops the parent, the record and both buffers, so an idle shape cannot keep
// a level's data alive. fromPool then hands back the same object with its fields set anew.
TEST(Shape, APooledShapeRefersToNoLevel) {
    ShapeScene s;
    TimelineShape2::toPool(s.shape);
    EXPECT_EQ(s.shape->parent(), nullptr);
    EXPECT_EQ(s.shape->perLevelData(), nullptr);
    EXPECT_EQ(s.shape->vertexBuffer(), nullptr);
    EXPECT_EQ(s.shape->indexBuffer(), nullptr);
    EXPECT_TRUE(s.shape->inPool());
    auto level = Assets::mLevels["Univerzal"];
    auto again = TimelineShape2::fromPool(level, 0, 1, 1);
    EXPECT_EQ(again, s.shape);
    EXPECT_FALSE(again->inPool());
    EXPECT_EQ(again->firstIndex, 1u);
    EXPECT_EQ(again->perLevelData(), level);
}

// The program is looked up by name when drawing, so a handle kept in the shape from the first draw
// would be stale here.
TEST(Shape, DrawsWithTheProgramNowRegisteredUnderItsName) {
    ShapeScene s;
    const auto* first = s.draw();
    ASSERT_NE(first, nullptr);
    // Copied out, because the next draw clears the list that first points into.
    const platform::RenderBackend::Handle before = first->program;
    s.w.gpu->deleteProgram(TimelineShape2::PROGRAM_NAME);
    EXPECT_THROW(s.draw(), std::invalid_argument) << "no program of that name";
    TimelineShape2::registerPrograms();
    const auto* again = s.draw();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->program, before);
    EXPECT_EQ(again->program, s.w.gpu->programHandle(TimelineShape2::PROGRAM_NAME));
}
