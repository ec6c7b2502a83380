#include "core/Assets.h"

#include "Main.h"
#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/AndroidPermissions.h"
#include "com/brackenfold/events/AppDetailsActivityStartedEvent.h"
#include "com/brackenfold/events/RequestPermissionsResultEvent.h"
#include "core/PackReader.h"
#include "display/TextureAnim.h"
#include "log.h"
#include "platform/audio/Sound.h"
#include "platform/display/Framework.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/IndexBuffer.h"
#include "platform/gpu/KtxFile.h"
#include "platform/gpu/Picture.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/VertexBuffer.h"
#include "platform/heap/MemoryHeap.h"
#include "platform/io/FileStream.h"
#include "platform/io/IoError.h"
#include "trace.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace pellimor {

struct Assets::SingletonEnforcer {};

// --- registry tables -----------------------------------------------------------------------------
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
std::vector<std::vector<std::shared_ptr<platform::DisplayObject>>>
    Assets::mPoolImages(Assets::kSubTextureSlots);
std::vector<std::vector<std::shared_ptr<TimelineObject>>>
    Assets::mPoolTimelineObjects(Assets::kSpriteDefinitionSlots);
std::vector<std::vector<std::shared_ptr<TimelineShape2>>>
    Assets::mPoolTimelineShapes(Assets::kShapeDefinitionSlots);
std::unique_ptr<platform::FileStream> Assets::fsOBB;
Assets::Names<std::uint32_t> Assets::OBBFileOffset;
Assets::Names<std::uint32_t> Assets::OBBFileSize;
std::uint32_t Assets::OBBDataPosition = 0;
std::vector<std::string> Assets::sAssetsPacksToPreload;
std::string Assets::currentFile;
int Assets::mOBBStreamRetry = 0;
std::shared_ptr<Assets> Assets::sInstance;
std::unique_ptr<platform::MemoryHeap> Assets::sHeap;
std::size_t Assets::sHeapCapacity = platform::MemoryHeap::kDefaultCapacity;

namespace {

std::string idOutOfRange(std::string_view table, std::int64_t id) {
    return "[ASSETS] id out of range: " + std::string(table) + " " + std::to_string(id);
}

// An id or index outside its table (told apart from a read past the end of a heap block).
class IdOutOfRange : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

void checkId(std::string_view table, std::int64_t id, std::size_t capacity) {
    if (id < 0 || static_cast<std::uint64_t>(id) >= capacity) throw IdOutOfRange(idOutOfRange(table, id));
}

std::string joined(const std::vector<std::string>& names) {
    std::string s;
    for (const std::string& n : names) {
        if (!s.empty()) s += ',';
        s += n;
    }
    return s;
}

std::string wholeMs(double ms) {
    return std::to_string(static_cast<long long>(std::llround(ms)));
}

std::string messageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

platform::Runtime& runtime() {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) throw std::logic_error("[ASSETS] no runtime");
    return *rt;
}

Main& mainObject() {
    Main* m = Main::current();
    if (!m) throw std::logic_error("[ASSETS] no Main for frame events");
    return *m;
}

platform::GpuContext& gpu() {
    platform::Framework* fw = platform::Framework::current();
    if (!fw) throw std::runtime_error("[ASSETS] no display framework for GPU data");
    return fw->gpu();
}

// Frees a heap block when it goes out of scope (also when reading it failed).
class TransientBlock {
public:
    TransientBlock(platform::MemoryHeap& heap, const platform::MemoryBlock& block)
        : mHeap(heap), mBlock(block) {}
    ~TransientBlock() {
        if (mHeap.isLive(mBlock)) mHeap.free(mBlock);
    }
    TransientBlock(const TransientBlock&) = delete;
    TransientBlock& operator=(const TransientBlock&) = delete;
    const platform::MemoryBlock& block() const { return mBlock; }
    std::uint8_t* data() { return mHeap.data() + mBlock.head(); }

private:
    platform::MemoryHeap& mHeap;
    platform::MemoryBlock mBlock;
};

constexpr platform::ListenerId kPreloadFrameId{&Assets::sAssetsPacksToPreload, 1};
constexpr platform::ListenerId kProcessFrameId{&Assets::sAssetsPacksToPreload, 2};
constexpr platform::ListenerId kPermissionResultId{&Assets::sAssetsPacksToPreload, 3};
constexpr platform::ListenerId kAppDetailsId{&Assets::sAssetsPacksToPreload, 4};

} // namespace

// --- the singleton -------------------------------------------------------------------------------

Assets::Assets(const SingletonEnforcer&) {}

Assets::~Assets() {
    forgetContexts(); // ---- GPU context loss
    if (Main* m = Main::current()) {
        m->removeEventListener(platform::Event::ENTER_FRAME, kPreloadFrameId);
        m->removeEventListener(platform::Event::ENTER_FRAME, kProcessFrameId);
    }
    if (platform::Runtime* rt = platform::Runtime::current()) {
        if (tmProcess) rt->clearTimeout(tmProcess);
        if (tmRetry) rt->clearTimeout(tmRetry);
    }
}

Assets& Assets::instance() {
    if (!sInstance) {
        sInstance = std::make_shared<Assets>(SingletonEnforcer{});
        sInstance->listenForNewContexts(); // ---- GPU context loss
    }
    return *sInstance;
}

