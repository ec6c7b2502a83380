/*
 * Collects flip-book frames and labels in call order, each call returning the book for chaining; a
 * frame carries a picture or a region, the other staying default-constructed.
 */
#include "packer/FlipBook.h"

namespace packer {

FlipBook& FlipBook::frame(Picture picture, std::optional<FrameRect> frame) {
    mFrames.push_back(Frame{std::move(picture), Rect{}, frame});
    return *this;
}

FlipBook& FlipBook::frame(const Rect& region, std::optional<FrameRect> frame) {
    mFrames.push_back(Frame{Picture{}, region, frame});
    return *this;
}

FlipBook& FlipBook::label(std::uint16_t frameNumber, std::string text) {
    mLabels.push_back(Label{frameNumber, std::move(text)});
    return *this;
}

} // namespace packer
