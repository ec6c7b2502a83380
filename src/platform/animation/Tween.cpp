#include "platform/animation/Tween.h"

#include "platform/animation/Juggler.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {

namespace {
// A tween of no time completes at its first advance; the floor keeps the ratio finite.
constexpr double kMinTime = 0.0001;

std::string_view canonicalTransitionName(std::string_view name) {
    for (std::string_view n :
         {Transitions::LINEAR, Transitions::EASE_IN, Transitions::EASE_OUT, Transitions::EASE_IN_OUT})
        if (n == name) return n;
    return Transitions::LINEAR;
}
} // namespace

void Tween::resetCommon(const void* identity, double time, std::string_view transition) {
    Transitions::Function fn = Transitions::get(transition); // throws before anything changes
    mTransition = fn;
    mTransitionName = canonicalTransitionName(transition);
    mIdentity = identity;
    mTarget = nullptr;
    mResolve = nullptr;
    mProperties.clear();
    mOnComplete = nullptr;
    mTotalTime = std::isfinite(time) ? std::max(time, kMinTime) : kMinTime;
    mCurrentTime = 0;
    mDelay = 0;
    mRepeatCount = 1;
    mCycle = 0;
    mReverse = false;
    mComplete = false;
}

Tween& Tween::animate(std::string_view name, double end) {
    if (!mResolve)
        throw std::invalid_argument("Tween: no target to animate \"" + std::string(name) + "\" on");
    TweenProperty p = mResolve(mTarget, name);
    if (!p) throw std::invalid_argument("Tween: the target has no property \"" + std::string(name) + "\"");
    return animate(p, end);
}

Tween& Tween::animate(const TweenProperty& property, double end) {
    if (!property) throw std::invalid_argument("Tween: empty property");
    for (auto& a : mProperties) {
        if (a.property.object == property.object && a.property.get == property.get &&
            a.property.set == property.set) {
            a.end = end;
            return *this;
        }
    }
    mProperties.push_back(Animated{property, 0.0, end, false});
    return *this;
}

Tween& Tween::scaleTo(double scale) {
    animate("scaleX", scale);
    return animate("scaleY", scale);
}

Tween& Tween::setDelay(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    // Only a tween that has not started yet moves its start.
    if (mCurrentTime <= 0 && mCycle == 0) mCurrentTime = mCurrentTime + mDelay - seconds;
    mDelay = seconds;
    return *this;
}

Tween& Tween::setRepeatCount(int count) {
    mRepeatCount = count < 0 ? 1 : count;
    return *this;
}

Tween& Tween::setReverse(bool reverse) {
    mReverse = reverse;
    return *this;
}

void Tween::apply(double ratio) {
    const bool backwards = mReverse && (mCycle % 2 == 1);
    const double k = backwards ? mTransition(1.0 - ratio) : mTransition(ratio);
    for (auto& a : mProperties) {
        if (!a.started) {
            a.start = a.property.read();
            a.started = true;
        }
        a.property.write(a.start + (a.end - a.start) * k);
    }
}

void Tween::advanceTime(double seconds) {
    if (mComplete || !(seconds > 0)) return;
    while (true) {
        const double previous = mCurrentTime;
        const double rest = mTotalTime - mCurrentTime;
        double carry = seconds > rest ? seconds - rest : 0.0;
        mCurrentTime = std::min(mTotalTime, mCurrentTime + seconds);
        if (mCurrentTime <= 0) return; // the delay still runs
        apply(mCurrentTime / mTotalTime);
        if (!(previous < mTotalTime && mCurrentTime >= mTotalTime)) return;
        if (mRepeatCount == 1) {
            finish();
            return;
        }
        // Another cycle.
        mCurrentTime = 0;
        ++mCycle;
        if (mRepeatCount > 1) --mRepeatCount;
        if (carry <= 0) return;
        // Whole cycles inside a long step are skipped at once, keeping the cycle count (and so the
        // direction of reversing cycles); the last whole cycle still runs below, so the values
        // end where that cycle ends.
        const double whole = std::floor(carry / mTotalTime);
        if (whole >= 2) {
            if (mRepeatCount == 0) {
                carry = std::fmod(carry, mTotalTime) + mTotalTime;
                const double skip = whole - 1;
                mCycle += skip < 9e15 ? static_cast<std::int64_t>(skip)
                                      : static_cast<std::int64_t>(std::fmod(skip, 2.0));
            } else {
                const int n = static_cast<int>(std::min(whole - 1, static_cast<double>(mRepeatCount - 1)));
                mCycle += n;
                mRepeatCount -= n;
                carry -= n * mTotalTime;
            }
        }
        seconds = carry;
    }
}

void Tween::finish() {
    mComplete = true;
    // The call leaves the tween before it runs (it may reset the tween and give it a new one) and
    // is dropped after it, with whatever it holds.
    std::function<void()> call = std::move(mOnComplete);
    mOnComplete = nullptr;
    if (Juggler* j = juggler()) j->remove(this);
    if (call) call();
}

} // namespace platform
