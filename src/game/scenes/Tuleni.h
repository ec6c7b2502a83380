#pragma once
#include "scenes/LevelScene.h"

#include <memory>

namespace pellimor {

// The seals, the level "Tuleni", reached from the lighthouse and leading back to it.
//
// So far it has the common form of a level: its ambience, its scene layer with the background hot
// spot, its place in the level graph and its chapter mark; its own hot spots, puzzle and entry
// variants are not built yet.
class Tuleni : public LevelScene {
public:
    Tuleni();

    void onInit() override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;
};

} // namespace pellimor
