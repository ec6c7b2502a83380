#pragma once
#include <cstdint>
#include <memory>

namespace platform {
class DisplayObject;
struct Matrix;
} // namespace platform

namespace pellimor {

class TimelineReader;

// One placement record (cmdPlaceObject, cmdReplaceObject, cmdPlaceNamed) or move (cmdMoveDepth) of a
// sprite definition, read whole before anything is applied, so that the operands are consumed even
// when the placement then fails, and so that obtaining the object (which may build other timelines)
// cannot disturb what was read.
struct TimelinePlacement {
    static constexpr std::uint8_t kKindMask = 7;
    static constexpr std::uint8_t kKindImage = 0;
    static constexpr std::uint8_t kKindTimeline = 1;
    static constexpr std::uint8_t kKindShape = 2;
    static constexpr std::uint8_t kTranslation = 8;
    static constexpr std::uint8_t kScale = 16;
    static constexpr std::uint8_t kSkew = 32;
    static constexpr std::uint8_t kColour = 64;
    static constexpr std::uint8_t kAlpha = 128; // only when kColour is clear

    std::uint8_t nameIndex = 0;
    std::uint16_t id = 0;
    std::uint16_t depth = 0;
    std::uint8_t flags = 0;
    float tx = 0, ty = 0; // translation
    float a = 1, d = 1;   // scale
    float b = 0, c = 0;   // skew
    float colour[8] = {}; // the colour-matrix filter's eight values
    std::uint8_t alpha = 255;

    std::uint8_t kind() const { return flags & kKindMask; }
    bool hasTranslation() const { return flags & kTranslation; }
    bool hasScale() const { return flags & kScale; }
    bool hasSkew() const { return flags & kSkew; }
    bool hasColour() const { return flags & kColour; }
    bool hasAlpha() const { return !hasColour() && (flags & kAlpha); }

    // A placement record: the name index when `named`, then id, depth, flags and the parts.
    void readPlacement(TimelineReader& reader, bool named);
    // A move: depth, flags and the parts.
    void readMove(TimelineReader& reader);
    // Passes over the optional parts that `flags` announces.
    static void skipParts(TimelineReader& reader, std::uint8_t flags);

    // Placement meanings: the matrix set whole (gathered in `scratch`); a colour part gives a new
    // filter from the pool and keeps alpha; otherwise alpha is the alpha part / 255, or 1, and a
    // filter the object has stays.
    void applyPlacement(platform::DisplayObject& object, platform::Matrix& scratch) const;
    // Move meanings: only the parts present are written; a colour part goes into the object's
    // colour-matrix filter (one from the pool when it has none); an alpha part sets alpha.
    void applyMove(platform::DisplayObject& object) const;

    // How deeply timeline objects may be built inside the placements of others.
    static constexpr int kMaxNesting = 64;

    // The registry's object for a placement of this kind: kind 0 an image, 1 a timeline object
    // (both requested with `touchable`), 2 a shape. Kinds 3 to 7 raise "UNKNOWN OBJ". A timeline that
    // is already being built further up the chain of placements would recurse without end: that
    // raises "<interpreter> <name> places timeline <id> inside itself", as does a chain deeper
    // than kMaxNesting ("... nesting too deep"), and so does a timeline placed below an instance
    // of itself in the display tree (an ancestor of `placer`): each such instance would place one
    // more at its next frame. Every request counts against the build's budget.
    std::shared_ptr<platform::DisplayObject> requestObject(bool touchable, const TimelineReader& reader,
                                                           const platform::DisplayObject& placer) const;

private:
    void readParts(TimelineReader& reader);
};

} // namespace pellimor
