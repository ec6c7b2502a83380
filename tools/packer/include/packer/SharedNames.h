#pragma once
#include "packer/Format.h"
#include "packer/IndexTable.h"

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace packer {

// What a built level lends the levels built after it: the shared level's string pool and sound
// groups (which the others continue), and its names, which their placements and sounds may use.
struct SharedNames {
    std::string level;
    IndexTable strings{0, limits::stringPoolCapacity, "string pool"};
    IndexTable groups{1, limits::soundGroupCapacity, "sound group"};
    std::map<std::string, std::uint16_t> images;    // full image name to id
    std::map<std::string, std::uint16_t> timelines; // timeline name to id
    std::map<std::string, std::uint16_t> shapes;    // shape name to id
    std::map<std::string, std::uint16_t> sounds;    // full sound name to id
    std::set<std::string> loops;                    // names of decoded loops (global in the game)
    std::set<std::string> textures;                 // texture names (global in the game)
};

} // namespace packer
