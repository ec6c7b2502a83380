#pragma once
#include "platform/animation/Tween.h"

#include <memory>
#include <vector>

namespace platform {

// Spare tweens for code that makes many short-lived ones. take() hands out a cleared tween (reset it
// before use); give() takes a tween off its juggler, clears it (target, properties and completion
// call are dropped) and keeps it for a later take(). A tween may be given back from inside its own
// completion call. Giving back a tween that is already in the pool does nothing; the caller must not
// use a tween after giving it back.
class TweenPool {
public:
    explicit TweenPool(size_t capacity = 256) : mCapacity(capacity) {}
    std::shared_ptr<Tween> take();
    void give(const std::shared_ptr<Tween>& tween);
    size_t size() const { return mFree.size(); }
    size_t capacity() const { return mCapacity; }

private:
    size_t mCapacity;
    std::vector<std::shared_ptr<Tween>> mFree;
};

} // namespace platform
