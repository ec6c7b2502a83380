/*
 * Turns backend input into events for the stage's listeners, storing changed state before dispatch
 * so that listeners read the new values.
 */
#include "platform/runtime/NativeStage.h"

namespace platform {

// With a handler set, mFullScreen stays unchanged here until fullScreenChanged() reports the
// result; without one the state switches at once.
void NativeStage::setFullScreen(bool on) {
    if (mFullScreenHandler)
        mFullScreenHandler(on);
    else
        mFullScreen = on;
}

void NativeStage::resize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    if (width == mWidth && height == mHeight) return;
    mWidth = width;
    mHeight = height;
    Event e(Event::RESIZE);
    dispatchEvent(e);
}

void NativeStage::keyDown(int keyCode, bool ctrl, bool shift) {
    KeyboardEvent e(KeyboardEvent::KEY_DOWN, keyCode, ctrl, shift);
    dispatchEvent(e);
    // Tested after the dispatch, so a listener can prevent it, and one that has already left full
    // screen causes no second request.
    if (keyCode == Keys::ESCAPE && mFullScreen && !e.isDefaultPrevented()) setFullScreen(false);
}

void NativeStage::keyUp(int keyCode, bool ctrl, bool shift) {
    KeyboardEvent e(KeyboardEvent::KEY_UP, keyCode, ctrl, shift);
    dispatchEvent(e);
}

void NativeStage::mouseWheel(int delta, float x, float y) {
    MouseWheelEvent e(delta, x, y);
    dispatchEvent(e);
}

void NativeStage::windowVisibilityChanged(bool visible) {
    // The window starts out visible, so an initial call with true dispatches nothing.
    if (visible == mWindowVisible) return;
    mWindowVisible = visible;
    Event e(visible ? ACTIVATE : DEACTIVATE);
    dispatchEvent(e);
}

} // namespace platform
