#pragma once
#include "packer/Format.h"

#include <array>
#include <cstdint>
#include <optional>

namespace packer {

class ByteWriter;

// The optional parts of a placement or move: each part present sets its flag bit and is written in
// the order translation, scale, skew, colour, alpha. With both a colour and an alpha the flags carry
// both bits and only the colour is written, as the format says.
struct Placement {
    struct Pair {
        float first = 0;
        float second = 0;
        bool operator==(const Pair&) const = default;
    };
    std::optional<Pair> translation;            // tx, ty
    std::optional<Pair> scale;                  // a, d
    std::optional<Pair> skew;                   // b, c
    std::optional<std::array<float, 8>> colour; // the colour-matrix filter's eight values
    std::optional<std::uint8_t> alpha;          // alpha * 255

    Placement& at(float tx, float ty) {
        translation = Pair{tx, ty};
        return *this;
    }
    Placement& scaled(float a, float d) {
        scale = Pair{a, d};
        return *this;
    }
    Placement& skewed(float b, float c) {
        skew = Pair{b, c};
        return *this;
    }
    Placement& coloured(const std::array<float, 8>& values) {
        colour = values;
        return *this;
    }
    Placement& withAlpha(std::uint8_t value) {
        alpha = value;
        return *this;
    }

    // The part bits (3 to 7) for the parts present; the kind bits are the caller's.
    std::uint8_t partFlags() const;
    // Writes the parts that `flags` announces, in their order.
    void writeParts(ByteWriter& out, std::uint8_t flags) const;

    bool operator==(const Placement&) const = default;
};

} // namespace packer
