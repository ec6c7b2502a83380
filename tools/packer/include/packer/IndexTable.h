#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace packer {

// Texts numbered by a small index: the string pool (indexes 0 to 254) and the sound groups (ids 1
// to 255). A level's table starts from the shared level's: texts the shared level defined keep its
// index and are not written again, new texts take the next free index. Both tables are global in
// the game (a later pack overwrites the slots it names), so a level never reuses an index of the
// shared level.
class IndexTable {
public:
    // `what` names the table in errors ("string pool", "sound group").
    IndexTable(unsigned first, unsigned capacity, std::string what);

    // The index of `text`, adding it when new. Raises Error when the table is full.
    std::uint8_t intern(const std::string& text, const std::string& level);
    const std::uint8_t* find(const std::string& text) const;
    // The entries added since this table was made from its parent, in index order.
    const std::vector<std::pair<std::uint8_t, std::string>>& added() const { return mAdded; }
    // A table that continues this one: it knows these texts, and adds after them.
    IndexTable continued() const;

private:
    unsigned mNext;
    unsigned mCapacity;
    std::string mWhat;
    std::map<std::string, std::uint8_t> mIndexes;
    std::vector<std::pair<std::uint8_t, std::string>> mAdded;
};

} // namespace packer