bool Assets::hasInstance() {
    return sInstance != nullptr;
}

void Assets::resetForTests() {
    sInstance.reset();
    mLevels.clear();
    mBaseTextures.clear();
    std::fill(mSubTextures.begin(), mSubTextures.end(), nullptr);
    mImageNameIDs.clear();
    std::fill(spriteDefinitions.begin(), spriteDefinitions.end(), std::nullopt);
    mIDsByNames.clear();
    mNamesByIDs.clear();
    std::fill(shape2Definitions.begin(), shape2Definitions.end(), std::nullopt);
    mPoolStrings.fill(std::nullopt);
    mSoundLoopByteArrays.clear();
    mDataBlocks.clear();
    mPoolTextureAnims.clear();
    mSoundNameIDs.clear();
    std::fill(mSounds.begin(), mSounds.end(), nullptr);
    mSoundSources.clear();
    mSoundSourceLevel.clear();
    mSoundGroups.clear();
    mSoundGroupVolumes.assign(1, 1.0);
    for (auto& l : mPoolImages)
        l.clear();
    for (auto& l : mPoolTimelineObjects)
        l.clear();
    for (auto& l : mPoolTimelineShapes)
        l.clear();
    fsOBB.reset();
    OBBFileOffset.clear();
    OBBFileSize.clear();
    OBBDataPosition = 0;
    sAssetsPacksToPreload.clear();
    currentFile.clear();
    mOBBStreamRetry = 0;
    if (sHeap) sHeapCapacity = sHeap->capacity();
    sHeap.reset();
}

platform::MemoryHeap& Assets::heap() {
    if (!sHeap) sHeap = std::make_unique<platform::MemoryHeap>(sHeapCapacity);
    return *sHeap;
}

// --- the queue -----------------------------------------------------------------------------------

void Assets::addAssetFileToPreloadQue(std::string_view name, bool head) {
    auto& q = sAssetsPacksToPreload;
    if (std::find(q.begin(), q.end(), name) != q.end()) {
        trace("file already in QUE");
        return;
    }
    if (head)
        q.insert(q.begin(), std::string(name));
    else
        q.emplace_back(name);
}

void Assets::addAssetFileToPreload(std::string_view levelName) {
    if (isFileLoaded(levelName)) return;
    const std::string level(levelName);
    addAssetFileToPreloadQue("rgba/" + level + "_A");
    addAssetFileToPreloadQue("rgba/" + level + "_B");
    addAssetFileToPreloadQue(level + "_A");
    addAssetFileToPreloadQue(level + "_B");
}

bool Assets::isFileLoaded(std::string_view levelName) {
    auto it = mLevels.find(levelName);
    return it != mLevels.end() && it->second != nullptr;
}

bool Assets::isNotPreloading() const {
    return loadersCounter == 0 && mNumTextureUploads == 0 && !bProcessingCommands &&
           sAssetsPacksToPreload.empty();
}

// --- the loader ----------------------------------------------------------------------------------

void Assets::preloadFiles(std::function<void()> onPreloaded) {
    if (onPreloaded) {
        fOnPreloaded = std::move(onPreloaded);
        bHasCallback = true;
    }
    bCallbackOwed = true; // ---- GPU context loss
    log("Preload assets: " + joined(sAssetsPacksToPreload));
    if (bStopped) return;
    if (!fsOBB) {
        bool open = false;
        try {
            open = initOBBStream();
        } catch (...) {
            fail(messageOf(std::current_exception()), "while opening the expansion archive");
            throw;
        }
        if (!open) return;
    }
    started = runtime().runTimeMs();
    log("Preload assets: " + joined(sAssetsPacksToPreload) + " started: " + wholeMs(started));
    nextPreloadFile();
}

void Assets::nextPreloadFile() {
    if (bPreloadWaiting || bStopped) return;
    bPreloadWaiting = true;
    mainObject().addEventListener(platform::Event::ENTER_FRAME, kPreloadFrameId,
                                  [this](platform::Event&) { preloadFile(); });
}

void Assets::preloadFile() {
    bPreloadWaiting = false;
    tmRetry = 0;
    mainObject().removeEventListener(platform::Event::ENTER_FRAME, kPreloadFrameId);
    if (bStopped) return;
    platform::Runtime& rt = runtime();
    rt.gcHint();
    bHasInBuffer = true;

    if (sAssetsPacksToPreload.empty()) {
        currentFile.clear();
        if (loadersCounter == 0 && mNumTextureUploads == 0 && !bProcessingCommands) onPreloadFinished();
        return;
    }
    currentFile = sAssetsPacksToPreload.front();
    sAssetsPacksToPreload.erase(sAssetsPacksToPreload.begin());
    log("[ASSETS] SYNC preloadFile: Data/" + currentFile + ".lvl");

    bool open = fsOBB != nullptr;
    if (!open) {
        try {
            open = initOBBStream();
        } catch (...) {
            fail(messageOf(std::current_exception()), "while opening the expansion archive");
            throw;
        }
    }
    if (!open) {
        trace("NOT ABLE TO GET OBB FILE STREAM " + std::to_string(mOBBStreamRetry));
        ++mOBBStreamRetry;
        sAssetsPacksToPreload.insert(sAssetsPacksToPreload.begin(), currentFile);
        if (mOBBStreamRetry < 3) tmRetry = rt.setTimeout(1000, [this] { preloadFile(); });
        return;
    }
    mOBBStreamRetry = 0;

    auto offset = OBBFileOffset.find(currentFile);
    if (offset == OBBFileOffset.end()) {
        const std::string message = "[ASSETS] pack not in archive: " + currentFile;
        fail(message, "in the expansion file index");
        throw std::runtime_error(message);
    }
    const std::uint32_t size = OBBFileSize[currentFile];
    fs = std::make_unique<PackReader>(*fsOBB, static_cast<std::uint64_t>(OBBDataPosition) + offset->second,
                                      size, currentFile);
    fsProgessOffset = offset->second;
    fsProgessBytes = size;
    bValidateStream = true;
    onProcessCommands();
}

