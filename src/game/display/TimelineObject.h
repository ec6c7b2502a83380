#pragma once
#include "platform/display/DisplayObjectContainer.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pellimor {

// The common base of the timeline objects: a display container whose content a sprite definition
// (a byte command stream in the memory heap) describes. `TimelineSprite` builds the first frame of a
// one-frame definition; `TimelineMovie` plays a definition of any other frame count.
//
// The sprite definition: a u16 frame count, then the frames, each a run of the opcodes below closed
// by cmdShowFrame, then cmdEnd. Operands are little-endian; a string operand is a u8 index into the
// registry's string pool.
class TimelineObject : public platform::DisplayObjectContainer {
public:
    static constexpr std::uint8_t cmdEnd = 0;
    static constexpr std::uint8_t cmdPlaceObject = 1;   // placement record
    static constexpr std::uint8_t cmdMoveDepth = 2;     // u16 depth, u8 flags, parts
    static constexpr std::uint8_t cmdRemoveDepth = 3;   // u16 depth
    static constexpr std::uint8_t cmdLabel = 4;         // string label
    static constexpr std::uint8_t cmdReplaceObject = 5; // placement record
    static constexpr std::uint8_t cmdStartSound = 6;    // u16 id, u16 loops, u8 group, u16 left, u16 right
    static constexpr std::uint8_t cmdLabelCallback = 7;
    static constexpr std::uint8_t cmdSoundVBR = 8; // string name, u8 variants, u8 group flag[, string group]
    static constexpr std::uint8_t cmdSoundLNG = 9; // string name, u8 group flag[, string group]
    static constexpr std::uint8_t cmdPlaceNamed = 10; // string name, placement record
    static constexpr std::uint8_t cmdFPS = 30;        // u8 rate
    static constexpr std::uint8_t cmdFPSRange = 31;   // u8 base, u8 spread
    static constexpr std::uint8_t cmdSlowFPS = 32;    // u8 limit
    static constexpr std::uint8_t cmdStop = 33;
    static constexpr std::uint8_t cmdRelease = 34;
    static constexpr std::uint8_t cmdTouchable = 35;
    static constexpr std::uint8_t cmdHide = 36;
    static constexpr std::uint8_t cmdShow = 37;
    static constexpr std::uint8_t cmdShowFrame = 128;

    // Event dispatching off, untouchable.
    TimelineObject();
    ~TimelineObject() override;

    // Rebuilds the object from its definition; the registry calls it whenever it hands a pooled
    // object out again. Nothing here.
    virtual void init() {}
    // The filter back to its pool, the name cleared, every child released (releaseChildren), the
    // listeners removed when dispatching is on. The object stays usable: init builds it again.
    void dispose() override;
    // Gives the cursor to every direct child, last to first; timeline children pass it on to theirs.
    // The object's own cursor stays as it was.
    void setCursor(std::string_view name) override;

    // The string pool's text for a string operand; empty for an empty slot and for the index 255,
    // which names none (the pool has 255 entries).
    static const std::string& poolText(std::uint8_t index);

protected:
    // Takes every child out. Nested timeline objects are disposed as well, so that a movie that
    // leaves the tree stops playing and sounding; anything else is only detached: pooled images and
    // shapes are handed out again as they are, and a hot spot that a level hung into a child stays
    // registered, ready to be put into the next child that the timelines place.
    void releaseChildren();
};

} // namespace pellimor
