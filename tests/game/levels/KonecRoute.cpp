// The ending from the lighthouse: its four cuts and the credits play by themselves, no touch
// shortens them, and the end of the credits leads to the title.
#include "game/levels/RouteSupport.h"
#include "game/levels/Routes.h"

#include "scenes/Konec.h"

namespace leveltest::route {

bool konecToLogo(Harness& h) {
    if (!shown<pellimor::Konec>(h, "Konec")) return false;
    // The cuts up to the landing and the credits take about forty seconds, the credits' turning sky
    // twenty more before they run on to the exit.
    return runUntilExit(h, "Konec", "Konec2", 6000);
}

} // namespace leveltest::route
