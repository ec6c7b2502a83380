#pragma once
#include "scenes/LevelScene.h"

#include <memory>

namespace pellimor {

class TimelineObject;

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
    void dispose() override;
    void updateParalax(double passedTime) override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;
    void onTouchSensor(platform::TouchEvent& e) override;

    // The scene layer "SceneSnekoun".
    std::shared_ptr<TimelineObject> _layerScene;
};

} // namespace pellimor
