// Level unloading: frees what a level's packs made and empties the id slots and pools above the
// shared id range, while everything of the shared pack "Univerzal" (the ids below the bounds) stays.
#include "core/Assets.h"

#include "display/TextureAnim.h"
#include "display/TimelineMovie.h"
#include "display/TimelineObject.h"
#include "display/TimelineShape2.h"
#include "display/TimelineSprite.h"
#include "log.h"
#include "platform/display/Image.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/Texture.h"
#include "platform/heap/MemoryHeap.h"
#include "platform/runtime/Runtime.h"
#include "trace.h"

#include <string>

namespace pellimor {

namespace {

// The first id of each id space that belongs to the levels.
constexpr std::size_t kFirstLevelImage = 1300;
constexpr std::size_t kFirstLevelTimeline = 600;
constexpr std::size_t kFirstLevelShape = 100;
constexpr std::size_t kFirstLevelSound = 400;

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

} // namespace

void Assets::unloadLevel(std::string_view levelName) {
    log("[ASSETS] unloadLevel(" + std::string(levelName) + ")");
    auto levelIt = mLevels.find(levelName);
    if (levelIt == mLevels.end() || !levelIt->second) return;
    const std::shared_ptr<AssetsPerLevel> record = levelIt->second;
    if (sInstance) sInstance->dropPacksOfLevel(levelName);
    platform::MemoryHeap& h = heap();
    log(h.report());

    // Kept compressed data of large sounds.
    for (auto it = mSoundSourceLevel.begin(); it != mSoundSourceLevel.end();) {
        if (it->second != levelName) {
            ++it;
            continue;
        }
        auto source = mSoundSources.find(it->first);
        if (source != mSoundSources.end()) {
            if (h.isLive(source->second)) h.free(source->second);
            mSoundSources.erase(source);
        }
        it = mSoundSourceLevel.erase(it);
    }

    // Pooled images; the green placeholder quads are not images and are only disposed.
    for (std::size_t id = mPoolImages.size(); id-- > kFirstLevelImage;) {
        auto& list = mPoolImages[id];
        for (std::size_t i = list.size(); i-- > 0;) {
            if (auto image = std::dynamic_pointer_cast<platform::Image>(list[i])) {
                platform::Image::toPool(image);
            } else if (list[i]) {
                list[i]->removeFromParent(false);
                list[i]->dispose();
            }
        }
        list.clear();
    }

    // Pooled timeline objects go to their class pools (taken off their parents and disposed there).
    for (std::size_t id = mPoolTimelineObjects.size(); id-- > kFirstLevelTimeline;) {
        auto& list = mPoolTimelineObjects[id];
        for (std::size_t i = list.size(); i-- > 0;) {
            if (auto sprite = std::dynamic_pointer_cast<TimelineSprite>(list[i]))
                TimelineSprite::toPool(sprite);
            else if (auto movie = std::dynamic_pointer_cast<TimelineMovie>(list[i]))
                TimelineMovie::toPool(movie);
        }
        list.clear();
    }

    // Pooled shapes drop their level data and buffers in their class pool.
    for (std::size_t id = mPoolTimelineShapes.size(); id-- > kFirstLevelShape;) {
        auto& list = mPoolTimelineShapes[id];
        for (std::size_t i = list.size(); i-- > 0;)
            TimelineShape2::toPool(list[i]);
        list.clear();
    }

    for (std::size_t id = mSubTextures.size(); id-- > kFirstLevelImage;) {
        if (!mSubTextures[id]) continue;
        platform::SubTexture::toPool(std::move(mSubTextures[id]));
        mSubTextures[id] = nullptr;
    }

    // Runtime movie files are never decoded, so a level has no vector clips to stop.

    // Heap blocks: this level's are freed; the list is emptied (blocks of other levels stay
    // allocated). The raw data entries over the freed blocks go too, so that nothing can read
    // through them once the space is reused.
    for (std::size_t i = mDataBlocks.size(); i-- > 0;) {
        const platform::MemoryBlock& block = mDataBlocks[i];
        if (block.levelTag() == levelName && h.isLive(block)) h.free(block);
    }
    mDataBlocks.clear();
    const std::string rawPrefix = std::string(levelName) + "/";
    for (auto it = mSoundLoopByteArrays.begin(); it != mSoundLoopByteArrays.end();) {
        if (std::holds_alternative<TimelineMemoryBlock>(it->second) && startsWith(it->first, rawPrefix))
            it = mSoundLoopByteArrays.erase(it);
        else
            ++it;
    }

    for (std::size_t id = kFirstLevelTimeline; id < spriteDefinitions.size(); ++id)
        spriteDefinitions[id].reset();
    for (std::size_t id = kFirstLevelShape; id < shape2Definitions.size(); ++id)
        shape2Definitions[id].reset();
    for (std::size_t id = kFirstLevelSound; id < mSounds.size(); ++id)
        mSounds[id] = nullptr;

    for (auto it = mPoolTextureAnims.begin(); it != mPoolTextureAnims.end();) {
        if (*it && startsWith((*it)->animationId(), levelName)) {
            (*it)->dispose();
            it = mPoolTextureAnims.erase(it);
        } else {
            ++it;
        }
    }

    for (std::size_t i = record->textureNames.size(); i-- > 0;) {
        auto texture = mBaseTextures.find(record->textureNames[i]);
        if (texture == mBaseTextures.end()) continue;
        if (texture->second) texture->second->dispose();
        mBaseTextures.erase(texture);
    }

    record->dispose();
    levelIt->second = nullptr;
    // No later pack command may write into the disposed record.
    if (sInstance && sInstance->activeLevelData == record) {
        sInstance->activeLevelData.reset();
        sInstance->activeLevel.clear();
    }

    h.compact();
    if (platform::Runtime* rt = platform::Runtime::current()) rt->gcHint();

    log("[Assets] LEVEL UNLOADED: " + std::string(levelName));
    info();
    log(h.report());
    trace("**************** shapesPool: " + std::to_string(TimelineShape2::poolSize()));
    trace("**************** moviesPool: " + std::to_string(TimelineMovie::poolSize()));
    trace("**************** spritePool: " + std::to_string(TimelineSprite::poolSize()));
    trace("**************** imagesPool: " + std::to_string(platform::Image::poolSize()));
    trace("**************** SubTextures:" + std::to_string(platform::SubTexture::poolSize()));
}

void Assets::info() {
    log("[Assets] BaseTextures: " + std::to_string(mBaseTextures.size()));
    log("[Assets] SubTextures: " + std::to_string(mSubTextures.size()));
    log("[Assets] TextureAnims: " + std::to_string(mPoolTextureAnims.size()));
    log("[Assets] VectorClips: 0");
    log("[Assets] ImageNameIDs: " + std::to_string(mImageNameIDs.size()));
    log("[Assets] Sounds: " + std::to_string(mSounds.size()));
    log("[Assets] DataBlocks: " + std::to_string(mDataBlocks.size()));
    log("[Assets] NamesByIDs: " + std::to_string(mNamesByIDs.size()));
    log("[Assets] IDsByNames: " + std::to_string(mIDsByNames.size()));
}

} // namespace pellimor
