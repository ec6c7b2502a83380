#pragma once
#include "platform/display/DisplayObjectContainer.h"

namespace platform {

// The plain container.
class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;
};

} // namespace platform
