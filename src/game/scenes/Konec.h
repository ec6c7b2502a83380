#pragma once
#include "scenes/LevelScene.h"

#include <memory>

namespace pellimor {

// The ending, the level "Konec": the flight home in shots of one movie, then the credits and the
// way back to the title.
//
// So far it has the common form of a level: its ambience, its scene layer with the background hot
// spot, its place in the level graph and its chapter mark; its own hot spots, puzzle and entry
// variants are not built yet.
class Konec : public LevelScene {
public:
    Konec();

    void onInit() override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;
};

} // namespace pellimor
