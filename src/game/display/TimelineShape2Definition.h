#pragma once
#include <cstdint>
#include <string>

namespace pellimor {

// One vector shape of a level: which of the level's shape buffer pairs it draws from (the record of
// `levelName` in Assets::mLevels holds them), and the range of triangles in that index buffer.
class TimelineShape2Definition final {
public:
    TimelineShape2Definition(std::string levelName, std::uint32_t bufferNumber, std::uint32_t firstIndex,
                             std::uint32_t numTriangles)
        : levelName(std::move(levelName)), firstIndex(firstIndex), numTriangles(numTriangles),
          bufferNumber(bufferNumber) {}

    std::string levelName;      // the level that was current when the definition was read
    std::uint32_t firstIndex;   // position in the index buffer of the first index to draw
    std::uint32_t numTriangles; // triangles from there, three indices each
    std::uint32_t bufferNumber; // the buffer pair in the level's record
};

} // namespace pellimor
