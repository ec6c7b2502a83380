/*
 * Compares a drawn frame with a reference picture and puts the outcome into words.
 * checkAgainstReference either writes the frame as the new reference or loads the stored one,
 * passes both to compareScreenshots and applies the allowed fraction to the result. An empty
 * string means success, so a test can print whatever else comes back.
 */
#include "support/ScreenshotCompare.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

namespace testsupport {

std::string ScreenshotDifference::describe() const {
    if (!sizesMatch) return "the sizes differ";
    std::ostringstream out;
    out << differentFraction * 100 << " % of the pixels differ, mean channel difference "
        << meanChannelDifference;
    return out.str();
}

ScreenshotDifference compareScreenshots(const platform::Picture& shot, const platform::Picture& reference,
                                        const ScreenshotTolerance& tolerance) {
    ScreenshotDifference d;
    // Returning here leaves the defaults of the result, which are the worst values: sizes not
    // matching and every pixel different. Refusing empty pictures also keeps the divisions below
    // from dividing by zero.
    if (shot.width != reference.width || shot.height != reference.height || shot.width <= 0 ||
        shot.height <= 0)
        return d;
    d.sizesMatch = true;
    const std::size_t pixels = static_cast<std::size_t>(shot.width) * shot.height;
    std::size_t different = 0;
    double sum = 0;
    for (std::size_t i = 0; i < pixels; ++i) {
        int largest = 0;
        // Only red, green and blue are compared; a difference in alpha goes unnoticed.
        for (int c = 0; c < 3; ++c) {
            const int diff = std::abs(int(shot.rgba[i * 4 + c]) - int(reference.rgba[i * 4 + c]));
            sum += diff;
            if (diff > largest) largest = diff;
        }
        // The pixel's largest channel difference decides, not their sum. With the default
        // tolerance of 40, a difference of 40 still passes and 41 counts.
        if (largest > tolerance.pixelTolerance) ++different;
    }
    // For 100 x 100 pixels with 50 different this is 0.005, which the default limit still accepts.
    // The mean below divides by three channels for each pixel.
    d.differentFraction = double(different) / double(pixels);
    d.meanChannelDifference = sum / double(pixels * 3);
    return d;
}

std::string checkAgainstReference(const platform::Picture& shot, const std::filesystem::path& reference,
                                  const ScreenshotTolerance& tolerance) {
    std::string error;
    const char* update = std::getenv("PELLIMOR_UPDATE_REFERENCES");
    // Only the exact value "1" rewrites the reference; that path returns without comparing
    // anything.
    if (update && std::string(update) == "1") {
        std::filesystem::create_directories(reference.parent_path());
        if (!shot.savePng(reference.string(), error))
            return "cannot write " + reference.string() + ": " + error;
        return {};
    }
    std::ifstream in(reference, std::ios::binary);
    if (!in) return "no reference " + reference.string() + " (PELLIMOR_UPDATE_REFERENCES=1 writes it)";
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    platform::Picture expected;
    if (!platform::Picture::decode(bytes.data(), bytes.size(), expected, error))
        return "cannot read " + reference.string() + ": " + error;
    const ScreenshotDifference d = compareScreenshots(shot, expected, tolerance);
    if (d.sizesMatch && d.differentFraction <= tolerance.maxDifferentFraction) return {};
    const std::filesystem::path seen =
        std::filesystem::temp_directory_path() / ("seen-" + reference.filename().string());
    // A failure to save this copy is dropped on purpose of the result: the mismatch itself is
    // still returned.
    std::string ignored;
    shot.savePng(seen.string(), ignored);
    return reference.filename().string() + ": " + d.describe() + " (the frame is in " + seen.string() + ")";
}

} // namespace testsupport
