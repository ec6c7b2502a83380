#pragma once
#include "platform/animation/TweenProperty.h"

#include <string_view>

namespace platform {

class DisplayObject;

// The properties a tween finds by name on any display object: "x", "y", "scaleX", "scaleY",
// "rotation", "alpha", "pivotX" and "pivotY". An unknown name gives an empty property (the tween
// then refuses it). Include this where a tween of a display object is made with animate(name, end).
TweenProperty tweenProperty(DisplayObject* target, std::string_view name);

} // namespace platform
