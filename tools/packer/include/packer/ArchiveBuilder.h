#pragma once
#include "packer/ArchiveWriter.h"
#include "packer/Bytes.h"
#include "packer/Level.h"
#include "packer/PackEntry.h"

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace packer {

// Levels and the expansion archive they make. The shared level "Univerzal" is built first and lends
// its names, string pool and sound groups to the others; the index lists its four packs first, then
// those of the other levels in the order the levels were added.
//
//     packer::ArchiveBuilder archive;
//     packer::Level& uni = archive.level("Univerzal");
//     uni.atlas("UniAtlas").image("Gui/I", packer::Picture::solid(16, 16, {255, 0, 0, 255}));
//     uni.timeline("SceneLogo").frame().place(packer::ObjectRef::image("Univerzal/Gui/I"), 0);
//     packer::Bytes bytes = archive.bytes();
class ArchiveBuilder {
public:
    // The level of that name, made on first use.
    Level& level(const std::string& name);
    Level* find(const std::string& name);
    const std::deque<Level>& levels() const { return mLevels; }

    std::vector<PackEntry> packs() const;
    ArchiveWriter writer() const;
    Bytes bytes() const { return writer().bytes(); }
    void writeFile(const std::filesystem::path& path) const { writer().writeFile(path); }

private:
    std::deque<Level> mLevels;
};

} // namespace packer
