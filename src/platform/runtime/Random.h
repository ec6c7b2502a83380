#pragma once
#include <cstdint>
#include <functional>
#include <random>

namespace platform {

// Uniform numbers in [0, 1). Seedable; tests may replace the source with their own sequence.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5EED) : mEngine(seed) {}
    void seed(std::uint64_t s) { mEngine.seed(s); }
    // Replaces the generator (values are used as given); an empty function restores it.
    void setSource(std::function<double()> source) { mSource = std::move(source); }
    double next() {
        if (mSource) return mSource();
        return static_cast<double>(mEngine() >> 11) * (1.0 / 9007199254740992.0);
    }

private:
    std::mt19937_64 mEngine;
    std::function<double()> mSource;
};

} // namespace platform
