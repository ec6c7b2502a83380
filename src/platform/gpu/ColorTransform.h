#pragma once

namespace platform {

// A per-channel colour transform on straight (not premultiplied) colour in 0..1:
// out = in * mul + off, for red, green, blue and alpha. Transforms of nested objects concatenate
// into one, so the renderer applies a whole chain per vertex.
struct ColorTransform {
    float mul[4] = {1, 1, 1, 1};
    float off[4] = {0, 0, 0, 0};

    bool isIdentity() const {
        return mul[0] == 1 && mul[1] == 1 && mul[2] == 1 && mul[3] == 1 && off[0] == 0 && off[1] == 0 &&
               off[2] == 0 && off[3] == 0;
    }
    // this = this after inner: the colour first goes through `inner`, then through this.
    void concatInner(const ColorTransform& inner) {
        for (int i = 0; i < 4; ++i) {
            off[i] = mul[i] * inner.off[i] + off[i];
            mul[i] = mul[i] * inner.mul[i];
        }
    }
    bool operator==(const ColorTransform&) const = default;
};

} // namespace platform
