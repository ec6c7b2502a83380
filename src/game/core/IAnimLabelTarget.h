#pragma once
#include <memory>
#include <string>

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
} // namespace platform

namespace pellimor {

// What the hub forwards to the current scene from the timelines: frame labels (the protocol from the
// animations to the scene logic) and the children that timelines place under a name. The scene base
// implements it.
class IAnimLabelTarget {
public:
    virtual ~IAnimLabelTarget() = default;
    // A movie reached a label; `anim` is none for the pseudo-label "onZatmeni" of a fade.
    virtual void onAnimLabel(platform::DisplayObjectContainer* anim, const std::string& label) = 0;
    // A timeline placed a named child (already inserted, transformed and named).
    virtual void onAddNamedObject(const std::shared_ptr<platform::DisplayObject>& object) = 0;
};

} // namespace pellimor
