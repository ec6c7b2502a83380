#pragma once
#include "platform/display/Touch.h"
#include "platform/events/Event.h"

#include <optional>
#include <vector>

namespace platform {

class DisplayObject;

// "touch": bubbles, and holds every current touch (not only those that changed).
class TouchEvent : public Event {
public:
    static constexpr std::string_view TOUCH = "touch";

    TouchEvent() : Event(TOUCH, true) {}

    const std::vector<Touch*>& touches() const { return mTouches; }
    bool ctrlKey() const { return mCtrl; }
    bool shiftKey() const { return mShift; }

    // The first touch on `target` (the target or inside it, by the touch's captured chain; null:
    // any) in a phase (none: any) with an id (-1: any); null when there is none.
    Touch* getTouch(const DisplayObject* target, std::optional<TouchPhase> phase = std::nullopt,
                    int id = -1) const;
    // Appends the touches on `target` in a phase to `out`.
    void getTouches(const DisplayObject* target, std::optional<TouchPhase> phase,
                    std::vector<Touch*>& out) const;
    // Whether any touch is on `target`.
    bool interactsWith(const DisplayObject* target) const { return getTouch(target) != nullptr; }

private:
    friend class TouchProcessor;
    std::vector<Touch*> mTouches;
    bool mCtrl = false, mShift = false;
};

} // namespace platform
