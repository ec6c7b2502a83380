#pragma once
#include <cstdint>

namespace pellimor {

// Puzzle state shared by the scenes `Kompotarna`, `Kanalizace` and `Strojovna`, kept across scene
// changes.
class StatesKompotarna {
public:
    // Every field back to its start value: the object becomes a default one, so that no field is
    // ever left out.
    void reset();
    // Field by field.
    bool operator==(const StatesKompotarna&) const = default;

    bool poklop = false;
    std::int32_t rozdvojka = 0;
    bool baterka = false;
    bool vodaZavrena = false;
    bool poklop2 = false;
    bool ufonOpravuje = false;
};

} // namespace pellimor
