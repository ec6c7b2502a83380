#include "display/TimelineObject.h"

namespace pellimor {

TimelineObject::TimelineObject() {
    setEventDispatching(false);
    setTouchable(false);
}

TimelineObject::~TimelineObject() = default;

void TimelineObject::dispose() {
    returnFilterToPool();
    setName("");
    removeChildren(0, -1, true);
    if (eventDispatching()) removeAllEventListeners();
}

void TimelineObject::setCursor(std::string_view name) {
    for (int i = numChildren() - 1; i >= 0; --i)
        if (platform::DisplayObject* child = childAt(i)) child->setCursor(name);
}

} // namespace pellimor
