#pragma once
#include "scenes/LevelScene.h"

#include <memory>

namespace pellimor {

// The fridge room, the level "Kompotarna", whose state it shares with the sewer and the engine
// room (Kompotarna of States).
//
// So far it has the common form of a level: its ambience, its scene layer with the background hot
// spot, its place in the level graph and its chapter mark; its own hot spots, puzzle and entry
// variants are not built yet.
class Kompotarna : public LevelScene {
public:
    Kompotarna();

    void onInit() override;
};

} // namespace pellimor
