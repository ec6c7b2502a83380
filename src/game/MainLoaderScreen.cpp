// The loader screen's figure while the loader restores a lost GPU context. The figure and its
// cover are built with the loader screen; until then only whether it shows is kept.
#include "Main.h"

namespace pellimor {

void Main::addLoadedLogo() {
    bLoaderFigureShown = true;
}

void Main::removeLoaderHouba() {
    bLoaderFigureShown = false;
}

} // namespace pellimor
