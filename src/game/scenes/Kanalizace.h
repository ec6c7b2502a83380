#pragma once
#include "scenes/LevelScene.h"

#include <memory>

namespace pellimor {

// The sewer, the level "Kanalizace", in one of three layouts: "Scene3" when entered from the engine
// room, "Scene2" once the gnome carries the battery (baterka of States::Kompotarna), else the dark
// "Scene1". It shares its state with the fridge room and the engine room.
//
// So far it has the common form of a level: its ambience, its layout with the background hot spot,
// its place in the level graph and its chapter mark; its own hot spots and puzzle are not built yet.
class Kanalizace : public LevelScene {
public:
    Kanalizace();

    // The scene layer is the layout shown: "Scene1", "Scene2" or "Scene3".
    void onInit() override;
};

} // namespace pellimor
