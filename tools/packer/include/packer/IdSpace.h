#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace packer {

// The four id spaces of the registry. Each is split at a bound: the shared level "Univerzal" uses
// the ids below it, every other level the ids from the bound to the table's end.
enum class IdKind { Image, Timeline, Shape, Sound };

struct IdRange {
    unsigned first = 0; // the lowest id of the range
    unsigned end = 0;   // one past the highest
    bool contains(unsigned id) const { return id >= first && id < end; }
};

std::string_view idKindName(IdKind kind); // "image", "timeline", "shape", "sound"
IdRange idRange(IdKind kind, bool sharedLevel);

// Hands out and records the ids of one level in one space. Explicit ids are checked against the
// level's range and against the ids already given; automatic ids take the lowest free id.
// Left to the writer: automatic ids of the shared level start at 1, so that id 0, which the game
// uses for names its tables lack, stays free unless asked for by number.
class IdAllocator {
public:
    IdAllocator(IdKind kind, std::string level, bool sharedLevel);

    // `owner` names the definition in error messages.
    unsigned allocate(const std::string& owner);
    void claim(unsigned id, const std::string& owner);
    const IdRange& range() const { return mRange; }

private:
    IdKind mKind;
    std::string mLevel;
    IdRange mRange;
    unsigned mNextFree;
    std::map<unsigned, std::string> mOwners;
};

} // namespace packer
