/*
 * Turns the optional parts of a placement into a flag byte and the float or byte values that
 * follow it, with both methods testing the parts in the same order.
 */
#include "packer/Placement.h"

#include "packer/ByteWriter.h"

namespace packer {

std::uint8_t Placement::partFlags() const {
    std::uint8_t flags = 0;
    if (translation) flags |= placement::hasTranslation;
    if (scale) flags |= placement::hasScale;
    if (skew) flags |= placement::hasSkew;
    if (colour) flags |= placement::hasColour;
    if (alpha) flags |= placement::hasAlpha;
    return flags;
}

// Goes by flags, not by which parts are set, so a flagged but unset part still fills its slot with
// a default: scale 1,1 or alpha 255, for example.
void Placement::writeParts(ByteWriter& out, std::uint8_t flags) const {
    auto pair = [&](const std::optional<Pair>& p) {
        Pair v = p.value_or(Pair{});
        out.f32(v.first).f32(v.second);
    };
    if (flags & placement::hasTranslation) pair(translation);
    if (flags & placement::hasScale) pair(scale ? scale : Pair{1, 1});
    if (flags & placement::hasSkew) pair(skew);
    // Colour takes precedence: with both bits set, eight floats are written and no alpha byte.
    if (flags & placement::hasColour) {
        std::array<float, 8> values = colour.value_or(std::array<float, 8>{});
        for (float v : values)
            out.f32(v);
    } else if (flags & placement::hasAlpha) {
        out.u8(alpha.value_or(255));
    }
}

} // namespace packer
