#pragma once
#include <cstdint>

namespace pellimor {

// Puzzle state of the lighthouse, kept across scene changes; the scenes `Majak` and `Tuleni` read
// and write the fields directly.
class StatesMajak {
public:
    // Every field back to its start value: the object becomes a default one, so that no field is
    // ever left out.
    void reset();
    // Field by field.
    bool operator==(const StatesMajak&) const = default;

    std::int32_t balonek = 1;
    bool natankoval = false;
    bool napity = false;
    std::int32_t nasaty = 0;
    std::int32_t konev = 1;
};

} // namespace pellimor
