#pragma once
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/runtime/Runtime.h"

#include <memory>
#include <string>

namespace platform {

class Overlay;

// A short message at the bottom of the screen, on the overlay, for a number of seconds (the desktop's
// stand-in for a phone's toast). A new message replaces the one shown.
class OverlayToast {
public:
    OverlayToast(Runtime& runtime, Overlay& overlay);
    ~OverlayToast();
    OverlayToast(const OverlayToast&) = delete;
    OverlayToast& operator=(const OverlayToast&) = delete;

    void show(const std::string& text, double seconds);
    bool isShown() const { return mBox->parent() != nullptr; }
    const std::string& text() const { return mText->text(); }

private:
    void hide();
    void layout();
    Runtime& mRuntime;
    Overlay& mOverlay;
    std::shared_ptr<Sprite> mBox;
    std::shared_ptr<Quad> mBackground;
    std::shared_ptr<TextField> mText;
    Runtime::TimerHandle mTimer = 0;
};

} // namespace platform
