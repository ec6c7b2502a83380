#pragma once
#include <string_view>

namespace platform {

// Easing curves by the names the game gives them. A transition maps the progress of a tween,
// 0 to 1, to the share of the way from start to end value that is applied at that moment.
namespace Transitions {

using Function = double (*)(double ratio);

constexpr std::string_view LINEAR = "linear";
constexpr std::string_view EASE_IN = "easeIn";
constexpr std::string_view EASE_OUT = "easeOut";
constexpr std::string_view EASE_IN_OUT = "easeInOut";

double linear(double t);
double easeIn(double t);    // t^3
double easeOut(double t);   // the mirror of easeIn: 1 - (1 - t)^3
double easeInOut(double t); // easeIn on the first half, easeOut on the second

// The curve of a name; throws std::invalid_argument "Unknown transition: <name>" for any other name.
Function get(std::string_view name);

} // namespace Transitions
} // namespace platform
