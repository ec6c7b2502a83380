// Timeline objects and shapes handed out by the registry: the class chosen by the frame count,
// pool reuse order, re-initialisation, touchable flags, ids and names.
#include "support/TimelineWorld.h"

#include <gtest/gtest.h>

#include <random>

using namespace pellimor;
using timelinetest::World;
using timelinetest::Writer;

namespace {

// A definition of `frames` frames, each showing nothing.
Writer framesOf(int frames) {
    // The end is written after the last frame. The writer is returned by value, so a caller can
    // still alter it, as the test below does by declaring a frame count of 0 for a definition that
    // shows one frame.
    Writer w;
    for (int i = 0; i < frames; ++i)
        w.showFrame();
    w.end();
    return w;
}

} // namespace

TEST(TimelinePool, FrameCountChoosesSpriteOrMovieAt25Fps) {
    World w;
    w.define(600, framesOf(1), "One");
    w.define(601, framesOf(2), "Two");
    // No name is passed here, which gives the later check its object with an empty name.
    w.define(602, framesOf(1).setFrameCount(0));
    auto one = Assets::getTimelineObject("One");
    auto two = Assets::getTimelineObject("Two", true);
    auto none = Assets::getTimelineObjectByID(602);
    EXPECT_TRUE(std::dynamic_pointer_cast<TimelineSprite>(one));
    auto movie = std::dynamic_pointer_cast<TimelineMovie>(two);
    ASSERT_TRUE(movie);
    EXPECT_DOUBLE_EQ(movie->fps(), 25);
    EXPECT_TRUE(std::dynamic_pointer_cast<TimelineMovie>(none)) << "a count of 0 is a movie";
    EXPECT_EQ(one->id(), 600);
    EXPECT_EQ(one->name(), "One");
    EXPECT_EQ(none->name(), "") << "no name when the table holds none";
    EXPECT_FALSE(one->touchable());
    EXPECT_TRUE(two->touchable());
}

TEST(TimelinePool, FreeObjectsComeBackNewestFirstAndTakeTheNewFlag) {
    World w;
    w.define(610, framesOf(2), "Anim");
    // An instance counts as free when it has no parent, so the tests use a plain sprite to take
    // instances out of circulation and hand them back.
    auto layer = std::make_shared<platform::Sprite>();
    auto first = Assets::getTimelineObjectByID(610);
    EXPECT_EQ(Assets::getTimelineObjectByID(610), first) << "no placement in between: the same instance";
    layer->addChild(first);
    auto second = Assets::getTimelineObjectByID(610);
    // Were both the same object, the removals below would free a single instance and the order
    // could not be tested, so the test stops here.
    ASSERT_NE(second, first);
    layer->addChild(second);
    first->removeFromParent();
    second->removeFromParent();
    auto again = Assets::getTimelineObjectByID(610, true);
    EXPECT_EQ(again, second) << "newest first";
    EXPECT_TRUE(again->touchable()) << "a reused object takes the flag of the new request";
    // Four requests made two objects. The pool keeps its instances listed while they are in use,
    // so handing one out does not shrink it.
    EXPECT_EQ(Assets::mPoolTimelineObjects[610].size(), 2u);
}

TEST(TimelinePool, ReusedObjectIsReinitialisedAndKeepsItsIdButNotANameItsDisposalCleared) {
    World w;
    w.define(620, framesOf(3), "Walk");
    auto movie = std::dynamic_pointer_cast<TimelineMovie>(Assets::getTimelineObjectByID(620));
    ASSERT_TRUE(movie);
    // Leaving frame 1 first makes the re-initialisation visible; otherwise frame 1 below would
    // prove nothing.
    movie->gotoAndStop(3);
    EXPECT_EQ(movie->currentFrame(), 3);
    // The movie was never placed, so it has no parent and is still the free instance the next
    // request finds, disposed or not.
    movie->dispose();
    auto again = std::dynamic_pointer_cast<TimelineMovie>(Assets::getTimelineObjectByID(620));
    EXPECT_EQ(again, movie) << "a holder that took it off the tree sees it handed out again";
    EXPECT_EQ(again->currentFrame(), 1) << "re-initialised at frame 1";
    EXPECT_EQ(again->id(), 620);
    EXPECT_EQ(again->name(), "") << "disposal cleared the name and it is not set again";
}

