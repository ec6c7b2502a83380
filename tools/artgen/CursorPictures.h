#pragma once
#include "NamedPicture.h"

#include "embedded/EmbeddedArt.h"

#include <vector>

namespace artgen {

// The pictures of one cursor set, "cursor/small/<picture>.png" or "cursor/large/<picture>.png",
// drawn about the hot spots that the game registers them with: a cross, a pointing hand (the
// fingertip on the hot spot), the hand pressed, twelve frames of walking feet and four arrows.
std::vector<NamedPicture> cursorPictures(pellimor::CursorSet set);

} // namespace artgen
