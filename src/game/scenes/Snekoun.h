#pragma once
#include "scenes/LevelScene.h"

#include <memory>

namespace pellimor {

// The level "Snekoun": a boiler room with a pump, a burner, a poppy head and a snail creature,
// drawn wider than the screen.
//
// So far it has the common form of a level: its ambience, its scene layer with the background hot
// spot, its place in the level graph and its chapter mark; its own hot spots, puzzle and entry
// variants are not built yet.
class Snekoun : public LevelScene {
public:
    Snekoun();

    void onInit() override;
};

} // namespace pellimor
