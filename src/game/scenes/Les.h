#pragma once
#include "scenes/LevelScene.h"

#include <memory>

namespace pellimor {

// The forest, the level "Les", with the exits into the burrow ("Nora") and on to the lighthouse
// ("Majak").
//
// So far it has the common form of a level: its ambience, its scene layer with the background hot
// spot, its place in the level graph and its chapter mark; its own hot spots, puzzle and entry
// variants are not built yet.
class Les : public LevelScene {
public:
    Les();

    void onInit() override;
};

} // namespace pellimor
