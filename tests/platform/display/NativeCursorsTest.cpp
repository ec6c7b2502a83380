/*
 * Runs NativeCursors over a NullCursorBackend, which reports how many cursors are alive and which
 * one is shown, so sharing and cleanup can be checked without a real pointer. One test takes a
 * single CursorData through two names, from registration to removal. The other lets a
 * HeadlessRuntime supply the frame events that advance an animated cursor.
 */
#include "platform/display/NativeCursors.h"
#include "platform/display/NullCursorBackend.h"
#include "platform/runtime/HeadlessRuntime.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
std::shared_ptr<CursorData> cursor(int frames, int size, double rate = 0) {
    auto d = std::make_shared<CursorData>();
    for (int i = 0; i < frames; ++i)
        d->frames.push_back(CursorBitmap{size, size, std::vector<std::uint8_t>(size * size * 4, 255)});
    d->hotX = 3;
    d->hotY = 4;
    d->frameRate = rate;
    return d;
}
} // namespace

TEST(NativeCursors, RegisterShareShowAndUnregister) {
    // NativeCursors owns the backend; this raw pointer stays valid only while cursors lives.
    auto* backend = new NullCursorBackend;
    NativeCursors cursors{std::unique_ptr<CursorBackend>(backend)};
    auto arrow = cursor(1, 16);
    cursors.registerCursor("walkUp", arrow);
    cursors.registerCursor("up", arrow); // two names, one cursor
    EXPECT_EQ(backend->liveCursors(), 1u);
    cursors.setCursor("up");
    void* shown = backend->shown();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(backend->made(shown)->hotX, 3);
    cursors.setCursor("walkUp");
    EXPECT_EQ(backend->shown(), shown);
    cursors.setCursor("nothing");
    EXPECT_EQ(backend->shown(), nullptr); // the system arrow
    cursors.unregisterCursor("up");
    EXPECT_EQ(backend->liveCursors(), 1u); // still used by "walkUp"
    cursors.setCursor("walkUp");
    cursors.unregisterCursor("walkUp");
    EXPECT_EQ(backend->liveCursors(), 0u);
    EXPECT_EQ(backend->shown(), nullptr);
    EXPECT_THROW(cursors.registerCursor("bad", std::make_shared<CursorData>()), std::invalid_argument);
    auto broken = cursor(1, 8);
    // An 8 x 8 frame needs 8 * 8 * 4 = 256 bytes, so one cut to 3 is refused, as is a cursor with
    // no frames.
    broken->frames[0].rgba.resize(3);
    EXPECT_THROW(cursors.registerCursor("bad", broken), std::invalid_argument);
}

TEST(NativeCursors, AnimatedCursorSwapsFramesOnTheFrameClock) {
    HeadlessRuntime rt;
    auto* backend = new NullCursorBackend;
    NativeCursors cursors(std::unique_ptr<CursorBackend>(backend), &rt);
    cursors.registerCursor("walk", cursor(12, 8, 30));
    cursors.setCursor("walk");
    rt.step(); // the first frame event only starts the clock
    std::vector<int> frames;
    for (int i = 0; i < 26; ++i) {
        rt.step(); // 1/60 s: a new cursor frame every second step
        frames.push_back(cursors.currentFrame());
    }
    // frames[i] is read i + 1 steps after the clock started: index 21 is 22 steps, or 11 cursor
    // frames, and index 23 is 24 steps, where 12 wraps to 0.
    EXPECT_EQ(frames[1], 1);
    EXPECT_EQ(frames[3], 2);
    EXPECT_EQ(frames[21], 11);
    EXPECT_EQ(frames[23], 0); // after frame 12 it starts over
}
