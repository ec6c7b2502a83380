/*
 * Collects levels by name and turns them into packs, shared levels first, because the other levels
 * are built against the names found there.
 */
#include "packer/ArchiveBuilder.h"

#include "packer/Format.h"

namespace packer {

Level& ArchiveBuilder::level(const std::string& name) {
    // Asking again for a name gives the same level, so a level can be described in several steps.
    if (Level* existing = find(name)) return *existing;
    return mLevels.emplace_back(name);
}

Level* ArchiveBuilder::find(const std::string& name) {
    for (Level& l : mLevels)
        if (l.name() == name) return &l;
    return nullptr;
}

std::vector<PackEntry> ArchiveBuilder::packs() const {
    std::vector<PackEntry> result;
    const SharedNames* shared = nullptr;
    Level::Built sharedBuild;
    for (const Level& l : mLevels)
        if (l.isShared()) {
            // sharedBuild lives outside the loop because shared points into it; moving its packs
            // out leaves the names intact for the builds below.
            sharedBuild = l.build();
            shared = &sharedBuild.names;
            for (PackEntry& p : sharedBuild.packs)
                result.push_back(std::move(p));
        }
    for (const Level& l : mLevels)
        if (!l.isShared())
            for (PackEntry& p : l.build(shared).packs)
                result.push_back(std::move(p));
    return result;
}

ArchiveWriter ArchiveBuilder::writer() const {
    ArchiveWriter w;
    for (PackEntry& p : packs())
        w.add(std::move(p.name), std::move(p.data));
    return w;
}

} // namespace packer
