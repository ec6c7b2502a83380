#pragma once
#include <string_view>

namespace platform {

// How a texture is sampled: nearest texel, linear, or linear between mip levels too.
enum class TextureSmoothing { None, Bilinear, Trilinear };

constexpr std::string_view smoothingName(TextureSmoothing s) {
    switch (s) {
    case TextureSmoothing::None:
        return "none";
    case TextureSmoothing::Bilinear:
        return "bilinear";
    case TextureSmoothing::Trilinear:
        return "trilinear";
    }
    return "bilinear";
}
// "none", "bilinear", "trilinear"; anything else is bilinear.
constexpr TextureSmoothing parseSmoothing(std::string_view name) {
    if (name == "none") return TextureSmoothing::None;
    if (name == "trilinear") return TextureSmoothing::Trilinear;
    return TextureSmoothing::Bilinear;
}

} // namespace platform
