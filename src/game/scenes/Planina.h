#pragma once
#include "scenes/LevelScene.h"

#include <memory>

namespace pellimor {

class TimelineObject;

// The level "Planina", under the open sky.
//
// So far it has the common form of a level: its ambience, its scene layer with the background hot
// spot, its place in the level graph and its chapter mark; its own hot spots, puzzle and entry
// variants are not built yet.
class Planina : public LevelScene {
public:
    Planina();

    void onInit() override;
    void dispose() override;
    void updateParalax(double passedTime) override;
    void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) override;
    void onTouchSensor(platform::TouchEvent& e) override;

    // The scene layer "ScenePlanina".
    std::shared_ptr<TimelineObject> _layerScene;
};

} // namespace pellimor
