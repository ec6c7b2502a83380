#pragma once
#include "platform/events/Event.h"

namespace platform {

// "enterFrame" to display objects, with the seconds since the previous frame.
class EnterFrameEvent : public Event {
public:
    EnterFrameEvent() : Event(Event::ENTER_FRAME, false) {}
    double passedTime() const { return mPassedTime; }
    void setPassedTime(double seconds) { mPassedTime = seconds; }

private:
    double mPassedTime = 0;
};

} // namespace platform
