/*
 * Gives each distinct text a small index in order of first use, and lists new entries apart from
 * inherited ones.
 */
#include "packer/IndexTable.h"

#include "packer/Error.h"

namespace packer {

IndexTable::IndexTable(unsigned first, unsigned capacity, std::string what)
    : mNext(first), mCapacity(capacity), mWhat(std::move(what)) {}

std::uint8_t IndexTable::intern(const std::string& text, const std::string& level) {
    if (auto it = mIndexes.find(text); it != mIndexes.end()) return it->second;
    if (mNext >= mCapacity)
        throw Error("level " + level + " needs more " + mWhat + " entries than the " +
                    std::to_string(mCapacity) + " slots hold (with the shared level's), at \"" + text + "\"");
    // The cast keeps the index intact only while the capacity is at most 256.
    auto index = static_cast<std::uint8_t>(mNext++);
    mIndexes.emplace(text, index);
    mAdded.emplace_back(index, text);
    return index;
}

const std::uint8_t* IndexTable::find(const std::string& text) const {
    auto it = mIndexes.find(text);
    return it == mIndexes.end() ? nullptr : &it->second;
}

// The copy keeps the known texts and the next index, so numbering goes on where this table
// stopped.
IndexTable IndexTable::continued() const {
    IndexTable next = *this;
    next.mAdded.clear();
    return next;
}

} // namespace packer
