#pragma once

namespace gametest {

// Returns the class-wide state of the game to that of program start: Global (with its hot spots,
// fade and sound state), Scene's covers and corners, States, the root's scene registry, the menu's
// save directory, Main's statics, the asset registry, the timeline classes' pools and the star
// field, the framework's image and sub-texture pools, the log, and the three native facades.
// Tests call it when they end, before the runtime, host and framework they made go away.
void resetGameState();

} // namespace gametest
