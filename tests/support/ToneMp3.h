#pragma once
#include <cstdint>
#include <vector>

namespace testsupport {

// A sine tone encoded as MP3 with LAME, for decoder and mixer tests.
struct ToneSpec {
    double seconds = 1.0;
    int sampleRate = 44100;
    int channels = 2;       // 1 or 2
    double leftHz = 1000.0; // the only tone of a mono file
    double rightHz = 500.0;
    double amplitude = 0.5;
    int kbps = 128;
    bool infoTag = true; // LAME's Info frame first, as encoders write by default
};

struct ToneMp3 {
    std::vector<std::uint8_t> bytes;
    int audioFrames = 0;     // MPEG frames holding audio (the Info frame not counted)
    int samplesPerFrame = 0; // 1152 (MPEG-1) or 576 (MPEG-2)
    int encoderDelay = 0;
};

ToneMp3 encodeTone(const ToneSpec& tone = {});

} // namespace testsupport
