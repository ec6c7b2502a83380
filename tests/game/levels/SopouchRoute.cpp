// The vent level, played from the hub's ladder to the fridge room.
#include "game/levels/SopouchRoute.h"

#include "game/levels/Routes.h"

namespace leveltest::route {

Steps sopouchSteps() {
    return {
        until("the gnome down", [](Harness& h) { return isOn(h, "P0"); }),
        tap("P0"),
        label("KrajRoury"),
        tap("Poskok"),
        label("ZlomenaTrubka"),
        label("KokonDole"),
        tap("Kokon"),
        label("Odchod"),
        exitBy("Sopouch", "Odchod"),
    };
}

bool sopouchToKompotarna(Harness& h) {
    return play(h, sopouchSteps());
}

} // namespace leveltest::route
