#pragma once
#include "platform/gpu/Picture.h"

#include <filesystem>
#include <string>

namespace testsupport {

// A tolerant comparison of a drawn frame with a reference picture: pixels whose largest channel
// difference is above `pixelTolerance` count as different, and the pictures match while that
// count stays within `maxDifferentFraction` of all pixels. Renderers and compilers may place an
// edge or a star a pixel apart; a wrong scene, layer or colour changes far more than that.
struct ScreenshotTolerance {
    int pixelTolerance = 40;
    double maxDifferentFraction = 0.005;
};

struct ScreenshotDifference {
    bool sizesMatch = false;
    double differentFraction = 1;
    double meanChannelDifference = 255;
    std::string describe() const;
};

ScreenshotDifference compareScreenshots(const platform::Picture& shot, const platform::Picture& reference,
                                        const ScreenshotTolerance& tolerance = {});

// Compares a frame with the reference file. With the environment variable
// PELLIMOR_UPDATE_REFERENCES set to 1 the frame becomes the reference instead. On a mismatch the
// frame is written beside the reference's name in the temporary directory, for a look. Returns an
// empty string when it matches (or was written), else what went wrong.
std::string checkAgainstReference(const platform::Picture& shot, const std::filesystem::path& reference,
                                  const ScreenshotTolerance& tolerance = {});

} // namespace testsupport
