// Plain lookups of the registry: strings, sub-textures, raw data, images, sounds, timeline classes.
#include "core/Assets.h"

#include "core/AssetsSupport.h"
#include "platform/audio/Sound.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/Texture.h"
#include "platform/heap/MemoryHeap.h"
#include "trace.h"

namespace pellimor {

using namespace assetsdetail;

// --- plain lookups -------------------------------------------------------------------------------

const std::string* Assets::getString(std::uint32_t id) {
    // The returned pointer refers to the string inside the pool, not to a copy, so it is valid
    // only while that slot is left alone. An empty slot gives null.
    checkId("mPoolStrings", id, kStringSlots);
    const std::optional<std::string>& s = mPoolStrings[id];
    return s ? &*s : nullptr;
}

std::shared_ptr<platform::SubTexture> Assets::getSubTexture(std::string_view imageName) {
    auto it = mImageNameIDs.find(imageName);
    // An unknown name is looked up as id 0, so the caller gets whatever slot 0 holds, possibly
    // null, and no separate sign of the miss.
    const std::uint32_t id = it == mImageNameIDs.end() ? 0 : it->second;
    checkId("mSubTextures", id, kSubTextureSlots);
    return mSubTextures[id];
}

// Gives nullopt both for an unknown name and for an entry that holds something other than a memory
// block.
std::optional<TimelineMemoryBlock> Assets::getSoundRAWMemory(std::string_view name) {
    auto it = mSoundLoopByteArrays.find(name);
    if (it == mSoundLoopByteArrays.end()) return std::nullopt;
    if (const auto* block = std::get_if<TimelineMemoryBlock>(&it->second)) return *block;
    return std::nullopt;
}

// --- images --------------------------------------------------------------------------------------

std::shared_ptr<platform::DisplayObject> Assets::getTimelineImageByID(std::uint32_t id, bool touchable) {
    checkId("mPoolImages", id, kSubTextureSlots);
    auto& pool = mPoolImages[id];
    // A free object of this id is reused before a new one is made. Only its cursor is reset here;
    // touchable is applied just to a newly made image.
    if (std::shared_ptr<platform::DisplayObject> free = pool.firstFree()) {
        free->setCursor("");
        return free;
    }
    std::shared_ptr<platform::DisplayObject> made;
    if (const std::shared_ptr<platform::SubTexture>& sub = mSubTextures[id]) {
        std::shared_ptr<platform::Image> image = platform::Image::fromPool(sub);
        if (sub->mipMapping()) image->setSmoothing(platform::TextureSmoothing::Bilinear);
        image->setTouchable(touchable);
        made = std::move(image);
    } else {
        // Without a sub-texture in the slot a green 10 by 10 quad stands in. It joins the pool of
        // this id like an image does.
        made = std::make_shared<platform::Quad>(10, 10, 0x00FF00);
    }
    pool.add(made);
    return made;
}

std::shared_ptr<platform::Image> Assets::getImage(std::string_view name) {
    auto it = mImageNameIDs.find(name);
    return std::dynamic_pointer_cast<platform::Image>(
        getTimelineImageByID(it == mImageNameIDs.end() ? 0 : it->second));
}

// --- sounds --------------------------------------------------------------------------------------

namespace {
// Returns 0 for an unknown name, so the callers below treat a miss as sound slot 0.
std::int32_t soundIdOf(std::string_view name) {
    auto it = Assets::mSoundNameIDs.find(name);
    return it == Assets::mSoundNameIDs.end() ? 0 : it->second;
}
} // namespace

std::shared_ptr<platform::Sound> Assets::getSoundByName(std::string_view name) {
    const std::int32_t id = soundIdOf(name);
    checkId("mSounds", id, kSoundSlots);
    std::shared_ptr<platform::Sound> sound = mSounds[static_cast<std::size_t>(id)];
    if (!sound) {
        trace("!!!!!!!!!!!!!!!!!!!!!!! NO sound for: " + std::string(name));
        // An empty slot is answered with the fallback sound. If that name is unknown too, slot 0
        // is returned, which may be null.
        const std::int32_t fallback = soundIdOf(kFallbackSound);
        checkId("mSounds", fallback, kSoundSlots);
        return mSounds[static_cast<std::size_t>(fallback)];
    }
    // Compressed data is loaded on the first request by name, into the Sound object already in the
    // slot, so earlier holders of that pointer get the loaded sound too. Without a kept source the
    // sound is returned empty.
    if (sound->isEmpty()) {
        if (auto kept = mSoundSources.find(id); kept != mSoundSources.end()) {
            trace("sound source: " + std::string(name) + " " + std::to_string(kept->second.length()));
            sound->loadCompressedData(heap().bytes(kept->second));
        }
    }
    return sound;
}

// Tells only that the name is registered; its slot may still be null or hold an empty sound.
bool Assets::existsSoundByName(std::string_view name) {
    return mSoundNameIDs.find(name) != mSoundNameIDs.end();
}

void Assets::releaseSoundIfPossible(std::string_view name) {
    const std::int32_t id = soundIdOf(name);
    checkId("mSounds", id, kSoundSlots);
    std::shared_ptr<platform::Sound>& slot = mSounds[static_cast<std::size_t>(id)];
    // Only a sound whose source is kept may be released, since getSoundByName needs that source to
    // load it again. The slot gets a new empty Sound, not null: null would lead to the fallback
    // instead of a reload. Code still holding the old pointer keeps the loaded sound.
    if (slot && !slot->isEmpty() && mSoundSources.count(id)) {
        trace("released already loaded sound " + std::string(name));
        slot = std::make_shared<platform::Sound>();
    }
}

// Returns the slot as it is, with no fallback and no loading, so the result can be null or still
// empty.
std::shared_ptr<platform::Sound> Assets::getSound(std::int32_t id) {
    checkId("mSounds", id, kSoundSlots);
    return mSounds[static_cast<std::size_t>(id)];
}

double Assets::getSoundGroupVolume(std::uint32_t groupId) {
    // A group no loaded pack defines has no effect on the sounds it names.
    return groupId < mSoundGroupVolumes.size() ? mSoundGroupVolumes[groupId] : 1.0;
}

double Assets::getSoundGroupVolumeByName(std::string_view groupName) {
    auto it = mSoundGroups.find(groupName);
    return getSoundGroupVolume(it == mSoundGroups.end() ? 0 : it->second);
}

void Assets::setSoundGroupVolume(std::string_view groupName, double volume) {
    auto it = mSoundGroups.find(groupName);
    const std::uint32_t id = it == mSoundGroups.end() ? 0 : it->second;
    // Id 0 is what an unknown name yields, so it is never written. With three volumes, ids 1 and 2
    // can be set, while 0 and 3 are ignored.
    if (id > 0 && id < mSoundGroupVolumes.size()) mSoundGroupVolumes[id] = volume;
}

// --- timeline objects and shapes -------------------------------------------------------------------

Assets::TimelineClass Assets::timelineClassOf(std::uint32_t id) {
    checkId("spriteDefinitions", id, kSpriteDefinitionSlots);
    const std::optional<TimelineMemoryBlock>& definition = spriteDefinitions[id];
    if (!definition) throw std::runtime_error("Unknown TimelineObject: " + std::to_string(id));
    platform::HeapReader frames(heap(), definition->head(), definition->tail());
    // The 16-bit number at the head of the definition decides: 1 gives Sprite, any other value, 0
    // included, gives Movie.
    return frames.readU16() == 1 ? TimelineClass::Sprite : TimelineClass::Movie;
}

std::shared_ptr<TimelineObject> Assets::getTimelineObject(std::string_view name, bool touchable) {
    auto it = mIDsByNames.find(name);
    return getTimelineObjectByID(it == mIDsByNames.end() ? 0 : it->second, touchable);
}

// Lets a caller test a name first, because getTimelineObject turns an unknown one into id 0.
bool Assets::hasTimelineObject(std::string_view name) {
    return mIDsByNames.find(name) != mIDsByNames.end();
}

} // namespace pellimor
