#pragma once
#include "platform/events/Event.h"

namespace platform {

// The key codes the game uses (the mobile runtime's codes).
namespace Keys {
constexpr int BACK = 16777238;
constexpr int DIGIT_0 = 48;
constexpr int ESCAPE = 27;
constexpr int F = 70;
constexpr int SPACE = 32;
constexpr int PAGE_UP = 33;
constexpr int PAGE_DOWN = 34;
constexpr int LEFT = 37;
constexpr int UP = 38;
constexpr int RIGHT = 39;
constexpr int DOWN = 40;
} // namespace Keys

class KeyboardEvent : public Event {
public:
    static constexpr std::string_view KEY_DOWN = "keyDown";
    static constexpr std::string_view KEY_UP = "keyUp";
    KeyboardEvent(std::string_view type, int keyCode, bool ctrl = false, bool shift = false)
        : Event(type, false), mKeyCode(keyCode), mCtrl(ctrl), mShift(shift) {}
    int keyCode() const { return mKeyCode; }
    bool ctrlKey() const { return mCtrl; }
    bool shiftKey() const { return mShift; }

private:
    int mKeyCode;
    bool mCtrl;
    bool mShift;
};

// Mouse wheel on the native stage: signed steps, three per notch, positive away from the user.
class MouseWheelEvent : public Event {
public:
    static constexpr std::string_view MOUSE_WHEEL = "mouseWheel";
    MouseWheelEvent(int delta, float x, float y) : Event(MOUSE_WHEEL, false), mDelta(delta), mX(x), mY(y) {}
    int delta() const { return mDelta; }
    float stageX() const { return mX; }
    float stageY() const { return mY; }

private:
    int mDelta;
    float mX, mY;
};

} // namespace platform