void Assets::reportProgress() {
    if (!fs) return;
    const double value =
        fsProgessBytes == 0 ? 1.0 : static_cast<double>(fs->position()) / static_cast<double>(fsProgessBytes);
    if (Main* m = Main::current()) m->setCoverLogoProgress(value);
}

void Assets::onProcessCommands() {
    platform::Runtime& rt = runtime();
    if (tmProcess) {
        rt.clearTimeout(tmProcess);
        tmProcess = 0;
    }
    if (bStopped || !fs) return;
    if (holdSliceForContext()) return; // ---- GPU context loss

    if (bValidateStream) {
        bValidateStream = false;
        for (std::uint8_t mark : {std::uint8_t{76}, std::uint8_t{86}, std::uint8_t{76}}) {
            if (fs->bytesAvailable() == 0 || fs->readU8() != mark) {
                stopLoader();
                throw std::runtime_error("Invalid LVL file!");
            }
        }
    }
    rt.gcHint();
    reportProgress();
    const double sliceStart = rt.runTimeMs();
    try {
        for (;;) {
            const std::uint8_t code = fs->readU8();
            if (code == 0) {
                onPackEnd();
                return;
            }
            if (!processCommand(code)) return;
            if (rt.runTimeMs() - sliceStart > kSliceMs) {
                if (!bProcessingCommands) {
                    bProcessingCommands = true;
                    mainObject().addEventListener(platform::Event::ENTER_FRAME, kProcessFrameId,
                                                  [this](platform::Event&) { onProcessCommands(); });
                }
                reportProgress();
                return;
            }
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        const std::string where = fs ? "in " + fs->name() + " at byte " + std::to_string(fs->position()) : "";
        fail(messageOf(error), where);
        std::rethrow_exception(error);
    }
}

void Assets::onPackEnd() {
    if (Main* m = Main::current()) m->setCoverLogoProgress(1);
    if (bProcessingCommands) {
        mainObject().removeEventListener(platform::Event::ENTER_FRAME, kProcessFrameId);
        bProcessingCommands = false;
    }
    fs.reset();
    if (loadersCounter == 0) nextPreloadFile();
}

void Assets::onUploadFinished(bool ok, const std::string& name, const std::string& reason) {
    --mNumTextureUploads;
    if (bStopped) return;
    // ---- GPU context loss: an upload lost with the context is made again by the restore.
    if (!ok && isContextLost()) ok = true;
    // ----
    if (!ok) {
        fail("[ASSETS] texture upload failed: " + name, reason);
        return;
    }
    if (!tmProcess) tmProcess = runtime().setTimeout(1, [this] { onUploadContinuation(); });
}

void Assets::onUploadContinuation() {
    tmProcess = 0;
    if (bStopped) return;
    if (fs) {
        onProcessCommands();
        return;
    }
    // The pack had already ended: the last upload may be what the end of the preload waits for.
    if (sAssetsPacksToPreload.empty() && !bPreloadWaiting && loadersCounter == 0 && mNumTextureUploads == 0 &&
        !bProcessingCommands)
        onPreloadFinished();
}

void Assets::onLoaderComplete(const std::string& id, std::shared_ptr<platform::Picture> picture,
                              const std::string& reason) {
    if (bStopped) {
        --loadersCounter;
        return;
    }
    if (holdDecoderForContext()) return; // ---- GPU context loss
    try {
        if (!picture) throw std::runtime_error("[ASSETS] image decode failed: " + id);
        auto registered = mBaseTextures.find(id);
        if (registered != mBaseTextures.end() && registered->second) {
            platform::Texture& texture = *registered->second;
            texture.recreateStorage();
            std::string error;
            if (!texture.uploadPicture(*picture, &error))
                throw std::runtime_error("[ASSETS] texture upload failed: " + id + " (" + error + ")");
        } else {
            std::shared_ptr<platform::Texture> texture = platform::Texture::fromPicture(gpu(), *picture);
            texture->setRestoreExcluded(true);
            mBaseTextures[id] = std::move(texture);
        }
    } catch (...) {
        --loadersCounter;
        fail(messageOf(std::current_exception()), reason);
        return;
    }
    --loadersCounter;
    if (loadersCounter == 0 && !bProcessingCommands && !fs) nextPreloadFile();
}

void Assets::onPreloadFinished() {
    platform::Runtime& rt = runtime();
    log("ALL PRELOADED (preloadFile) " + wholeMs(rt.runTimeMs() - started) + "ms");
    inBuffer = {};
    bHasInBuffer = false;
    rt.gcHint();
    log(heap().report());
    if (holdPreloadEndForContext()) return; // ---- GPU context loss
    // ---- GPU context loss: the restore's end runs its completion in place of the callback. It runs
    // also when no callback was ever given, so that a restore always gives the display back.
    if (mReloadingTextures) {
        onRestoreComplete();
        if (Main* m = Main::current(); m && bHasCallback) m->onReadyToStart();
        return;
    }
    // ----
    if (!bHasCallback) return;
    bCallbackOwed = false; // ---- GPU context loss
    if (fOnPreloaded) fOnPreloaded();
    if (Main* m = Main::current()) m->onReadyToStart();
}

void Assets::fail(const std::string& message, const std::string& where) {
    if (platform::Framework* fw = platform::Framework::current())
        fw->showFatalError(message, where);
    else
        log("[ASSETS]" + message + " " + where);
    stopLoader();
}

void Assets::stopLoader() {
    bStopped = true;
    if (Main* m = Main::current()) {
        m->removeEventListener(platform::Event::ENTER_FRAME, kPreloadFrameId);
        m->removeEventListener(platform::Event::ENTER_FRAME, kProcessFrameId);
    }
    bPreloadWaiting = false;
    bProcessingCommands = false;
    if (platform::Runtime* rt = platform::Runtime::current()) {
        if (tmProcess) rt->clearTimeout(tmProcess);
        if (tmRetry) rt->clearTimeout(tmRetry);
    }
    tmProcess = tmRetry = 0;
}

// ---- GPU context loss ---------------------------------------------------------------------------

void Assets::dropCurrentPack() {
    if (bProcessingCommands) {
        if (Main* m = Main::current()) m->removeEventListener(platform::Event::ENTER_FRAME, kProcessFrameId);
        bProcessingCommands = false;
    }
    fs.reset();
}

// --- pack commands -------------------------------------------------------------------------------

bool Assets::processCommand(std::uint8_t code) {
    switch (code) {
    case cmdUseLevel:
        processCmdUseLevel();
        return true;
    case cmdTextureData:
        return processCmdTextureData();
    case cmdLoadClips:
        processCmdLoadClips();
        return true;
    case cmdTimelineData:
    case cmdTimelineData2:
        processCmdTimelineData();
        return true;
    case cmdDefineSound:
        processCmdDefineSound();
        return true;
    case cmdDefineSoundLoop:
        processCmdDefineSoundLoop();
        return true;
    case cmdDefineSoundRAW:
        processCmdDefineSoundRAW();
        return true;
    case cmdWalkData:
    case cmdPathData:
        return true;
    case cmdImageNames:
        processCmdImageNames();
        return true;
    case cmdStringPool:
        processCmdStringPool();
        return true;
    case cmdShapeBuffers:
        processCmdShapeBuffers();
        return true;
    case cmdPackedAssets:
        processCmdPackedAssets();
        return true;
    case cmdUseTexture:
        fs->readStr();
        return true;
    default:
        log("Invalid command " + std::to_string(code));
        stopLoader();
        return false;
    }
}

AssetsPerLevel& Assets::requireLevel(std::uint8_t code) {
    if (!activeLevelData) throw std::runtime_error("[ASSETS] no level for command " + std::to_string(code));
    return *activeLevelData;
}

void Assets::needBytes(std::uint64_t n) const {
    if (n > fs->bytesAvailable())
        throw platform::EofError("End of stream in " + fs->name() + ": " + std::to_string(n) +
                                 " bytes wanted at position " + std::to_string(fs->position()) + ", " +
                                 std::to_string(fs->bytesAvailable()) + " left");
}

platform::MemoryBlock Assets::readIntoHeap(std::uint32_t n, bool front) {
    needBytes(n);
    platform::MemoryHeap& h = heap();
    platform::MemoryBlock block = front ? h.allocFront(n, activeLevel) : h.allocTail(n, activeLevel);
    try {
        fs->readBytes(h.data() + block.head(), n);
    } catch (...) {
        h.free(block);
        throw;
    }
    return block;
}

void Assets::readIntoScratch(std::uint32_t n) {
    needBytes(n);
    inBuffer.resize(n);
    fs->readBytes(inBuffer.data(), n);
}

void Assets::processCmdUseLevel() {
    activeLevel = fs->readStr();
    std::shared_ptr<AssetsPerLevel>& record = mLevels[activeLevel];
    if (!record) record = std::make_shared<AssetsPerLevel>(activeLevel);
    activeLevelData = record;
}

bool Assets::processCmdTextureData() {
    const std::string name = fs->readStr();
    const std::uint8_t format = fs->readU8();
    const std::uint32_t n = fs->readU32();
    AssetsPerLevel& level = requireLevel(cmdTextureData);
    needBytes(n);

    if (format != 1) {
        // An image file: decoded on the platform's side, completed as an event.
        readIntoScratch(n);
        ++loadersCounter;
        std::weak_ptr<Assets> self = sInstance;
        runtime().post([self, name, bytes = std::move(inBuffer)] {
            auto picture = std::make_shared<platform::Picture>();
            std::string error;
            if (!platform::Picture::decode(bytes.data(), bytes.size(), *picture, error)) picture.reset();
            if (auto a = self.lock()) a->onLoaderComplete(name, std::move(picture), error);
        });
        inBuffer.clear();
        return true;
    }

    auto registered = mBaseTextures.find(name);
    if (registered != mBaseTextures.end() && !mReloadingTextures) {
        fs->skip(n);
        return true;
    }

    // The bytes go through a tail block when the heap has room, else through the scratch buffer.
    std::optional<TransientBlock> block;
    const std::uint8_t* bytes = nullptr;
    if (heap().fits(n)) {
        block.emplace(heap(), readIntoHeap(n, false));
        bytes = block->data();
    } else {
        readIntoScratch(n);
        bytes = inBuffer.data();
    }

    std::shared_ptr<platform::Texture> texture;
    if (registered != mBaseTextures.end()) {
        log("[ASSETS] reupload texture: " + name + " " + std::to_string(n));
        texture = registered->second;
        texture->recreateStorage();
    } else {
        platform::KtxFile ktx;
        std::string error;
        if (!platform::KtxFile::parse(bytes, n, ktx, error))
            throw std::runtime_error("[ASSETS] texture upload failed: " + name + " (" + error + ")");
        try {
            texture = platform::Texture::create(gpu(), ktx.width, ktx.height, ktx.format, false, false);
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error("[ASSETS] texture upload failed: " + name + " (" + e.what() + ")");
        }
        texture->setRestoreExcluded(true);
        mBaseTextures[name] = texture;
        level.textureNames.push_back(name);
    }
    ++mNumTextureUploads;
    std::weak_ptr<Assets> self = sInstance;
    texture->uploadCompressedAsync(bytes, n, [self, name](bool ok, const std::string& reason) {
        if (auto a = self.lock()) a->onUploadFinished(ok, name, reason);
    });
    inBuffer.clear();
    return false;
}

void Assets::processCmdLoadClips() {
    // A runtime movie file may carry code; it is never decoded or run, and nothing uses its clips.
    const std::string id = fs->readStr();
    const std::uint32_t n = fs->readU32();
    requireLevel(cmdLoadClips);
    needBytes(n);
    fs->skip(n);
    log("[ASSETS] clips skipped: " + id);
}

void Assets::processCmdTimelineData() {
    fs->readU32(); // not interpreted
    for (;;) {
        const std::uint8_t code = fs->readU8();
        if (code == 0) break;
        if (code == cmdTimelineObject) {
            const std::uint16_t id = fs->readU16();
            const std::uint32_t n = fs->readU32();
            checkId("spriteDefinitions", id, kSpriteDefinitionSlots);
            const platform::MemoryBlock block = readIntoHeap(n, true);
            mDataBlocks.push_back(block);
            spriteDefinitions[id] = TimelineMemoryBlock(block.head(), n);
        } else if (code == cmdTimelineShape2) {
            const std::uint16_t id = fs->readU16();
            const std::uint8_t buffer = fs->readU8();
            const std::uint32_t firstIndex = fs->readU32();
            const std::uint32_t triangles = fs->readU32();
            requireLevel(cmdTimelineShape2);
            checkId("shape2Definitions", id, kShapeDefinitionSlots);
            shape2Definitions[id].emplace(activeLevel, buffer, firstIndex, triangles);
        } else {
            throw std::runtime_error("Invalid Timeline command");
        }
    }
    const std::uint32_t names = fs->readU32();
    for (std::uint32_t i = 0; i < names; ++i) {
        const std::uint16_t id = fs->readU16();
        std::string name = fs->readStr();
        mIDsByNames[name] = id;
        mNamesByIDs[id] = std::move(name);
    }
    mSoundGroupVolumes[0] = 1;
    const std::uint32_t groups = fs->readU32();
    for (std::uint32_t i = 0; i < groups; ++i) {
        const std::uint8_t id = fs->readU8();
        mSoundGroups[fs->readStr()] = id;
        if (mSoundGroupVolumes.size() <= id) mSoundGroupVolumes.resize(id + 1u, 1.0);
        mSoundGroupVolumes[id] = 1;
    }
}

void Assets::processCmdDefineSound() {
    const std::string name = fs->readStr();
    const std::int16_t id = fs->readS16();
    const std::uint32_t n = fs->readU32();
    checkId("mSounds", id, kSoundSlots);
    needBytes(n);
    mSoundNameIDs[activeLevel + "/" + name] = id;

    // A sound defined again under the same id lets its earlier kept source go.
    if (auto kept = mSoundSources.find(id); kept != mSoundSources.end()) {
        if (heap().isLive(kept->second)) heap().free(kept->second);
        mSoundSources.erase(kept);
        mSoundSourceLevel.erase(id);
    }
    if (n > kLateDecodeBytes) {
        const platform::MemoryBlock block = readIntoHeap(n, false);
        mSoundSources[id] = block;
        mSoundSourceLevel[id] = activeLevel;
        mSounds[static_cast<std::size_t>(id)] = std::make_shared<platform::Sound>();
        return;
    }
    TransientBlock block(heap(), readIntoHeap(n, false));
    mSounds[static_cast<std::size_t>(id)] =
        std::make_shared<platform::Sound>(std::span<const std::uint8_t>(block.data(), n));
}

double Assets::loopSampleCount(double durationMs) {
    const double count = durationMs / 1000.0 * 44100.0 - kLoopStartSamples - kLoopEndSamples;
    return count > 0 ? count : 0;
}

void Assets::processCmdDefineSoundLoop() {
    const std::string name = fs->readStr();
    fs->readU32(); // not interpreted
    const std::uint32_t n = fs->readU32();
    readIntoScratch(n);
    platform::Sound sound(std::span<const std::uint8_t>(inBuffer.data(), inBuffer.size()));
    std::vector<std::uint8_t> samples;
    sound.extract(samples, loopSampleCount(sound.length()), kLoopStartSamples);
    mSoundLoopByteArrays[name] = std::move(samples);
    inBuffer.clear();
}

void Assets::processCmdDefineSoundRAW() {
    const std::string name = fs->readStr();
    const std::uint32_t n = fs->readU32();
    const platform::MemoryBlock block = readIntoHeap(n, true);
    mDataBlocks.push_back(block);
    mSoundLoopByteArrays[activeLevel + "/" + name] = TimelineMemoryBlock(block.head(), n);
}

void Assets::processCmdImageNames() {
    const std::int16_t count = fs->readS16();
    for (std::int16_t i = 0; i < count; ++i) {
        std::string name = fs->readStr();
        const std::int16_t id = fs->readS16();
        checkId("mSubTextures", id, kSubTextureSlots);
        log("NAMED IMAGE: " + std::to_string(id) + " " + name);
        mImageNameIDs[std::move(name)] = static_cast<std::uint32_t>(id);
    }
}

void Assets::processCmdStringPool() {
    const std::int16_t count = fs->readS16();
    for (std::int16_t i = 0; i < count; ++i) {
        const std::int16_t index = fs->readS16();
        std::string text = fs->readStr();
        checkId("mPoolStrings", index, kStringSlots);
        mPoolStrings[static_cast<std::size_t>(index)] = std::move(text);
    }
}

void Assets::processCmdShapeBuffers() {
    const std::uint8_t n = fs->readU8();
    if (n == 0) return;
    AssetsPerLevel& level = requireLevel(cmdShapeBuffers);
    log("ShapeBuffers: " + std::to_string(n) + " (" + activeLevel + ")");
    std::vector<std::shared_ptr<platform::VertexBuffer>> vertexBuffers(n);
    std::vector<std::shared_ptr<platform::IndexBuffer>> indexBuffers(n);
    for (auto& vb : vertexBuffers) {
        const std::uint32_t v = fs->readU32();
        const std::uint64_t bytes = std::uint64_t{v} * 24u;
        needBytes(bytes);
        TransientBlock block(heap(), readIntoHeap(static_cast<std::uint32_t>(bytes), false));
        vb = platform::VertexBuffer::create(gpu(), static_cast<int>(v), 6);
        vb->upload(block.data(), static_cast<std::size_t>(bytes));
    }
    for (auto& ib : indexBuffers) {
        const std::uint32_t i = fs->readU32();
        const std::uint64_t bytes = std::uint64_t{i} * 2u;
        needBytes(bytes);
        TransientBlock block(heap(), readIntoHeap(static_cast<std::uint32_t>(bytes), false));
        ib = platform::IndexBuffer::create(gpu(), static_cast<int>(i));
        ib->upload(block.data(), static_cast<std::size_t>(bytes));
    }
    // An index past its vertex buffer would have the GPU read outside it.
    for (std::size_t k = 0; k < indexBuffers.size(); ++k)
        if (indexBuffers[k]->maxIndex() >= vertexBuffers[k]->numVertices())
            throw std::runtime_error("[ASSETS] shape buffer " + std::to_string(k) + ": index " +
                                     std::to_string(indexBuffers[k]->maxIndex()) + " at or above its vertex count " +
                                     std::to_string(vertexBuffers[k]->numVertices()));
    level.vertexBuffers = std::move(vertexBuffers);
    level.indexBuffers = std::move(indexBuffers);
}

void Assets::processCmdPackedAssets() {
    const std::string atlasName = fs->readStr();
    const std::uint32_t n = fs->readU32();
    log("Making texture assets " + atlasName);
    auto atlas = mBaseTextures.find(atlasName);
    if (atlas == mBaseTextures.end() || !atlas->second)
        throw std::runtime_error("[ASSETS] atlas not registered: " + atlasName);
    TransientBlock block(heap(), readIntoHeap(n, false));
    processTextureAssets(atlas->second, atlasName, block.block());
}

void Assets::processTextureAssets(const std::shared_ptr<platform::Texture>& atlas, std::string_view,
                                  const platform::MemoryBlock& block) {
    const char* const invalid = "Invalid texture data definition command";
    platform::HeapReader in(heap(), block);
    auto rectangle = [&](platform::Rectangle& r) {
        const std::uint16_t x = in.readU16(), y = in.readU16(), w = in.readU16(), h = in.readU16();
        if (x + w > atlas->width() || y + h > atlas->height()) throw std::runtime_error(invalid);
        r = platform::Rectangle{double(x), double(y), double(w), double(h)};
    };
    bMovieOpen = false;
    mMovieFrames.clear();
    try {
        for (;;) {
            const std::uint8_t code = in.readU8();
            if (code == 0) break;
            platform::Rectangle region;
            switch (code) {
            case cmdDefineImage: {
                const std::uint16_t id = in.readU16();
                rectangle(region);
                checkId("mSubTextures", id, kSubTextureSlots);
                mSubTextures[id] = platform::SubTexture::fromPool(atlas, &region);
                break;
            }
            case cmdStartMovie:
                mMovieName = in.readStr();
                mMovieFrames.clear();
                bMovieOpen = true;
                break;
            case cmdAddMovieTexture:
                if (!bMovieOpen) throw std::runtime_error(invalid);
                rectangle(region);
                mMovieFrames.push_back(platform::SubTexture::fromPool(atlas, &region));
                break;
            case cmdAddMovieTextureWithFrame: {
                if (!bMovieOpen) throw std::runtime_error(invalid);
                rectangle(region);
                const std::int32_t fx = in.readS32(), fy = in.readS32();
                const std::uint16_t fw = in.readU16(), fh = in.readU16();
                const platform::Rectangle frame{double(fx), double(fy), double(fw), double(fh)};
                mMovieFrames.push_back(platform::SubTexture::fromPool(atlas, &region, &frame));
                break;
            }
            case cmdEndMovie: {
                if (!bMovieOpen) throw std::runtime_error(invalid);
                auto anim = std::make_shared<TextureAnim>(mMovieName, mMovieFrames, kTimelineFps);
                const std::uint16_t count = in.readU16();
                for (std::uint16_t i = 0; i < count; ++i) {
                    const std::uint16_t frame = in.readU16();
                    anim->addLabel(frame, std::string(in.readStr()));
                }
                mPoolTextureAnims.push_back(std::move(anim));
                mMovieFrames.clear();
                bMovieOpen = false;
                break;
            }
            default:
                throw std::runtime_error(invalid);
            }
        }
    } catch (const IdOutOfRange&) {
        throw;
    } catch (const std::out_of_range&) {
        // The block ended inside a code or without its end code.
        mMovieFrames.clear();
        bMovieOpen = false;
        throw std::runtime_error(invalid);
    }
}

// --- the expansion archive -----------------------------------------------------------------------

bool Assets::initOBBStream() {
    const std::optional<std::filesystem::path> file = Main::getGPMainOBB();
    if (!file) return false;
    std::unique_ptr<platform::FileStream> stream;
    try {
        stream = std::make_unique<platform::FileStream>(*file, platform::FileMode::Read,
                                                        platform::ByteOrder::LittleEndian);
    } catch (const platform::IoError&) {
        onStoragePermissionMissing();
        return false;
    }
    readIndex(*stream);
    fsOBB = std::move(stream);
    mainObject().GPSignIn();
    return true;
}

void Assets::readIndex(platform::ByteStream& stream) {
    Names<std::uint32_t> offsets, sizes;
    std::uint32_t dataPosition = 0;
    try {
        const std::uint32_t count = stream.readU32();
        // Each entry takes at least ten bytes (an empty name, offset and size).
        if (std::uint64_t{count} * 10u > stream.bytesAvailable())
            throw std::runtime_error("the count " + std::to_string(count) + " cannot fit");
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string name = stream.readStr();
            const std::uint32_t offset = stream.readU32();
            const std::uint32_t size = stream.readU32();
            offsets[name] = offset;
            sizes[std::move(name)] = size;
        }
        dataPosition = static_cast<std::uint32_t>(stream.position());
        for (const auto& [name, offset] : offsets) {
            if (std::uint64_t{dataPosition} + offset + sizes[name] > stream.length())
                throw std::runtime_error("the entry " + name + " lies outside the file");
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("[ASSETS] damaged archive index: ") + e.what());
    }
    OBBFileOffset = std::move(offsets);
    OBBFileSize = std::move(sizes);
    OBBDataPosition = dataPosition;
}

