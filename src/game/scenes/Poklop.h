#pragma once
#include "scenes/LevelScene.h"

#include <memory>

namespace pellimor {

// The hub level "Poklop": the gnome caught by the creeper, the aphid, the robot and the rocket, and
// the exits to "Snekoun", "Sopouch" and, at the end of the departure run, "Planina".
//
// So far it has the common form of a level: its ambience, its scene layer with the background hot
// spot, its place in the level graph and its chapter mark; its own hot spots, puzzle and entry
// variants are not built yet.
class Poklop : public LevelScene {
public:
    Poklop();

    void onInit() override;
};

} // namespace pellimor
