#pragma once
#include "platform/events/EventDispatcher.h"
#include "platform/events/KeyboardEvent.h"

#include <functional>

namespace platform {

// The runtime's stage: the window's size in pixels, its content scale, the screen's DPI, the full-screen
// state, key and wheel input, resize notices and the native "enterFrame" listeners (step 4 of a frame).
// Backends feed it through the input methods below; tests call the same methods.
class NativeStage : public EventDispatcher {
public:
    static constexpr std::string_view ACTIVATE = "activate";
    static constexpr std::string_view DEACTIVATE = "deactivate";

    NativeStage(int width, int height) : mWidth(width > 0 ? width : 1), mHeight(height > 0 ? height : 1) {}

    int stageWidth() const { return mWidth; }
    int stageHeight() const { return mHeight; }
    // The device's full-screen size in native pixels.
    int fullScreenWidth() const { return mFullScreenWidth > 0 ? mFullScreenWidth : mWidth; }
    int fullScreenHeight() const { return mFullScreenHeight > 0 ? mFullScreenHeight : mHeight; }
    double contentScaleFactor() const { return mContentScale; }
    double dpi() const { return mDpi; }
    int frameRate() const { return mFrameRate; }
    void setFrameRate(int fps) { mFrameRate = fps > 0 ? fps : mFrameRate; }

    bool isFullScreen() const { return mFullScreen; }
    // Asks the backend to enter or leave full screen; the state follows what the backend reports.
    void setFullScreen(bool on);
    void setFullScreenHandler(std::function<void(bool)> handler) { mFullScreenHandler = std::move(handler); }

    // --- input from the backend (or a test) ---
    // A size of 0 or less in either direction (a minimised window) is ignored: the last valid size stays.
    void resize(int width, int height);
    void setFullScreenSize(int width, int height) {
        mFullScreenWidth = width;
        mFullScreenHeight = height;
    }
    void setContentScaleFactor(double s) { mContentScale = s > 0 ? s : 1.0; }
    void setDpi(double dpi) { mDpi = dpi > 0 ? dpi : 96.0; }
    void fullScreenChanged(bool on) { mFullScreen = on; }
    // Dispatches "keyDown"; Escape in full screen leaves full screen unless a listener prevented it.
    void keyDown(int keyCode, bool ctrl = false, bool shift = false);
    void keyUp(int keyCode, bool ctrl = false, bool shift = false);
    void mouseWheel(int delta, float x, float y);
    // The window was minimised or hidden (false) or restored or shown (true): dispatches
    // "deactivate" or "activate" once per change.
    void windowVisibilityChanged(bool visible);
    bool isWindowVisible() const { return mWindowVisible; }

    // Step 4 of a frame: the native "enterFrame" listeners.
    void dispatchEnterFrame() {
        mEnterFrame.resetPropagation();
        dispatchEvent(mEnterFrame);
    }

private:
    int mWidth, mHeight;
    int mFullScreenWidth = 0, mFullScreenHeight = 0;
    double mContentScale = 1.0;
    double mDpi = 96.0;
    int mFrameRate = 60;
    bool mFullScreen = false;
    bool mWindowVisible = true;
    std::function<void(bool)> mFullScreenHandler;
    Event mEnterFrame{Event::ENTER_FRAME};
};

} // namespace platform