// --- plain lookups -------------------------------------------------------------------------------

const std::string* Assets::getString(std::uint32_t id) {
    checkId("mPoolStrings", id, kStringSlots);
    const std::optional<std::string>& s = mPoolStrings[id];
    return s ? &*s : nullptr;
}

std::shared_ptr<platform::SubTexture> Assets::getSubTexture(std::string_view imageName) {
    auto it = mImageNameIDs.find(imageName);
    const std::uint32_t id = it == mImageNameIDs.end() ? 0 : it->second;
    checkId("mSubTextures", id, kSubTextureSlots);
    return mSubTextures[id];
}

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
    for (auto it = pool.rbegin(); it != pool.rend(); ++it) {
        if (!(*it)->parent()) {
            (*it)->setCursor("");
            return *it;
        }
    }
    std::shared_ptr<platform::DisplayObject> made;
    if (const std::shared_ptr<platform::SubTexture>& sub = mSubTextures[id]) {
        std::shared_ptr<platform::Image> image = platform::Image::fromPool(sub);
        if (sub->mipMapping()) image->setSmoothing(platform::TextureSmoothing::Bilinear);
        image->setTouchable(touchable);
        made = std::move(image);
    } else {
        made = std::make_shared<platform::Quad>(10, 10, 0x00FF00);
    }
    pool.push_back(made);
    return made;
}

