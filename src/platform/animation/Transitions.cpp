/*
 * Computes the easing curves and finds them by exact, case-sensitive name; each maps 0 to 0 and 1
 * to 1.
 */
#include "platform/animation/Transitions.h"

#include <stdexcept>
#include <string>

namespace platform::Transitions {

double linear(double t) {
    return t;
}

double easeIn(double t) {
    return t * t * t;
}

double easeOut(double t) {
    // Runs from -1 to 0: t = 0.5 gives -0.125 + 1 = 0.875.
    const double inv = t - 1.0;
    return inv * inv * inv + 1.0;
}

double easeInOut(double t) {
    // The halves meet at 0.5; t = 0.25 gives 0.5 * 0.125 = 0.0625.
    if (t < 0.5) return 0.5 * easeIn(t * 2.0);
    return 0.5 * easeOut(t * 2.0 - 1.0) + 0.5;
}

Function get(std::string_view name) {
    if (name == LINEAR) return &linear;
    if (name == EASE_IN) return &easeIn;
    if (name == EASE_OUT) return &easeOut;
    if (name == EASE_IN_OUT) return &easeInOut;
    throw std::invalid_argument("Unknown transition: " + std::string(name));
}

} // namespace platform::Transitions
