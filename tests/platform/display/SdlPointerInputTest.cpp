/*
 * Feeds hand-made SDL events to a Display's SdlPointerInput and checks the touches that come out
 * of the framework's TouchProcessor. handle() only queues input, so each group of events is
 * followed by advanceTime(0) before the touches are looked up. The display uses the null renderer
 * and has no window.
 */
#include "platform/display/SdlPointerInput.h"
#include "platform/display/Display.h"
#include "platform/display/Framework.h"
#include "platform/display/Quad.h"
#include "platform/runtime/HeadlessRuntime.h"

#include <SDL.h>
#include <gtest/gtest.h>

using namespace platform;

namespace {
// A which of SDL_TOUCH_MOUSEID marks a mouse event that SDL made up from a finger.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
    return e;
}
// SDL gives finger positions as fractions from 0 to 1, not as pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
} // namespace

TEST(SdlPointerInput, MouseAndFingersBecomeTouchesInStageUnits) {
    HeadlessRuntime rt(200, 100);
    std::string error;
    Display::Options o;
    o.nullRenderer = true;
    auto display = Display::create(rt, o, error);
    ASSERT_TRUE(display) << error;
    Framework& fw = display->framework();
    fw.start();
    fw.stage().setStageSize(100, 50); // the drawable (200 x 100 pixels) shows the stage at twice its size
    SdlPointerInput& in = display->pointerInput();
    TouchProcessor& tp = fw.touchProcessor();

    EXPECT_TRUE(in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 40, 20)));
    EXPECT_TRUE(
        in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_RIGHT))); // not the primary button
    // Taken but not turned into a touch, since the finger arrives by its own events. Had this or
    // the right button counted, the position checked below would not be the one from the first
    // press.
    EXPECT_TRUE(in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID)));
    tp.advanceTime(0);
    const Touch* mouse = tp.touch(TouchProcessor::kMouseId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->phase(), TouchPhase::Began);
    // Pixel (40, 20) divided by the scale of 2 gives stage point (20, 10).
    EXPECT_EQ(mouse->globalX(), 20);
    EXPECT_EQ(mouse->globalY(), 10);

    // Without a window the finger positions are taken as window fractions of a 1 x 1 window.
    EXPECT_TRUE(in.handle(finger(SDL_FINGERDOWN, 777, 0.5f, 0.5f)));
    EXPECT_TRUE(in.handle(finger(SDL_FINGERDOWN, 778, 1.0f, 0.0f)));
    tp.advanceTime(0);
    // The mouse and two fingers. The large SDL finger ids are mapped to small touch ids in order
    // of arrival, 777 to 1 and 778 to 2.
    EXPECT_EQ(tp.currentTouches().size(), 3u);
    ASSERT_NE(tp.touch(1), nullptr);
    ASSERT_NE(tp.touch(2), nullptr);
    in.handle(finger(SDL_FINGERUP, 777, 0.5f, 0.5f));
    in.handle(mouseButton(SDL_MOUSEBUTTONUP, 40, 20));
    tp.advanceTime(0);
    EXPECT_EQ(tp.touch(1), nullptr);
    // Lifting the first finger must not renumber the one still down.
    EXPECT_NE(tp.touch(2), nullptr);
    // A new finger takes the freed id.
    in.handle(finger(SDL_FINGERDOWN, 900, 0.1f, 0.1f));
    tp.advanceTime(0);
    EXPECT_NE(tp.touch(1), nullptr);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    EXPECT_FALSE(in.handle(key)); // not pointer input
}
