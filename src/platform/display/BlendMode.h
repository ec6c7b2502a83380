#pragma once
#include "platform/gpu/BlendFactor.h"

#include <string_view>

namespace platform {

// How an object's colour meets what lies below it. Auto inherits the parent's mode.
enum class BlendMode { Auto, Normal, Add };

constexpr std::string_view blendModeName(BlendMode m) {
    switch (m) {
    case BlendMode::Auto:
        return "auto";
    case BlendMode::Normal:
        return "normal";
    case BlendMode::Add:
        return "add";
    }
    return "auto";
}
// "normal", "add"; anything else is "auto".
constexpr BlendMode parseBlendMode(std::string_view name) {
    if (name == "normal") return BlendMode::Normal;
    if (name == "add") return BlendMode::Add;
    return BlendMode::Auto;
}
// The factors of a mode for colour that is premultiplied by alpha, or not.
constexpr BlendFactors blendFactorsFor(BlendMode m, bool premultipliedAlpha) {
    if (m == BlendMode::Add)
        return premultipliedAlpha ? BlendFactors{BlendFactor::One, BlendFactor::One}
                                  : BlendFactors{BlendFactor::SourceAlpha, BlendFactor::DestinationAlpha};
    return premultipliedAlpha ? BlendFactors{BlendFactor::One, BlendFactor::OneMinusSourceAlpha}
                              : BlendFactors{BlendFactor::SourceAlpha, BlendFactor::OneMinusSourceAlpha};
}

} // namespace platform
