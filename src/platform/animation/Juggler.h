#pragma once
#include "platform/animation/IAnimatable.h"
#include "platform/animation/TweenProperty.h"

#include <memory>
#include <vector>

namespace platform {

// The frame clock. Each tick advances every registered object by the passed time. An object added
// during a tick is first advanced in the next tick; one removed during a tick is not advanced again
// in it. Callees may add, remove or dispose anything while a tick runs. A tick allocates nothing.
class Juggler {
public:
    Juggler() = default;
    Juggler(const Juggler&) = delete;
    Juggler& operator=(const Juggler&) = delete;
    ~Juggler();

    // Adding an object that is already on this juggler does nothing; one on another juggler moves here.
    void add(const std::shared_ptr<IAnimatable>& object);
    void remove(IAnimatable* object);
    void remove(const std::shared_ptr<IAnimatable>& object) { remove(object.get()); }
    bool contains(const IAnimatable* object) const { return object && object->mJuggler == this; }
    // Removes every object whose tweenTarget() is `target`, without calling any completion.
    void removeTweens(const void* target);
    bool containsTweens(const void* target) const;
    // The same for a typed target, by its tween identity (the address of the whole object), so that
    // an object seen through any of its bases finds the tweens made on it.
    template <class T>
    requires(!std::is_void_v<T>) void removeTweens(const T* target) { removeTweens(tweenIdentity(target)); }
    template <class T>
    requires(!std::is_void_v<T>) bool containsTweens(const T* target) const {
        return containsTweens(tweenIdentity(target));
    }
    void purge(); // removes everything

    void advanceTime(double seconds);
    // Sum of all passed time; stands still while the runtime is paused (no ticks then).
    double elapsedTime() const { return mElapsed; }
    size_t size() const { return mCount; }

private:
    static constexpr size_t kPrefetchAhead = 4;
    // Whether the slot holds an object that is on this juggler there (not one that left during its
    // call and waits to be let go).
    bool holds(size_t slot) const;
    void compact();
    std::vector<std::shared_ptr<IAnimatable>> mObjects; // null slots (and left ones) wait for compaction
    size_t mCount = 0;
    int mTickDepth = 0;
    size_t mHoles = 0; // slots not holding an object on the juggler
    double mElapsed = 0.0;
};

} // namespace platform
