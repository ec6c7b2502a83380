/*
 * Binds a property name to a getter and setter pair of one display object by comparing it with the
 * known names in turn. The match is exact and case-sensitive, so "scalex" falls through to the
 * empty property just as an unknown word does.
 */
#include "platform/display/DisplayObject.h"

namespace platform {

TweenProperty tweenProperty(DisplayObject* target, std::string_view name) {
    using D = DisplayObject;
    if (name == "x") return TweenProperty::of<&D::x, &D::setX>(target);
    if (name == "y") return TweenProperty::of<&D::y, &D::setY>(target);
    if (name == "scaleX") return TweenProperty::of<&D::scaleX, &D::setScaleX>(target);
    if (name == "scaleY") return TweenProperty::of<&D::scaleY, &D::setScaleY>(target);
    if (name == "rotation") return TweenProperty::of<&D::rotation, &D::setRotation>(target);
    if (name == "alpha") return TweenProperty::of<&D::alpha, &D::setAlpha>(target);
    if (name == "pivotX") return TweenProperty::of<&D::pivotX, &D::setPivotX>(target);
    if (name == "pivotY") return TweenProperty::of<&D::pivotY, &D::setPivotY>(target);
    return {};
}

} // namespace platform
