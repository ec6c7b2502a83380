#pragma once
#include <cstddef>

namespace platform {

class Juggler;

// Something the frame clock advances. An object is on at most one juggler at a time; the juggler
// keeps its slot in the object so that contains and remove are constant time.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual void advanceTime(double seconds) = 0;

    // What a tween animates (a display object, a sound channel, a class-wide value), or null.
    // Juggler::removeTweens drops the tweens whose target is a given identity.
    virtual const void* tweenTarget() const { return nullptr; }

    Juggler* juggler() const { return mJuggler; }

private:
    friend class Juggler;
    Juggler* mJuggler = nullptr;
    size_t mJugglerSlot = 0;
};

} // namespace platform
