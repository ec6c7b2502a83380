#pragma once
#include "scenes/LevelScene.h"

#include <memory>

namespace pellimor {

// The lighthouse, the level "Majak", whose state it shares with the seals (Majak and Tuleni of
// States).
//
// So far it has the common form of a level: its ambience, its scene layer with the background hot
// spot, its place in the level graph and its chapter mark; its own hot spots, puzzle and entry
// variants are not built yet.
class Majak : public LevelScene {
public:
    Majak();

    void onInit() override;
};

} // namespace pellimor
