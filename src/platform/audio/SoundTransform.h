#pragma once

namespace platform {

// How a channel's two input channels reach the two speakers, and how loud. Output:
//   left  = volume * (1 - max(pan, 0)) * (leftToLeft * inLeft + rightToLeft * inRight)
//   right = volume * (1 + min(pan, 0)) * (leftToRight * inLeft + rightToRight * inRight)
// Gains may exceed 1 (a movie's frame gains reach almost 2); the mix clips, it never wraps.
struct SoundTransform {
    double volume = 1.0;
    double pan = 0.0; // -1 full left .. 1 full right (clamped when mixed)
    double leftToLeft = 1.0;
    double leftToRight = 0.0;
    double rightToLeft = 0.0;
    double rightToRight = 1.0;

    SoundTransform() = default;
    explicit SoundTransform(double vol, double panning = 0.0) : volume(vol), pan(panning) {}
    bool operator==(const SoundTransform&) const = default;
};

} // namespace platform
