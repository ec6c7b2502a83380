#pragma once
// The four corner images every scene lays over its picture's corners, as the shared pack of the
// test archives holds them: black blocks of 16 x 12.
#include "packer/ArchiveBuilder.h"
#include "packer/Picture.h"

namespace testsupport {

inline void addCornerImages(packer::Atlas& atlas) {
    for (const char* corner : {"Gui/RohTL", "Gui/RohTR", "Gui/RohBL", "Gui/RohBR"})
        atlas.image(corner, packer::Picture::solid(16, 12, {0, 0, 0, 255}));
}

} // namespace testsupport
