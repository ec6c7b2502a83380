// The boudoir, played from the engine room to the hub's departure run.
#include "game/levels/BudoarRoute.h"

#include "game/levels/Routes.h"

namespace leveltest::route {

Steps budoarSteps() {
    return {
        // The catch switches the rod's hot spots on.
        until(
            "the boss has caught the gnome", [](Harness& h) { return isOn(h, "Burt1"); }, 900),
        drag("Burt1", "Lebka", DropRule::RaisedUnscaled),
        label("PesKoloCeka"),
        label("SkretVyplivly", 900),
        label("SkretVolny"),
        tap("Kreslo"),
        label("KlicZem"),
        drag("Klic", "Kolo", DropRule::RaisedUnscaled),
        label("Odemcel"),
        label("UVytahu"),
        tap("VytahBtn"),
        label("Odchod"),
        exitBy("Budoar", "Odchod"),
    };
}

bool budoarToPoklop(Harness& h) {
    return play(h, budoarSteps());
}

} // namespace leveltest::route
