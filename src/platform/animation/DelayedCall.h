#pragma once
#include "platform/animation/IAnimatable.h"

#include <functional>

namespace platform {

// Calls a function once after a delay in seconds on the frame clock. When it fires it first leaves
// its juggler, then makes the call, which may reset it and add it again. It can be taken off the
// clock (it keeps its progress), reset with a new call and delay and added again, also after it fired.
class DelayedCall : public IAnimatable {
public:
    DelayedCall() = default;
    template <class F, class... Args> explicit DelayedCall(double delay, F&& call, Args&&... args) {
        reset(delay, std::forward<F>(call), std::forward<Args>(args)...);
    }

    // A new delay (seconds, from now on the clock) and call; the extra arguments go to the call.
    template <class F, class... Args> DelayedCall& reset(double delay, F&& call, Args&&... args) {
        if constexpr (sizeof...(Args) == 0)
            resetCall(delay, std::function<void()>(std::forward<F>(call)));
        else
            resetCall(delay, std::bind_front(std::forward<F>(call), std::forward<Args>(args)...));
        return *this;
    }

    void advanceTime(double seconds) override;

    double totalTime() const { return mTotalTime; }
    double currentTime() const { return mCurrentTime; }
    bool isComplete() const { return mComplete; }

private:
    void resetCall(double delay, std::function<void()> call);

    std::function<void()> mCall;
    double mTotalTime = 0;
    double mCurrentTime = 0;
    bool mComplete = false;
};

} // namespace platform
