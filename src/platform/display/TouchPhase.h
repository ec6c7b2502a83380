/*
 * Names the states of a touch and gives each its lower-case text.
 */
#pragma once
#include <string_view>

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Hover };

constexpr std::string_view touchPhaseName(TouchPhase p) {
    switch (p) {
    case TouchPhase::Began:
        return "began";
    case TouchPhase::Moved:
        return "moved";
    case TouchPhase::Stationary:
        return "stationary";
    case TouchPhase::Ended:
        return "ended";
    case TouchPhase::Hover:
        return "hover";
    }
    // Reached only by a value that is none of the enumerators, as each of them returns above.
    return "hover";
}

} // namespace platform
