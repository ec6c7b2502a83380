#pragma once
#include "platform/runtime/Runtime.h"

namespace platform {

// A runtime without a window, on a virtual clock that only tests (or the frame loop) move.
// step() advances the clock by one frame (1000/60 ms) and runs the frame.
class HeadlessRuntime : public Runtime {
public:
    explicit HeadlessRuntime(int width = 1280, int height = 720);

    static constexpr double kFrameMs = 1000.0 / 60.0;
    // Moves the virtual clock without running a frame.
    void advanceClock(double ms) { mNowMs += ms; }
    // Advances the clock by one frame and runs it; n frames.
    void step(int frames = 1);
    // Advances by `ms` in frame steps (the last one shorter) running a frame at each.
    void stepFor(double ms);
    double nowMs() const { return mNowMs; }

    int run(std::uint64_t maxFrames = 0) override;

    // Input injection runs at step 1 of the next frame, like real input.
    void inject(std::function<void()> input) { mInput.push_back(std::move(input)); }

protected:
    double monotonicMs() const override { return mNowMs; }
    void pollEvents() override;

private:
    double mNowMs = 0;
    std::vector<std::function<void()>> mInput;
};

} // namespace platform
