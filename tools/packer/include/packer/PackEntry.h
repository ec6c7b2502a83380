#pragma once
#include "packer/Bytes.h"

#include <string>

namespace packer {

// One entry of the expansion archive: a level pack and the name the index gives it.
struct PackEntry {
    std::string name;
    Bytes data;
};

} // namespace packer
