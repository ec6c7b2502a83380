#pragma once
#include <memory>

namespace platform {

class Painter;

// A filter on a display object. Kinds are told apart by kind(); each kind has its own pool, to
// which returnToPool() gives an instance back.
class Filter : public std::enable_shared_from_this<Filter> {
public:
    enum class Kind { ColorMatrix };
    virtual ~Filter() = default;
    virtual Kind kind() const = 0;
    // Applies the filter to what the painter draws next (until the state is popped).
    virtual void applyTo(Painter& painter) const = 0;
    // Gives this instance back to its kind's pool (nothing when it is pooled already).
    virtual void returnToPool() = 0;
};

} // namespace platform