TEST(TimelinePool, FreeShapesComeBackOldestFirst) {
    World w;
    // Six indices over four vertices make two triangles that share an edge.
    w.shapeBuffers("Nora", 4, {0, 1, 2, 2, 3, 0});
    w.defineShape(100, "Nora", 0, 0, 2);
    auto layer = std::make_shared<platform::Sprite>();
    auto a = Assets::getTimelineShapeByID(100);
    auto b = Assets::getTimelineShapeByID(100);
    EXPECT_EQ(a, b);
    layer->addChild(a);
    auto c = Assets::getTimelineShapeByID(100);
    ASSERT_NE(c, a);
    layer->addChild(c);
    a->removeFromParent();
    c->removeFromParent();
    // Both shapes are free and `a` was made first. Timeline objects in the same situation give the
    // later one, so the two pools must not be made to share one search order.
    EXPECT_EQ(Assets::getTimelineShapeByID(100), a) << "oldest first";
    EXPECT_EQ(Assets::mPoolTimelineShapes[100].size(), 2u);
}

// However instances leave their parents (removed, moved to another parent, their parent gone, all
// children cleared), the registry hands out the free instance a walk over the pool finds first:
// the newest for timeline objects, the oldest for shapes; a new one when none is free.
TEST(TimelinePool, HandsOutTheFreeInstanceAWalkOverThePoolFinds) {
    World w;
    w.define(630, framesOf(2), "Anim");
    w.shapeBuffers("Nora", 4, {0, 1, 2, 2, 3, 0});
    w.defineShape(101, "Nora", 0, 0, 2);
    std::vector<std::shared_ptr<platform::Sprite>> layers;
    for (int i = 0; i < 4; ++i)
        layers.push_back(std::make_shared<platform::Sprite>());
    // The fixed seed makes the walk repeat exactly, so a failing step number can be reproduced.
    std::mt19937 rng(7);
    // `n` must not be 0, as the remainder would be undefined; the cases below check for children
    // before they pick one.
    auto pick = [&](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
    // This is the plain search the registry has to agree with. In a pool of three it looks at 2,
    // 1, 0 for the newest and at 0, 1, 2 for the oldest.
    auto firstFree = [](const auto& pool, bool newest) -> const platform::DisplayObject* {
        for (std::size_t k = 0; k < pool.size(); ++k) {
            const auto& object = pool[newest ? pool.size() - 1 - k : k];
            if (!object->parent()) return object.get();
        }
        return nullptr;
    };
    auto request = [&](const auto& pool, bool newest, auto get, int step) {
        // The expectation has to be worked out before `get` runs, since that call may add an
        // instance. `pool` is a reference, so its size read afterwards includes the addition.
        const platform::DisplayObject* expected = firstFree(pool, newest);
        const std::size_t before = pool.size();
        std::shared_ptr<platform::DisplayObject> got = get();
        if (expected)
            EXPECT_EQ(got.get(), expected) << "step " << step;
        else
            EXPECT_EQ(pool.size(), before + 1) << "step " << step << ": none free, a new one";
        // One request in four leaves its instance without a parent, so it stays free and may be
        // handed out again by a later request.
        if (pick(4) != 0) layers[pick(layers.size())]->addChild(got); // sometimes left unplaced
    };
    int freed = 0;
    for (int step = 0; step < 3000; ++step) {
        // This reference does not keep the layer alive. Case 5 may replace this very layer, so
        // nothing may use it after that.
        platform::Sprite& layer = *layers[pick(layers.size())];
        switch (pick(7)) {
        case 0:
        case 1:
            request(
                Assets::mPoolTimelineObjects[630], true, [] { return Assets::getTimelineObjectByID(630); },
                step);
            break;
        case 2:
            request(
                Assets::mPoolTimelineShapes[101], false, [] { return Assets::getTimelineShapeByID(101); },
                step);
            break;
        case 3:
            if (layer.numChildren() > 0) {
                layer.removeChildAt(static_cast<int>(pick(layer.numChildren())));
                ++freed;
            }
            break;
        case 4:
            // The child is added to another layer, possibly the same one, without being removed
            // first. It goes from parent to parent and must not be taken for free afterwards.
            if (layer.numChildren() > 0)
                layers[pick(layers.size())]->addChild(
                    layer.getChildAt(static_cast<int>(pick(layer.numChildren()))));
            break;
        case 5:
            // This happens in about 1 step of 56, some 54 times in the walk. The children lose
            // their parent with the layer while the pool still owns them, so they become free
            // without being removed one by one.
            if (pick(8) == 0)
                layers[pick(layers.size())] = std::make_shared<platform::Sprite>(); // parent gone
            break;
        default:
            if (pick(8) == 0) layer.removeChildren();
            break;
        }
    }
    // These bounds guard the test itself: a walk that rarely freed anything or kept its pools tiny
    // would pass without testing the choice. `freed` counts just the single removals of case 3,
    // about one step in seven.
    EXPECT_GT(freed, 100);
    EXPECT_GT(Assets::mPoolTimelineObjects[630].size(), 10u) << "the walk had instances to choose from";
    EXPECT_GT(Assets::mPoolTimelineShapes[101].size(), 5u);
}
