/*
 * Recycles tweens last in, first out, and makes a new one when none is stored.
 */
#include "platform/animation/TweenPool.h"

#include "platform/animation/Juggler.h"

namespace platform {

std::shared_ptr<Tween> TweenPool::take() {
    if (mFree.empty()) return std::make_shared<Tween>();
    std::shared_ptr<Tween> t = std::move(mFree.back());
    mFree.pop_back();
    t->mInPool = false;
    return t;
}

void TweenPool::give(const std::shared_ptr<Tween>& tween) {
    if (!tween || tween->mInPool) return;
    if (Juggler* j = tween->juggler()) j->remove(tween.get());
    tween->reset(nullptr, 0.0);
    // With the pool full, the tween has still been cleared but lives on only through its other
    // holders.
    if (mFree.size() >= mCapacity) return;
    tween->mInPool = true;
    mFree.push_back(tween);
}

} // namespace platform
