#pragma once
#include <cstdint>

namespace pellimor {

// Puzzle state of the seals' shore, kept across scene changes; used by the scenes `Tuleni` and
// `Majak`.
class StatesTuleni {
public:
    // Every field back to its start value: the object becomes a default one, so that no field is
    // ever left out.
    void reset();
    // Field by field.
    bool operator==(const StatesTuleni&) const = default;

    std::int32_t balonek = 1;
    std::int32_t vidle = 1;
    std::int32_t fukNavic = 0;
};

} // namespace pellimor
