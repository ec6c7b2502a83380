#pragma once

namespace platform {

// Factors of the blend equation result = src * S + dst * D.
enum class BlendFactor {
    Zero,
    One,
    SourceAlpha,
    OneMinusSourceAlpha,
    DestinationAlpha,
    OneMinusDestinationAlpha,
    SourceColor,
    OneMinusSourceColor,
    DestinationColor,
    OneMinusDestinationColor,
};

struct BlendFactors {
    BlendFactor source = BlendFactor::One;
    BlendFactor destination = BlendFactor::OneMinusSourceAlpha;
    bool operator==(const BlendFactors&) const = default;
};

} // namespace platform
