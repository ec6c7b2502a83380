#pragma once

union SDL_Event;
struct SDL_Window;

namespace platform {

class Framework;

// SDL's mouse and finger events as touches of the framework: the mouse is touch 0 (its primary
// button), fingers are further ids, Ctrl mirrors a second touch while the mouse is pressed.
// Positions go from window coordinates through the drawable and the viewport into stage units.
// Mouse events that SDL makes up from fingers are ignored (the finger events carry them).
class SdlPointerInput {
public:
    explicit SdlPointerInput(Framework& framework, SDL_Window* window = nullptr);
    // True when the event was pointer input and has been taken.
    bool handle(const SDL_Event& event);
    void setWindow(SDL_Window* window) { mWindow = window; }

private:
    void toStage(double windowX, double windowY, double& sx, double& sy) const;
    int fingerId(long long sdlFinger, bool create);
    void syncModifiers();

    Framework& mFramework;
    SDL_Window* mWindow;
    static constexpr int kMaxFingers = 16;
    long long mFingers[kMaxFingers];
    bool mFingerUsed[kMaxFingers] = {};
};

} // namespace platform
