#include "display/TimelineObject.h"

#include <stdexcept>
#include <string>

namespace pellimor {

int TimelineObject::BuildScope::sDepth = 0;

TimelineObject::BuildScope::BuildScope(const char* interpreter, const std::string& name) {
    if (sDepth >= kMaxBuildNesting)
        throw std::runtime_error(std::string(interpreter) + " " + (name.empty() ? "null" : name) +
                                 " nesting too deep");
    ++sDepth;
}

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
