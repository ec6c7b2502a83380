#include "core/Assets.h"

#include "platform/heap/MemoryHeap.h"
#include "platform/io/FileStream.h"

namespace pellimor {

class PackReader {};

struct Assets::SingletonEnforcer {};


Assets::Names<std::shared_ptr<AssetsPerLevel>> Assets::mLevels;
Assets::Names<std::shared_ptr<platform::Texture>> Assets::mBaseTextures;
std::vector<std::shared_ptr<platform::SubTexture>> Assets::mSubTextures(Assets::kSubTextureSlots);
Assets::Names<std::uint32_t> Assets::mImageNameIDs;
std::vector<std::optional<TimelineMemoryBlock>> Assets::spriteDefinitions(Assets::kSpriteDefinitionSlots);
Assets::Names<std::uint32_t> Assets::mIDsByNames;
std::map<std::uint32_t, std::string> Assets::mNamesByIDs;
std::vector<std::optional<TimelineShape2Definition>> Assets::shape2Definitions(Assets::kShapeDefinitionSlots);
std::array<std::optional<std::string>, Assets::kStringSlots> Assets::mPoolStrings;
Assets::Names<Assets::RawData> Assets::mSoundLoopByteArrays;
std::vector<platform::MemoryBlock> Assets::mDataBlocks;
std::vector<std::shared_ptr<TextureAnim>> Assets::mPoolTextureAnims;
Assets::Names<std::int32_t> Assets::mSoundNameIDs;
std::vector<std::shared_ptr<platform::Sound>> Assets::mSounds(Assets::kSoundSlots);
std::map<std::int32_t, platform::MemoryBlock> Assets::mSoundSources;
std::map<std::int32_t, std::string> Assets::mSoundSourceLevel;
Assets::Names<std::uint8_t> Assets::mSoundGroups;
std::vector<double> Assets::mSoundGroupVolumes{1.0};
std::vector<std::vector<std::shared_ptr<platform::DisplayObject>>> Assets::mPoolImages(Assets::kSubTextureSlots);
std::vector<std::vector<std::shared_ptr<TimelineObject>>> Assets::mPoolTimelineObjects(Assets::kSpriteDefinitionSlots);
std::vector<std::vector<std::shared_ptr<TimelineShape2>>> Assets::mPoolTimelineShapes(Assets::kShapeDefinitionSlots);
std::unique_ptr<platform::FileStream> Assets::fsOBB;
Assets::Names<std::uint32_t> Assets::OBBFileOffset;
Assets::Names<std::uint32_t> Assets::OBBFileSize;
std::uint32_t Assets::OBBDataPosition = 0;
std::vector<std::string> Assets::sAssetsPacksToPreload;
std::string Assets::currentFile;
int Assets::mOBBStreamRetry = 0;
std::shared_ptr<Assets> Assets::sInstance;
std::unique_ptr<platform::MemoryHeap> Assets::sHeap;

Assets::Assets(const SingletonEnforcer&) {}
Assets::~Assets() = default;

Assets& Assets::instance() {
    if (!sInstance) sInstance = std::make_shared<Assets>(SingletonEnforcer{});
    return *sInstance;
}
bool Assets::hasInstance() { return sInstance != nullptr; }
void Assets::resetForTests() { sInstance.reset(); }
platform::MemoryHeap& Assets::heap() {
    if (!sHeap) sHeap = std::make_unique<platform::MemoryHeap>();
    return *sHeap;
}

void Assets::addAssetFileToPreloadQue(std::string_view, bool) {}
void Assets::addAssetFileToPreload(std::string_view) {}
void Assets::preloadFiles(std::function<void()>) {}
void Assets::nextPreloadFile() {}
bool Assets::isNotPreloading() const { return true; }
bool Assets::isFileLoaded(std::string_view) { return false; }

std::shared_ptr<TimelineObject> Assets::getTimelineObjectByID(std::uint32_t, bool) { return nullptr; }
std::shared_ptr<TimelineObject> Assets::getTimelineObject(std::string_view, bool) { return nullptr; }
std::shared_ptr<platform::DisplayObject> Assets::getTimelineImageByID(std::uint32_t, bool) { return nullptr; }
std::shared_ptr<platform::Image> Assets::getImage(std::string_view) { return nullptr; }
std::shared_ptr<TimelineShape2> Assets::getTimelineShapeByID(std::uint32_t) { return nullptr; }
Assets::TimelineClass Assets::timelineClassOf(std::uint32_t) { return TimelineClass::Movie; }
const std::string* Assets::getString(std::uint32_t) { return nullptr; }
std::shared_ptr<platform::SubTexture> Assets::getSubTexture(std::string_view) { return nullptr; }
std::optional<TimelineMemoryBlock> Assets::getSoundRAWMemory(std::string_view) { return std::nullopt; }
std::shared_ptr<platform::Sound> Assets::getSoundByName(std::string_view) { return nullptr; }
bool Assets::existsSoundByName(std::string_view) { return false; }
void Assets::releaseSoundIfPossible(std::string_view) {}
std::shared_ptr<platform::Sound> Assets::getSound(std::int32_t) { return nullptr; }
double Assets::getSoundGroupVolume(std::uint32_t) { return 1; }
double Assets::getSoundGroupVolumeByName(std::string_view) { return 1; }
void Assets::setSoundGroupVolume(std::string_view, double) {}

} // namespace pellimor