std::shared_ptr<platform::Image> Assets::getImage(std::string_view name) {
    auto it = mImageNameIDs.find(name);
    return std::dynamic_pointer_cast<platform::Image>(
        getTimelineImageByID(it == mImageNameIDs.end() ? 0 : it->second));
}

// --- sounds --------------------------------------------------------------------------------------

namespace {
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
        const std::int32_t fallback = soundIdOf(kFallbackSound);
        checkId("mSounds", fallback, kSoundSlots);
        return mSounds[static_cast<std::size_t>(fallback)];
    }
    if (sound->isEmpty()) {
        if (auto kept = mSoundSources.find(id); kept != mSoundSources.end()) {
            trace("sound source: " + std::string(name) + " " + std::to_string(kept->second.length()));
            sound->loadCompressedData(heap().bytes(kept->second));
        }
    }
    return sound;
}

bool Assets::existsSoundByName(std::string_view name) {
    return mSoundNameIDs.find(name) != mSoundNameIDs.end();
}

void Assets::releaseSoundIfPossible(std::string_view name) {
    const std::int32_t id = soundIdOf(name);
    checkId("mSounds", id, kSoundSlots);
    std::shared_ptr<platform::Sound>& slot = mSounds[static_cast<std::size_t>(id)];
    if (slot && !slot->isEmpty() && mSoundSources.count(id)) {
        trace("released already loaded sound " + std::string(name));
        slot = std::make_shared<platform::Sound>();
    }
}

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
    if (id > 0 && id < mSoundGroupVolumes.size()) mSoundGroupVolumes[id] = volume;
}

} // namespace pellimor

