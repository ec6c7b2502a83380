#pragma once
// The restore after a lost GPU context, in the scene world: the shared pack and the test levels,
// a third level "LevelC" whose atlas is an image file (decoded, not uploaded compressed), and a
// view of the loader's private state.
#include "game/scene/SceneWorld.h"

#include "core/PackReader.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pellimor {

struct AssetsTestAccess {
    static int uploads(const Assets& a) { return a.mNumTextureUploads; }
    static int decoders(const Assets& a) { return a.loadersCounter; }
    static bool reading(const Assets& a) { return a.fs != nullptr; }
    static bool continuationDue(const Assets& a) { return a.tmProcess != 0; }
    static bool waitingForNextPack(const Assets& a) { return a.bPreloadWaiting; }
    static bool restoring(const Assets& a) { return a.mReloadingTextures; }
    static bool deferred(const Assets& a) { return a.mReloadingTexturesCanceled; }
};

} // namespace pellimor

namespace restoretest {

using pellimor::Assets;
using pellimor::AssetsTestAccess;

inline packer::ArchiveBuilder archiveWithLevelC() {
    packer::ArchiveBuilder archive = scenetest::makeArchive();
    packer::Level& level = archive.level("LevelC");
    packer::Atlas& atlas = level.atlas("LevelCAtlas", packer::TextureFormat::Png);
    atlas.image("Bg", packer::Picture::solid(32, 32, {90, 10, 10, 255}));
    atlas.image("Prop", packer::Picture::solid(8, 8, {10, 90, 10, 255}));
    level.shape("Blob").polygon({{0, 0}, {20, 0}, {20, 20}}, {0, 0, 1, 1});
    level.sound("Ambience", scenetest::tone(0.5));
    level.timeline("LevelCScene")
        .frame()
        .place(packer::ObjectRef::image("Bg"), 0)
        .place(packer::ObjectRef::shape("Blob"), 1);
    return archive;
}

class World : public scenetest::World {
public:
    World() : scenetest::World(false) {
        writeArchive(archiveWithLevelC());
        pellimor::Pellimor2::registerScene(
            "LevelC", [this] { return std::make_shared<scenetest::TestScene>("LevelC", "LevelA", logC); });
    }

    pellimor::Assets& assets() { return Assets::instance(); }

    // The packs the loader started to read, in order, from the log line of each.
    std::vector<std::string> packsRead(std::size_t fromLine = 0) const {
        static const std::string prefix = "[ASSETS] SYNC preloadFile: Data/";
        std::vector<std::string> packs;
        for (std::size_t i = fromLine; i < logLines.size(); ++i) {
            const std::string& l = logLines[i];
            const std::size_t at = l.find(prefix);
            if (at == std::string::npos) continue;
            std::string name = l.substr(at + prefix.size());
            if (name.size() > 4) name.resize(name.size() - 4); // ".lvl"
            packs.push_back(name);
        }
        return packs;
    }

    // The loader is done: nothing queued, pending or being read, and no restore running.
    bool loaderIdle() {
        Assets& a = assets();
        return a.isNotPreloading() && !AssetsTestAccess::reading(a) &&
               !AssetsTestAccess::waitingForNextPack(a) && !AssetsTestAccess::restoring(a) &&
               !AssetsTestAccess::deferred(a);
    }

    scenetest::SceneLog logC;
};

} // namespace restoretest
