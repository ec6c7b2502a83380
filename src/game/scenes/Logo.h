#pragma once
#include "scenes/Scene.h"

namespace pellimor {

// The title scene, the first scene of every run. It has the base scene's behaviour: the fade from
// black, the camera and the hooks.
class Logo : public Scene {
public:
    Logo() = default;
};

} // namespace pellimor