// --- the storage permission ------------------------------------------------------------------------

namespace pellimor {

void Assets::onStoragePermissionMissing() {
    AndroidPermissions& permissions = AndroidPermissions::instance();
    const bool granted = permissions.checkPermission(STORAGE_PERMISSION);
    trace(std::string("PERMISION READ: ") + (granted ? "true" : "false"));
    if (granted) return;
    permissions.addEventListener(RequestPermissionsResultEvent::ON_REQUEST_PERMISSIONS_RESULT,
                                 kPermissionResultId, [](platform::Event& e) {
                                     onRequestPermissionsResult(
                                         static_cast<RequestPermissionsResultEvent&>(e));
                                 });
    permissions.requestPermissions({STORAGE_PERMISSION});
    Main::bHoubaPaused = true;
}

void Assets::onRequestPermissionsResult(RequestPermissionsResultEvent& event) {
    const auto& results = event.results();
    auto answer = results.find(std::string_view(STORAGE_PERMISSION));
    log(std::string("event.results['android.permission.READ_EXTERNAL_STORAGE'] = ") +
        (answer == results.end() ? "undefined"
         : answer->second        ? "true"
                                 : "false"));
    AndroidPermissions& permissions = AndroidPermissions::instance();
    if (permissions.checkPermission(STORAGE_PERMISSION)) {
        permissions.removeEventListener(RequestPermissionsResultEvent::ON_REQUEST_PERMISSIONS_RESULT,
                                        kPermissionResultId);
        instance().preloadFiles();
        Main::bHoubaPaused = false;
        return;
    }
    const bool rationale = permissions.shouldShowRequestPermissionRationale(STORAGE_PERMISSION);
    log(std::string("shouldShowRequestPermissionRationale for STORAGE: ") + (rationale ? "true" : "false"));
    if (rationale) {
        permissions.requestPermissions({STORAGE_PERMISSION});
        return;
    }
    permissions.addEventListener(AppDetailsActivityStartedEvent::ON_APP_DETAILS_ACTIVITY_STARTED,
                                 kAppDetailsId, [](platform::Event& e) {
                                     onAppDetailsActivityStarted(
                                         static_cast<AppDetailsActivityStartedEvent&>(e));
                                 });
    const bool opened = permissions.startInstalledAppDetails(
        AndroidCommon::instance().getResourceString("storagePermission"));
    log(std::string("startInstalledAppDetails: ") + (opened ? "true" : "false"));
}

void Assets::onAppDetailsActivityStarted(AppDetailsActivityStartedEvent&) {
    log("onAppDetailsActivityStarted");
    runtime().requestExit(0);
}

// --- timeline objects and shapes -------------------------------------------------------------------

Assets::TimelineClass Assets::timelineClassOf(std::uint32_t id) {
    checkId("spriteDefinitions", id, kSpriteDefinitionSlots);
    const std::optional<TimelineMemoryBlock>& definition = spriteDefinitions[id];
    if (!definition) throw std::runtime_error("Unknown TimelineObject: " + std::to_string(id));
    platform::HeapReader frames(heap(), definition->head(), definition->tail());
    return frames.readU16() == 1 ? TimelineClass::Sprite : TimelineClass::Movie;
}

std::shared_ptr<TimelineObject> Assets::getTimelineObject(std::string_view name, bool touchable) {
    auto it = mIDsByNames.find(name);
    return getTimelineObjectByID(it == mIDsByNames.end() ? 0 : it->second, touchable);
}

} // namespace pellimor
