#pragma once
#include <cstddef>
#include <cstdint>

namespace platform {

class Juggler;

// Something the frame clock advances. An object is on at most one juggler at a time; the juggler
// keeps its slot in the object so that contains and remove are constant time.
class IAnimatable {
public:
    virtual ~IAnimatable() = default;
    virtual void advanceTime(double seconds) = 0;
    // Called by the juggler a few objects ahead of this one's advance in a tick, `stage` counting
    // down to it (2, then 1): an object whose advance reaches memory beyond its own fields asks the
    // cache for it here, one level of pointers a stage, so that it has arrived when the advance
    // runs. Only a hint: it changes nothing.
    virtual void prefetchAdvance(double /*seconds*/, int /*stage*/) const {}

    // What a tween animates (a display object, a sound channel, a class-wide value), or null.
    // Juggler::removeTweens drops the tweens whose target is a given identity.
    virtual const void* tweenTarget() const { return nullptr; }

    Juggler* juggler() const { return mJuggler; }

protected:
    // Whether a juggler's tick is inside advanceTime of the object now, and so keeps it alive.
    bool inJugglerAdvance() const { return mAdvancing > 0; }

private:
    friend class Juggler;
    Juggler* mJuggler = nullptr;
    std::uint32_t mJugglerSlot = 0;
    // How many jugglers' ticks are inside advanceTime of the object now: while any is, a juggler
    // that drops the object keeps its reference in the slot until that call returns.
    std::uint32_t mAdvancing = 0;
};

} // namespace platform
