/*
 * Hands out and records the ids of one kind within one level. The shared level and the other
 * levels get adjoining ranges that do not overlap, so their ids cannot clash. Explicit ids come in
 * through claim and automatic ones through allocate; both record the owner in the same map.
 */
#include "packer/IdSpace.h"

#include "packer/Error.h"
#include "packer/Format.h"

namespace packer {

std::string_view idKindName(IdKind kind) {
    switch (kind) {
    case IdKind::Image:
        return "image";
    case IdKind::Timeline:
        return "timeline";
    case IdKind::Shape:
        return "shape";
    case IdKind::Sound:
        return "sound";
    }
    return "?";
}

IdRange idRange(IdKind kind, bool sharedLevel) {
    unsigned bound = 0, capacity = 0;
    switch (kind) {
    case IdKind::Image:
        bound = limits::sharedImageBound;
        capacity = limits::imageCapacity;
        break;
    case IdKind::Timeline:
        bound = limits::sharedTimelineBound;
        capacity = limits::timelineCapacity;
        break;
    case IdKind::Shape:
        bound = limits::sharedShapeBound;
        capacity = limits::shapeCapacity;
        break;
    case IdKind::Sound:
        bound = limits::sharedSoundBound;
        capacity = limits::soundCapacity;
        break;
    }
    // Ranges are half-open: with a bound of 10 and a capacity of 100 the shared level gets 0 to 9,
    // another level 10 to 99.
    return sharedLevel ? IdRange{0, bound} : IdRange{bound, capacity};
}

// Automatic numbering on the shared level starts at 1, so id 0 is given there only through claim.
IdAllocator::IdAllocator(IdKind kind, std::string level, bool sharedLevel)
    : mKind(kind), mLevel(std::move(level)), mRange(idRange(kind, sharedLevel)),
      mNextFree(sharedLevel ? 1 : mRange.first) {}

unsigned IdAllocator::allocate(const std::string& owner) {
    // Steps over claimed ids: with 1 and 2 claimed, a search from 1 gives 3.
    while (mNextFree < mRange.end && mOwners.count(mNextFree))
        ++mNextFree;
    if (mNextFree >= mRange.end)
        throw Error("level " + mLevel + " has no free " + std::string(idKindName(mKind)) + " id left for " +
                    owner + " (its range is " + std::to_string(mRange.first) + " to " +
                    std::to_string(mRange.end - 1) + ")");
    unsigned id = mNextFree++;
    mOwners.emplace(id, owner);
    return id;
}

// Claims should come before automatic ids, because an id that allocate has already given out is
// refused here as a duplicate.
void IdAllocator::claim(unsigned id, const std::string& owner) {
    const std::string kind(idKindName(mKind));
    if (!mRange.contains(id))
        throw Error(kind + " id " + std::to_string(id) + " of " + owner +
                    " lies outside the range of level " + mLevel + " (" + std::to_string(mRange.first) +
                    " to " + std::to_string(mRange.end - 1) + ")");
    auto [it, added] = mOwners.emplace(id, owner);
    if (!added)
        throw Error(kind + " id " + std::to_string(id) + " of level " + mLevel + " is given to both " +
                    it->second + " and " + owner);
}

} // namespace packer
