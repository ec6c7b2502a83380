#pragma once
#include "packer/TimelineFrame.h"

#include <cstdint>
#include <deque>
#include <string>

namespace packer {

// A timeline object of a level: a name, an id and its frames. The level encodes it into a sprite
// definition when it is built: frames in order, each closed by cmdShowFrame, then cmdEnd; the
// frame count is the number of frames. A timeline of one frame becomes a sprite in the game, any
// other count a movie.
class Timeline {
public:
    Timeline(std::string name, std::uint16_t id) : mName(std::move(name)), mId(id) {}

    // Appends a frame and returns it; references stay valid as more frames are added.
    TimelineFrame& frame() { return mFrames.emplace_back(); }
    TimelineFrame& frameAt(std::size_t index) { return mFrames.at(index); }
    const std::deque<TimelineFrame>& frames() const { return mFrames; }
    std::size_t frameCount() const { return mFrames.size(); }

    const std::string& name() const { return mName; }
    std::uint16_t id() const { return mId; }
    // Where the timeline was described (a JSON path); build errors quote it.
    void setOrigin(std::string where) { mOrigin = std::move(where); }
    const std::string& origin() const { return mOrigin; }
    // An unnamed timeline keeps its name inside the description (frames of the archive place it
    // by that name) but is left out of the names table, so the game finds it by id only.
    void setNamed(bool named) { mNamed = named; }
    bool named() const { return mNamed; }

private:
    std::string mName;
    std::uint16_t mId;
    std::string mOrigin;
    bool mNamed = true;
    std::deque<TimelineFrame> mFrames;
};

} // namespace packer
