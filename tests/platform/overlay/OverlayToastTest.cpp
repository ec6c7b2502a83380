/*
 * Checks the toast's timing by stepping a headless runtime: a message shows for its given seconds,
 * and a second one takes its place and starts the time afresh.
 */
#include "platform/overlay/OverlayToast.h"

#include "platform/display/Display.h"
#include "platform/overlay/Overlay.h"
#include "platform/runtime/HeadlessRuntime.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(OverlayToast, ShowsForItsTimeAndANewMessageReplacesTheOld) {
    HeadlessRuntime rt{800, 480};
    std::string error;
    Display::Options o;
    o.nullRenderer = true;
    auto display = Display::create(rt, o, error);
    ASSERT_TRUE(display) << error;
    OverlayToast toast(rt, display->overlay());

    toast.show("first", 2.0);
    EXPECT_TRUE(toast.isShown());
    rt.stepFor(1000);
    toast.show("second", 2.0); // restarts the time
    EXPECT_EQ(toast.text(), "second");
    // One child means the second message replaced the first instead of stacking on it.
    EXPECT_EQ(display->overlay().root().numChildren(), 1);
    rt.stepFor(1500);
    EXPECT_TRUE(toast.isShown()); // 2.5 s after the first, 1.5 s after the second
    // 1500 + 600 = 2100 ms since the second message, just past its 2 seconds.
    rt.stepFor(600);
    EXPECT_FALSE(toast.isShown());
}
