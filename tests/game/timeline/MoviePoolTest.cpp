// The class pool of movies: given back movies come out last in, first out, each reset to the block
// and rate it is asked for.
#include "support/TimelineWorld.h"

#include "platform/display/Sprite.h"

#include <gtest/gtest.h>

using namespace pellimor;
using timelinetest::World;
using timelinetest::Writer;

TEST(MoviePool, GivenBackMoviesComeOutLastInFirstOutOnTheirNewBlock) {
    World w;
    const auto two = w.define(600, Writer().showFrame().showFrame().end());
    const auto three = w.define(601, Writer().showFrame().showFrame().showFrame().end());
    // Gives the movies a common parent, so that its child count shows whether toPool takes them
    // out of the display list.
    auto layer = std::make_shared<platform::Sprite>();
    std::vector<std::shared_ptr<TimelineMovie>> movies;
    for (int i = 0; i < 3; ++i) {
        movies.push_back(TimelineMovie::fromPool(two));
        layer->addChild(movies.back());
    }
    for (const auto& m : movies)
        TimelineMovie::toPool(m);
    TimelineMovie::toPool(movies[1]); // given back twice: kept once
    ASSERT_EQ(TimelineMovie::poolSize(), 3);
    EXPECT_EQ(layer->numChildren(), 0) << "a movie given back leaves its parent";

    // Counts down because movies[2] was given back last. Each movie was first made for the two
    // frame block, so 3 frames and rate 12 can come only from this second request.
    for (int i = 2; i >= 0; --i) {
        auto m = TimelineMovie::fromPool(three, 12);
        ASSERT_EQ(m, movies[static_cast<std::size_t>(i)]) << "the movie given back " << i << "th";
        EXPECT_FALSE(m->inPool()) << i;
        EXPECT_EQ(m->totalFrames(), 3) << i;
        EXPECT_EQ(m->fps(), 12) << i;
        EXPECT_EQ(m->currentFrame(), 1) << i;
        EXPECT_TRUE(m->isPlaying()) << i;
    }
    EXPECT_EQ(TimelineMovie::poolSize(), 0);
    const auto fresh = TimelineMovie::fromPool(two);
    // The vector still owns the three movies, so none of their addresses can be used again, and a
    // differing pointer proves a new object.
    for (const auto& m : movies)
        EXPECT_NE(fresh, m) << "an empty pool makes a new movie";
    EXPECT_EQ(fresh->totalFrames(), 2);
}
