// The loader screen: the figure's frames, the progress bar, the download text and the figure's
// return over a stopped game.
#include "ShellWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace pellimor;
using shelltest::World;
using shelltest::WorldOptions;

namespace {

// Without the archive the loader screen stays.
WorldOptions staying() {
    // The world's constructor writes the archive only while archiveInPlace is set, so clearing it
    // leaves the place empty where Main looks.
    WorldOptions o;
    o.archiveInPlace = false;
    return o;
}

} // namespace

TEST(LoaderScreen, ProgressShowsATenthMoreKeptWithinTheBar) {
    World w;
    w.start();
    w.main->setCoverLogoProgress(0.5); // no figure yet: nothing to set
    w.frame();
    // The 0.5 sent before the figure existed is dropped, not applied later.
    EXPECT_DOUBLE_EQ(w.maskScale(), 0) << "an empty bar at build";
    struct Case {
        double value, bar;
    };
    // The bar is the value plus 0.1, held between 0 and 1: 0.5 gives 0.6, 0.95 gives 1 instead of
    // 1.05, and -0.5 gives 0 instead of -0.4. A NaN counts as 0 and gives 0.1. The values also go
    // down between rows, so the bar has to follow backwards.
    const Case cases[] = {
        {0, 0.1}, {0.5, 0.6}, {0.9, 1},      {0.95, 1},
        {2, 1},   {-0.5, 0},  {-0.05, 0.05}, {std::numeric_limits<double>::quiet_NaN(), 0.1},
    };
    for (const Case c : cases) {
        SCOPED_TRACE(c.value);
        w.main->setCoverLogoProgress(c.value);
        EXPECT_NEAR(w.maskScale(), c.bar, 1e-12);
    }
    // The fill is drawn through the mask, which is not drawn itself.
    const auto& houba = *w.main->LoaderHouba;
    EXPECT_EQ(houba.getChildAt(1)->mask(), houba.getChildAt(2).get());
    EXPECT_TRUE(houba.getChildAt(2)->isMask());
}

TEST(LoaderScreen, FramesCycleOneToEightEachHeldMoreThan50ms) {
    World w(staying());
    w.start();
    w.frame();
    // shown lists the figure's frames in order of appearance, and held counts at the same index
    // how many native frames each one stood.
    std::vector<int> shown{w.shownFrame()};
    std::vector<int> held{1};
    for (int i = 0; i < 80; ++i) {
        w.frame();
        if (w.shownFrame() == shown.back()) {
            ++held.back();
        } else {
            shown.push_back(w.shownFrame());
            held.push_back(1);
        }
    }
    // Ten entries guarantee that the step from 8 back to 1 is covered: index 7 expects frame 8 and
    // index 8 expects frame 1.
    ASSERT_GE(shown.size(), 10u);
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], static_cast<int>(i % 8) + 1) << i;
    // 50 ms is three frames of 16.7 ms: each frame stands three or four native frames.
    for (std::size_t i = 0; i + 1 < held.size(); ++i) {
        // The last entry is left out of this loop because the recording stops in the middle of it,
        // and its count may be too low.
        EXPECT_GE(held[i], 3) << i;
        EXPECT_LE(held[i], 4) << i;
    }
}

TEST(LoaderScreen, PausedFigureKeepsItsFrameWhileTheBarMoves) {
    World w(staying());
    w.start();
    w.frames(8);
    Main::bHoubaPaused = true;
    const int frame = w.shownFrame();
    // A frame stands at most four native frames, so twenty would show a change if the pause did
    // not hold.
    w.frames(20);
    EXPECT_EQ(w.shownFrame(), frame);
    w.main->setCoverLogoProgress(0.3);
    EXPECT_NEAR(w.maskScale(), 0.4, 1e-12);
    Main::bHoubaPaused = false;
    // Five native frames are enough for one change and too few to go round all eight and land on
    // the same frame.
    w.frames(5);
    EXPECT_NE(w.shownFrame(), frame);
}

TEST(LoaderScreen, DownloadTextAskedForBeforeTheFigureWaitsForIt) {
    World w;
    w.start();
    w.main->initDownloadText();
    ASSERT_TRUE(w.main->downloadTextField);
    EXPECT_EQ(w.downloadText(), "connecting");
    // The field exists and can take text before the first frame, but it joins the display list
    // only once the figure is built.
    EXPECT_FALSE(w.main->downloadTextField->parent());
    EXPECT_EQ(w.countTrace("addChild(downloadTextField);"), 0u);
    EXPECT_TRUE(w.sawLog("initDownloadText null null"));
    w.main->initDownloadText("later");
    EXPECT_EQ(w.downloadText(), "later");
    w.main->initDownloadText();
    EXPECT_EQ(w.downloadText(), "later") << "no text leaves the shown one";
    w.frame();
    const auto& text = *w.main->downloadTextField;
    const auto* parent = text.parent();
    ASSERT_TRUE(parent);
    // Bottom to top: the cover, the figure, the text.
    EXPECT_EQ(parent->getChildIndex(w.main->LoaderIntro.get()), 0);
    EXPECT_EQ(parent->getChildIndex(w.main->LoaderHouba.get()), 1);
    EXPECT_EQ(parent->getChildIndex(&text), 2);
    EXPECT_EQ(text.hAlign(), platform::HAlign::Right);
    EXPECT_TRUE(text.bold());
    EXPECT_EQ(text.color(), 0xFFFFFFu);
    EXPECT_DOUBLE_EQ(text.fontSize(), 24);
}

TEST(LoaderScreen, OnlyTheFigureReturnsOverAStoppedGame) {
    World w;
    w.start();
    ASSERT_TRUE(w.runUntilStarted()) << w.dump();
    w.main->removeLoaderHouba(); // without a figure: nothing
    w.main->addLoadedLogo();
    EXPECT_FALSE(w.main->LoaderHouba) << "built on the next native frame";
    w.frames(2);
    ASSERT_TRUE(w.main->LoaderHouba);
    EXPECT_FALSE(w.main->LoaderIntro) << "the cover is gone after the start";
    EXPECT_FALSE(w.main->downloadTextField);
    // maskScale gives -1 without a figure, so 0 means that a new figure stands there with an empty
    // bar.
    EXPECT_DOUBLE_EQ(w.maskScale(), 0);
    EXPECT_EQ(w.shownFrame(), 1);
    EXPECT_EQ(w.overlay->root().numChildren(), 1);
    const auto* mainSprite = w.overlay->root().getChildAt(0).get();
    ASSERT_TRUE(mainSprite->asContainer());
    // The figure is the only child: neither the cover nor the download text came back with it.
    EXPECT_EQ(mainSprite->asContainer()->numChildren(), 1);
    w.main->setCoverLogoProgress(0.5);
    EXPECT_NEAR(w.maskScale(), 0.6, 1e-12);

    w.main->removeLoaderHouba();
    EXPECT_FALSE(w.main->LoaderHouba);
    EXPECT_EQ(mainSprite->asContainer()->numChildren(), 0);
    // Extra frames give a handler that was left behind the chance to build the figure again.
    w.frames(3);
    EXPECT_FALSE(w.main->LoaderHouba) << "the figure's frame handler went with it";
}
