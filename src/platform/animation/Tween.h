#pragma once
#include "platform/animation/IAnimatable.h"
#include "platform/animation/Transitions.h"
#include "platform/animation/TweenProperty.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace platform {

// Animates numeric properties of a target from their values at the tween's start to end values over
// a time in seconds on the frame clock, through a named transition.
//
// - reset() starts afresh: new target, time and transition; properties, delay, repeat settings and
//   completion call are dropped. Start values are read at the first advance that reaches the
//   tween's start (the first advance at all when there is no delay), not when animate() is called.
// - Taking a tween off the clock keeps its progress; putting it back continues it.
// - repeatCount 0 repeats for ever; with reverse, every second cycle runs backwards.
// - On completion the final values are set (the end values, or the start values when the last
//   cycle ran backwards), the tween leaves its juggler, and then the completion call runs; the
//   call may reset the tween and add it again (it is first advanced in the next tick).
// - Juggler::removeTweens(target) drops a tween without its completion call.
// Advancing allocates nothing; properties reuse their storage across resets (pooled tweens).
class Tween : public IAnimatable {
public:
    Tween() = default;
    template <class T> Tween(T* target, double time, std::string_view transition = Transitions::LINEAR) {
        reset(target, time, transition);
    }

    template <class T>
    Tween& reset(T* target, double time, std::string_view transition = Transitions::LINEAR) {
        resetCommon(tweenIdentity(target), time, transition);
        mTarget = const_cast<void*>(static_cast<const void*>(target));
        // Kinds without a tweenProperty overload can still be animated through accessor pairs.
        if constexpr (requires(T * t, std::string_view n) { tweenProperty(t, n); }) {
            if (target)
                mResolve = [](void* t, std::string_view name) -> TweenProperty {
                    return tweenProperty(static_cast<T*>(t), name);
                };
        }
        return *this;
    }
    // A tween without a target: only animate(property, end) can give it properties.
    Tween& reset(std::nullptr_t, double time, std::string_view transition = Transitions::LINEAR) {
        resetCommon(nullptr, time, transition);
        return *this;
    }

    // Animates the target's property `name` to `end`, found through tweenProperty(target, name)
    // (see TweenProperty.h). Throws std::invalid_argument when the target has no property of that name.
    // Animating a property twice keeps the later end value.
    Tween& animate(std::string_view name, double end);
    // Animates a property given by its accessor pair.
    Tween& animate(const TweenProperty& property, double end);
    // Animates "scaleX" and "scaleY" to `scale`.
    Tween& scaleTo(double scale);

    // Seconds to wait before the tween starts (counted on the frame clock).
    Tween& setDelay(double seconds);
    // How many cycles run; 0 repeats for ever. Default 1.
    Tween& setRepeatCount(int count);
    // With repeats: every second cycle runs from the end values back to the start values.
    Tween& setReverse(bool reverse);

    // The call made once the tween completes; extra arguments are passed to it.
    Tween& onComplete(std::function<void()> call) {
        mOnComplete = std::move(call);
        return *this;
    }
    template <class F, class A, class... Args> Tween& onComplete(F&& call, A&& arg, Args&&... args) {
        mOnComplete =
            std::bind_front(std::forward<F>(call), std::forward<A>(arg), std::forward<Args>(args)...);
        return *this;
    }

    void advanceTime(double seconds) override;
    const void* tweenTarget() const override { return mIdentity; }

    void* target() const { return mTarget; }
    double totalTime() const { return mTotalTime; }
    // Time into the current cycle; negative while the delay runs.
    double currentTime() const { return mCurrentTime; }
    double delay() const { return mDelay; }
    int repeatCount() const { return mRepeatCount; }
    bool reverse() const { return mReverse; }
    std::int64_t currentCycle() const { return mCycle; }
    std::string_view transition() const { return mTransitionName; }
    bool isComplete() const { return mComplete; }
    size_t propertyCount() const { return mProperties.size(); }

private:
    friend class TweenPool;
    struct Animated {
        TweenProperty property;
        double start = 0;
        double end = 0;
        bool started = false;
    };
    void resetCommon(const void* identity, double time, std::string_view transition);
    void apply(double ratio);
    void finish();

    std::vector<Animated> mProperties;
    void* mTarget = nullptr;
    const void* mIdentity = nullptr;
    TweenProperty (*mResolve)(void* target, std::string_view name) = nullptr;
    Transitions::Function mTransition = &Transitions::linear;
    std::string_view mTransitionName = Transitions::LINEAR;
    std::function<void()> mOnComplete;
    double mTotalTime = 1.0;
    double mCurrentTime = 0;
    double mDelay = 0;
    int mRepeatCount = 1;
    std::int64_t mCycle = 0;
    bool mReverse = false;
    bool mComplete = false;
    bool mInPool = false;
};

} // namespace platform
