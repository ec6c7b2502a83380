// The menu's star: its pictures, its glow and the pulse.
#include "MenuWorld.h"

#include <gtest/gtest.h>

using namespace menutest;
using pellimor::Hvezda;

namespace {

struct StarWorld : MenuWorld {
    std::shared_ptr<Hvezda> star;
    StarWorld() {
        loadShared();
        star = std::make_shared<Hvezda>();
        root->addChild(star);
        star->setX(300);
        star->setY(200);
    }
    double glow() const { return star->imgGlow->alpha(); }
    // Frames of 1/60 s for a time in seconds.
    void run(double seconds) { frames(static_cast<int>(seconds * 60 + 0.5)); }
};

} // namespace

TEST(Hvezda, HoldsTheGlowUnderTheTouchableStar) {
    StarWorld w;
    Hvezda& s = *w.star;
    ASSERT_EQ(s.numChildren(), 2);
    EXPECT_EQ(s.getChildAt(0), s.imgGlow);
    EXPECT_EQ(s.getChildAt(1), s.imgStar);
    EXPECT_DOUBLE_EQ(s.imgGlow->x(), -48);
    EXPECT_DOUBLE_EQ(s.imgGlow->y(), -50);
    EXPECT_DOUBLE_EQ(s.imgGlow->width(), 96);
    EXPECT_DOUBLE_EQ(s.imgGlow->height(), 100);
    EXPECT_DOUBLE_EQ(w.glow(), 0);
    EXPECT_FALSE(s.imgGlow->touchable());
    EXPECT_DOUBLE_EQ(s.imgStar->x(), -41);
    EXPECT_DOUBLE_EQ(s.imgStar->y(), -40);
    EXPECT_DOUBLE_EQ(s.imgStar->width(), 80);
    EXPECT_DOUBLE_EQ(s.imgStar->height(), 76);
    EXPECT_EQ(s.imgStar->name(), "Hvezda");
    EXPECT_EQ(s.imgStar->cursor(), "button");

    // A touch on the star finds the star picture, whose parent is the star sprite; the glow's
    // edge, outside the star picture, takes none.
    EXPECT_EQ(w.framework->touchProcessor().hitTest(300, 200), s.imgStar.get());
    EXPECT_EQ(s.imgStar->parent(), &s);
    const platform::DisplayObject* edge = w.framework->touchProcessor().hitTest(300 - 46, 200 - 48);
    EXPECT_NE(edge, s.imgGlow.get());
    EXPECT_NE(edge, s.imgStar.get());
}

TEST(Hvezda, GlowsThenPulsesUntilToldToStop) {
    StarWorld w;
    w.star->glowing(true);
    w.run(0.1);
    EXPECT_GT(w.glow(), 0.3);
    EXPECT_LT(w.glow(), 1);
    w.run(0.1);
    EXPECT_DOUBLE_EQ(w.glow(), 1);

    // The pulse: down to 0.2 over one second, up again over the next, without end.
    w.run(0.5);
    EXPECT_NEAR(w.glow(), 0.6, 0.03);
    w.run(0.5);
    EXPECT_NEAR(w.glow(), 0.2, 1e-6);
    w.run(1);
    EXPECT_NEAR(w.glow(), 1, 1e-6);
    w.run(1);
    EXPECT_NEAR(w.glow(), 0.2, 1e-6);

    // Off during the pulse: from where it is to 0 in 0.2 s, and no pulse after.
    w.run(0.5);
    const double from = w.glow();
    ASSERT_GT(from, 0.3);
    w.star->glowing(false);
    w.run(0.1);
    EXPECT_LT(w.glow(), from);
    EXPECT_GT(w.glow(), 0);
    w.run(0.1);
    EXPECT_DOUBLE_EQ(w.glow(), 0);
    w.run(2);
    EXPECT_DOUBLE_EQ(w.glow(), 0);
}

TEST(Hvezda, GlowingAgainFadesUpFromTheCurrentAlphaAndPulsesAnew) {
    StarWorld w;
    w.star->glowing(true);
    w.run(0.2 + 0.75); // on the way down: 0.4 in the ease of the pulse
    const double from = w.glow();
    ASSERT_LT(from, 0.6);
    ASSERT_GT(from, 0.2);
    w.star->glowing(true);
    w.run(0.1);
    EXPECT_GT(w.glow(), from);
    w.run(0.1);
    EXPECT_DOUBLE_EQ(w.glow(), 1);
    w.run(1);
    EXPECT_NEAR(w.glow(), 0.2, 1e-6);
}
