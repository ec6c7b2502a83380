#pragma once
#include "packer/Picture.h"
#include "packer/Rect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace packer {

// A flip-book of an atlas: frames (pictures the atlas places, or rectangles of its sheet) and
// labels by frame number (from 1). The level writes its name as the level name, a slash and the
// given name, so that unloading the level finds it by its prefix.
class FlipBook {
public:
    struct Frame {
        Picture picture; // empty in sheet mode
        Rect region;     // sheet mode
        std::optional<FrameRect> frame;
    };
    struct Label {
        std::uint16_t frame;
        std::string text;
    };

    explicit FlipBook(std::string name) : mName(std::move(name)) {}

    FlipBook& frame(Picture picture, std::optional<FrameRect> frame = {});
    FlipBook& frame(const Rect& region, std::optional<FrameRect> frame = {});
    FlipBook& label(std::uint16_t frameNumber, std::string text);

    const std::string& name() const { return mName; }
    const std::vector<Frame>& frames() const { return mFrames; }
    const std::vector<Label>& labels() const { return mLabels; }

private:
    std::string mName;
    std::vector<Frame> mFrames;
    std::vector<Label> mLabels;
};

} // namespace packer
