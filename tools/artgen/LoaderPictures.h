#pragma once
#include "NamedPicture.h"

#include <vector>

namespace artgen {

// The loader screen's pictures: "loader/_0A.png" (bar background), "loader/_0B.png" (bar fill) and
// "loader/_1.png" to "loader/_8.png", the frames of a bouncing mushroom. The figure places each frame
// at its own position (38, 59), (38, 51), (34, 44), (27, 51), (30, 50), (36, 61), (38, 50), (34, 53)
// and the bar at (133, 88); every frame is cut from one figure space at its position, so that the
// mushroom keeps its ground line, and ends at x 128 (left of the bar) and y 200.
std::vector<NamedPicture> loaderPictures();

} // namespace artgen
