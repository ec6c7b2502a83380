/*
 * Drives frames from a clock that moves only when told to, and feeds injected callbacks in as
 * input.
 */
#include "platform/runtime/HeadlessRuntime.h"

#include "platform/runtime/Diagnostics.h"

namespace platform {

// Started here because the base constructor cannot reach this class's monotonicMs().
HeadlessRuntime::HeadlessRuntime(int width, int height) : Runtime(width, height) { startClock(); }

void HeadlessRuntime::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        mNowMs += kFrameMs;
        runFrame();
    }
}

void HeadlessRuntime::stepFor(double ms) {
    // 40 ms runs three frames of about 16.67, 16.67 and 6.67 ms; the tolerance stops a rounding
    // remainder from adding a fourth.
    while (ms > 1e-9) {
        double d = ms < kFrameMs ? ms : kFrameMs;
        mNowMs += d;
        ms -= d;
        runFrame();
    }
}

int HeadlessRuntime::run(std::uint64_t maxFrames) {
    std::uint64_t n = 0;
    while (!exitRequested() && (maxFrames == 0 || n < maxFrames)) {
        step();
        ++n;
    }
    return exitCode();
}

void HeadlessRuntime::pollEvents() {
    if (mInput.empty()) return;
    std::vector<std::function<void()>> input;
    // Input injected by a callback lands in the emptied mInput and waits for the next frame.
    input.swap(mInput);
    for (auto& f : input) guarded("input", f);
}

} // namespace platform
