#pragma once
#include "scenes/LevelScene.h"

#include <memory>

namespace pellimor {

// The engine room, the level "Strojovna": a sub-level without a save slot, with the pear room
// beside it.
//
// So far it has the common form of a level: its ambience, its scene layer with the background hot
// spot, its place in the level graph and its chapter mark; its own hot spots, puzzle and entry
// variants are not built yet.
class Strojovna : public LevelScene {
public:
    Strojovna();

    void onInit() override;
};

} // namespace pellimor
