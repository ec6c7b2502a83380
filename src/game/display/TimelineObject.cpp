/*
 * Shared teardown and cursor handling for the timeline objects: dispose empties the object through
 * releaseChildren, which disposes nested timeline objects in turn, so one call unwinds them level
 * by level.
 */
#include "display/TimelineObject.h"

#include "core/Assets.h"

namespace pellimor {

const std::string& TimelineObject::poolText(std::uint8_t index) {
    static const std::string none;
    if (index >= Assets::kStringSlots) return none;
    const std::string* text = Assets::getString(index);
    return text ? *text : none;
}

TimelineObject::TimelineObject() {
    setEventDispatching(false);
    setTouchable(false);
}

TimelineObject::~TimelineObject() = default;

void TimelineObject::dispose() {
    returnFilterToPool();
    setName("");
    releaseChildren();
    if (eventDispatching()) removeAllEventListeners();
}

void TimelineObject::releaseChildren() {
    for (int i = numChildren() - 1; i >= 0; --i) {
        // The shared pointer keeps the child alive once removeChildAt has detached it, so that it
        // can still be disposed; counting down keeps the remaining indices valid.
        std::shared_ptr<platform::DisplayObject> child = getChildAt(i);
        removeChildAt(i, false);
        if (auto* timeline = dynamic_cast<TimelineObject*>(child.get())) timeline->dispose();
    }
}

void TimelineObject::setCursor(std::string_view name) {
    for (int i = numChildren() - 1; i >= 0; --i)
        if (platform::DisplayObject* child = childAt(i)) child->setCursor(name);
}

} // namespace pellimor
