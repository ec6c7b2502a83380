#pragma once
#include "platform/display/Sprite.h"

#include <memory>

namespace platform {
class DisplayObject;
class Tween;
} // namespace platform

namespace pellimor {

// The menu's star handle: the shared pack's star picture, touchable and named "Hvezda", over its
// glow, which shows while the menu is held or open and then pulses between full and faint.
class Hvezda final : public platform::Sprite {
public:
    Hvezda();
    ~Hvezda() override;

    // true: the glow fades in over 0.2 s and then pulses; false: it fades out over 0.2 s. Each call
    // starts from the glow's alpha at that moment and drops a pulse under way.
    void glowing(bool state);

    // "Univerzal/Gui/Hvezda2" at (-48, -50), and "Univerzal/Gui/Hvezda1" at (-41, -40).
    std::shared_ptr<platform::DisplayObject> imgGlow;
    std::shared_ptr<platform::DisplayObject> imgStar;

private:
    void pulse();

    // One tween on the glow's alpha, re-armed for every change.
    std::shared_ptr<platform::Tween> mTweenGlow;
};

} // namespace pellimor
