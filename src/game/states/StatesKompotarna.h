#pragma once
#include <cstdint>

namespace pellimor {

// Puzzle state shared by the scenes `Kompotarna`, `Kanalizace` and `Strojovna`, kept across scene
// changes.
class StatesKompotarna {
public:
    // Every field back to its start value.
    void reset();

    bool poklop = false;
    std::int32_t rozdvojka = 0;
    bool baterka = false;
    bool vodaZavrena = false;
    bool poklop2 = false;
    bool ufonOpravuje = false;
};

} // namespace pellimor
