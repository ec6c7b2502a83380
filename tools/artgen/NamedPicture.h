#pragma once
#include "Canvas.h"

#include <string>

namespace artgen {

// A drawn picture and the file it goes to, relative to the output folder.
struct NamedPicture {
    std::string file;
    Canvas canvas;
};

} // namespace artgen
