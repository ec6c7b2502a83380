/*
 * Gives the run's class-wide state its starting values and restores them for tests. The values
 * stand in both places, so a changed default must be changed twice.
 */
#include "States.h"

namespace pellimor {

std::int32_t States::maxLevel = -1;
std::int32_t States::resumeLevel = 0;
double States::lastSceneZoom = 0;
double States::masterVolume = 1;
std::optional<std::string> States::levelName;
double States::gameTime = 0;
StatesMajak States::Majak;
StatesTuleni States::Tuleni;
StatesKompotarna States::Kompotarna;

void States::resetForTests() {
    maxLevel = -1;
    resumeLevel = 0;
    lastSceneZoom = 0;
    masterVolume = 1;
    levelName.reset();
    gameTime = 0;
    Majak.reset();
    Tuleni.reset();
    Kompotarna.reset();
}

} // namespace pellimor
