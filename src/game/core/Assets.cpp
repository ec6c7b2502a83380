// The asset registry's tables, the singleton, the queue of packs, the load slices and the archive.
#include "core/Assets.h"

#include "Main.h"
#include "core/AssetsSupport.h"
#include "core/PackReader.h"
#include "display/TextureAnim.h"
#include "display/TimelineObject.h"
#include "display/TimelineShape2.h"
#include "log.h"
#include "platform/audio/Sound.h"
#include "platform/display/Framework.h"
#include "platform/display/Image.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Picture.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/Texture.h"
#include "platform/heap/MemoryHeap.h"
#include "platform/io/FileStream.h"
#include "platform/io/IoError.h"
#include "platform/io/PrintableText.h"
#include "trace.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace pellimor {

using namespace assetsdetail;

namespace {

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

// Rethrowing is the way to get at the type behind an exception_ptr. Anything not derived from
// std::exception has no text to ask for and gets the fixed one.
std::string messageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

// The two ids share an owner address and differ in the number, so each frame listener can be
// removed without the other and without keeping its closure. The address is that of a static and
// does not depend on the instance.
constexpr platform::ListenerId kPreloadFrameId{&Assets::sAssetsPacksToPreload, 1};
constexpr platform::ListenerId kProcessFrameId{&Assets::sAssetsPacksToPreload, 2};

} // namespace

struct Assets::SingletonEnforcer {};

// --- registry tables -----------------------------------------------------------------------------
Assets::Names<std::shared_ptr<AssetsPerLevel>> Assets::mLevels;
Assets::Names<std::shared_ptr<platform::Texture>> Assets::mBaseTextures;
// The slot tables have their full length from the start; resetForTests() empties the slots and
// keeps the length.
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
std::vector<IdPool<platform::DisplayObject, FreeOrder::NewestFirst>>
    Assets::mPoolImages(Assets::kSubTextureSlots);
std::vector<IdPool<TimelineObject, FreeOrder::NewestFirst>>
    Assets::mPoolTimelineObjects(Assets::kSpriteDefinitionSlots);
std::vector<IdPool<TimelineShape2, FreeOrder::OldestFirst>>
    Assets::mPoolTimelineShapes(Assets::kShapeDefinitionSlots);
std::unique_ptr<platform::ByteStream> Assets::fsOBB;
Assets::Names<std::uint32_t> Assets::OBBFileOffset;
Assets::Names<std::uint32_t> Assets::OBBFileSize;
// Archive position of the first byte after the index. The offsets in OBBFileOffset count from
// here, not from the start of the file.
std::uint32_t Assets::OBBDataPosition = 0;
std::vector<std::string> Assets::sAssetsPacksToPreload;
std::string Assets::currentFile;
// Failed attempts in a row to open the archive from preloadFile(); an open archive sets it back to
// 0.
int Assets::mOBBStreamRetry = 0;
std::shared_ptr<Assets> Assets::sInstance;
std::unique_ptr<platform::MemoryHeap> Assets::sHeap;
std::size_t Assets::sHeapCapacity = platform::MemoryHeap::kDefaultCapacity;

// --- the singleton -------------------------------------------------------------------------------

Assets::Assets(const SingletonEnforcer&) {}

// The listeners and timers hold this in their closures, so they must go with the object. Main and
// the runtime may be gone first, which is why both are asked for with current() and tested.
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
    // The instance goes before the tables: its destructor takes off the listeners and timers, and
    // its pack reader was made over fsOBB, which is dropped further down.
    sInstance.reset();
    mLevels.clear();
    mBaseTextures.clear();
    // Most slots are empty: only the taken ones are touched (the fuzz targets reset per input).
    for (auto& t : mSubTextures)
        if (t) t.reset();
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
    for (auto& s : mSounds)
        if (s) s.reset();
    mSoundSources.clear();
    mSoundSourceLevel.clear();
    mSoundGroups.clear();
    mSoundGroupVolumes.assign(1, 1.0);
    for (auto& l : mPoolImages)
        if (!l.empty()) l.clear();
    for (auto& l : mPoolTimelineObjects)
        if (!l.empty()) l.clear();
    for (auto& l : mPoolTimelineShapes)
        if (!l.empty()) l.clear();
    fsOBB.reset();
    OBBFileOffset.clear();
    OBBFileSize.clear();
    OBBDataPosition = 0;
    sAssetsPacksToPreload.clear();
    currentFile.clear();
    mOBBStreamRetry = 0;
    // The capacity is carried over, so the heap that heap() makes next has the same size as this
    // one.
    if (sHeap) sHeapCapacity = sHeap->capacity();
    sHeap.reset();
}

platform::MemoryHeap& Assets::heap() {
    if (!sHeap) sHeap = std::make_unique<platform::MemoryHeap>(sHeapCapacity);
    return *sHeap;
}

// --- the queue -----------------------------------------------------------------------------------

void Assets::addAssetFileToPreloadQue(std::string_view name, bool head) {
    // A name stands in the queue at most once. Asking for a queued name again does nothing, even
    // with head set: the entry keeps its place.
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
    // A loaded level queues nothing. Otherwise "menu" adds "rgba/menu_A", "rgba/menu_B", "menu_A"
    // and "menu_B" in this order, less those already waiting.
    if (isFileLoaded(levelName)) return;
    const std::string level(levelName);
    addAssetFileToPreloadQue("rgba/" + level + "_A");
    addAssetFileToPreloadQue("rgba/" + level + "_B");
    addAssetFileToPreloadQue(level + "_A");
    addAssetFileToPreloadQue(level + "_B");
}

bool Assets::isFileLoaded(std::string_view levelName) {
    auto it = mLevels.find(levelName);
    // A level whose entry holds a null pointer counts as not loaded.
    return it != mLevels.end() && it->second != nullptr;
}

bool Assets::isNotPreloading() const {
    return loadersCounter == 0 && mNumTextureUploads == 0 && !bProcessingCommands &&
           sAssetsPacksToPreload.empty();
}

// --- the loader ----------------------------------------------------------------------------------

void Assets::preloadFiles(std::function<void()> onPreloaded) {
    // A call without a callback keeps the one given earlier, which then runs at the end of this
    // preload too.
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
        // The archive cannot be opened yet. The queue stays as it is and no timer is set here, so
        // loading starts with a later call.
        if (!open) return;
    }
    // Taken after the archive is open, so the time logged at the end leaves out the opening.
    started = runtime().runTimeMs();
    log("Preload assets: " + joined(sAssetsPacksToPreload) + " started: " + wholeMs(started));
    nextPreloadFile();
}

void Assets::nextPreloadFile() {
    // At most one frame listener waits at a time, however many finished packs and decoders ask for
    // the next one. The pack itself is read from the next frame event, not inside the caller.
    if (bPreloadWaiting || bStopped) return;
    bPreloadWaiting = true;
    mainObject().addEventListener(platform::Event::ENTER_FRAME, kPreloadFrameId,
                                  [this](platform::Event&) { preloadFile(); });
}

void Assets::preloadFile() {
    // Both the frame listener and the retry timer lead here, so the marks of both are cleared
    // first. The listener is removed so that one request reads one pack.
    bPreloadWaiting = false;
    tmRetry = 0;
    mainObject().removeEventListener(platform::Event::ENTER_FRAME, kPreloadFrameId);
    if (bStopped) return;
    platform::Runtime& rt = runtime();
    rt.gcHint();
    bHasInBuffer = true;

    if (sAssetsPacksToPreload.empty()) {
        currentFile.clear();
        // With decoders or uploads still running the preload is not over. The last decoder comes
        // back here through nextPreloadFile(), and the last upload ends the preload in
        // onUploadContinuation().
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
        // The pack was already taken from the queue, so it goes back to the head and keeps its
        // turn. The first and second failure each set a timer of one second; the third leaves the
        // pack queued and sets none.
        sAssetsPacksToPreload.insert(sAssetsPacksToPreload.begin(), currentFile);
        if (mOBBStreamRetry < 3) tmRetry = rt.setTimeout(1000, [this] { preloadFile(); });
        return;
    }
    mOBBStreamRetry = 0;

    auto offset = OBBFileOffset.find(currentFile);
    if (offset == OBBFileOffset.end()) {
        const std::string message = "[ASSETS] pack not in archive: " + platform::printable(currentFile);
        fail(message, "in the expansion file index");
        throw std::runtime_error(message);
    }
    // The name is sure to have a size, because readIndex() fills both tables with the same names.
    const std::uint32_t size = OBBFileSize[currentFile];
    // The start is the data position plus the entry's offset, added in 64 bits so that it cannot
    // wrap. With data from byte 1000, offset 200 and size 50, the reader covers 50 bytes from byte
    // 1200.
    fs = std::make_unique<PackReader>(*fsOBB, static_cast<std::uint64_t>(OBBDataPosition) + offset->second,
                                      size, currentFile);
    fsProgessOffset = offset->second;
    fsProgessBytes = size;
    // Makes the first slice check the opening bytes. Later slices of the same pack go straight to
    // the commands.
    bValidateStream = true;
    onProcessCommands();
}

void Assets::reportProgress() {
    if (!fs) return;
    // An empty pack counts as done, which also avoids dividing by zero; otherwise byte 250 of 1000
    // gives 0.25.
    const double value =
        fsProgessBytes == 0 ? 1.0 : static_cast<double>(fs->position()) / static_cast<double>(fsProgessBytes);
    if (Main* m = Main::current()) m->setCoverLogoProgress(value);
}

void Assets::onProcessCommands() {
    platform::Runtime& rt = runtime();
    // A slice can start from preloadFile(), from the frame listener or from the timer set after an
    // upload. Clearing a pending timer keeps it from starting another slice for work that this one
    // does.
    if (tmProcess) {
        rt.clearTimeout(tmProcess);
        tmProcess = 0;
    }
    if (bStopped || !fs) return;
    // Stands before the first read, so a held slice leaves the reader's position and the pending
    // check of the opening bytes as they were.
    if (holdSliceForContext()) return; // ---- GPU context loss

    if (bValidateStream) {
        bValidateStream = false;
        for (std::uint8_t mark : {std::uint8_t{76}, std::uint8_t{86}, std::uint8_t{76}}) {
            // The length is tested first, so a pack shorter than the mark ends with the same
            // message as one with wrong bytes.
            if (fs->bytesAvailable() == 0 || fs->readU8() != mark) {
                // Like every other pack error: the fatal-error screen, not a loader that stops
                // silently on a full progress bar.
                const std::string message = "Invalid LVL file!";
                fail(message, "in " + fs->name());
                throw std::runtime_error(message);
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
            // A command that answers false ends the slice without registering for the next frame.
            // While fs is set, onUploadContinuation() is a way back into the reading.
            if (!processCommand(code)) return;
            // The time is looked at after a command, never before, so each slice gets at least one
            // command done and may overrun by the length of the last one.
            if (rt.runTimeMs() - sliceStart > kSliceMs) {
                // bProcessingCommands stands for the registered frame listener; the test keeps
                // later slices of the same pack from adding it again.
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
        // fs can be gone already, when the error came after onPackEnd() had released it; the place
        // is then left empty.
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
    // Released before the next pack is asked for, since onLoaderComplete() and
    // onUploadContinuation() take a set fs to mean that a pack is still being read. While decoders
    // run, the next pack waits for the last of them.
    fs.reset();
    if (loadersCounter == 0) nextPreloadFile();
}

void Assets::onUploadFinished(bool ok, const std::string& name, const std::string& reason) {
    // Lowered before the return below, so the count stays right for uploads that end after the
    // loader has stopped.
    --mNumTextureUploads;
    if (bStopped) return;
    // ---- GPU context loss: an upload lost with the context is made again by the restore.
    if (!ok && isContextLost()) ok = true;
    // ----
    // The texture's level was unloaded while the upload ran: nothing waits for it.
    if (!ok && mBaseTextures.find(name) == mBaseTextures.end()) {
        trace("upload dropped with its level: " + name);
        ok = true;
    }
    if (!ok) {
        fail("[ASSETS] texture upload failed: " + platform::printable(name), reason);
        return;
    }
    // The timer takes the reading out of the upload's own callback. Uploads that end before it
    // fires share it: with three ending together, one continuation runs.
    if (!tmProcess) tmProcess = runtime().setTimeout(1, [this] { onUploadContinuation(); });
}

void Assets::onUploadContinuation() {
    // The timer has fired, so its handle is dropped first; otherwise the next finished upload
    // would believe that a continuation is still due.
    tmProcess = 0;
    if (bStopped) return;
    if (fs) {
        onProcessCommands();
        return;
    }
    // The pack was given up with its level (dropPacksOfLevel): reading goes on with the next one.
    if (!bPreloadWaiting && !tmRetry && loadersCounter == 0 && mNumTextureUploads == 0 &&
        !bProcessingCommands && !sAssetsPacksToPreload.empty()) {
        nextPreloadFile();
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
        // Each path that is done with a decoder lowers the count exactly once. A decoder held for
        // the context returns with the count unchanged, so it still counts as running.
        --loadersCounter;
        return;
    }
    if (holdDecoderForContext()) return; // ---- GPU context loss
    try {
        if (!picture) throw std::runtime_error("[ASSETS] image decode failed: " + platform::printable(id));
        auto registered = mBaseTextures.find(id);
        if (registered != mBaseTextures.end() && registered->second) {
            platform::Texture& texture = *registered->second;
            // A registered texture is filled again in place, so whoever shares the pointer sees
            // the new picture. An entry with a null pointer takes the other branch and gets a new
            // texture.
            texture.recreateStorage();
            std::string error;
            if (!texture.uploadPicture(*picture, &error))
                throw std::runtime_error("[ASSETS] texture upload failed: " + platform::printable(id) + " (" +
                                         error + ")");
        } else {
            std::shared_ptr<platform::Texture> texture = platform::Texture::fromPicture(gpu(), *picture);
            texture->setRestoreExcluded(true);
            mBaseTextures[id] = std::move(texture);
        }
    } catch (...) {
        --loadersCounter;
        // The error ends here and is not thrown on, unlike in onProcessCommands(); the caller
        // learns of it only through the stopped loader.
        fail(messageOf(std::current_exception()), reason);
        return;
    }
    --loadersCounter;
    // The counterpart of the test in onPackEnd(): whichever comes last, the pack's end or its last
    // decoder, starts the next pack.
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
    // Cleared before the callback runs, because the callback may itself call preloadFiles(), which
    // sets the mark again for the new preload.
    bCallbackOwed = false; // ---- GPU context loss
    if (fOnPreloaded) fOnPreloaded();
    if (Main* m = Main::current()) m->onReadyToStart();
}

void Assets::fail(const std::string& message, const std::string& where) {
    if (platform::Framework* fw = platform::Framework::current())
        fw->showFatalError(message, where);
    else
        log("[ASSETS]" + message + " " + where);
    // Stops the loader whether the message went to the screen or to the log.
    stopLoader();
}

void Assets::stopLoader() {
    // Callbacks already under way check this mark and return early. The queue, the reader and the
    // counts are left alone, so decoders and uploads still running can count themselves down.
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
    // The listener and its mark go together with the reader. The queue is not touched, so
    // onUploadContinuation() can go on with the next pack.
    if (bProcessingCommands) {
        if (Main* m = Main::current()) m->removeEventListener(platform::Event::ENTER_FRAME, kProcessFrameId);
        bProcessingCommands = false;
    }
    fs.reset();
}

// --- the expansion archive -----------------------------------------------------------------------

bool Assets::initOBBStream() {
    const std::optional<std::filesystem::path> file = Main::getGPMainOBB();
    // False means that the archive is not available now and the caller may try again. A fault in
    // the file or its index is thrown instead.
    if (!file) return false;
    std::unique_ptr<platform::FileStream> stream;
    try {
        stream = std::make_unique<platform::FileStream>(*file, platform::FileMode::Read,
                                                        platform::ByteOrder::LittleEndian);
    } catch (const platform::IoError&) {
        // With the permission there the file itself is at fault (a directory, a FIFO, no read
        // access): the callers show the reason on the fatal-error screen.
        if (!onStoragePermissionMissing()) throw;
        return false;
    }
    useArchive(std::move(stream));
    // Reached only with a readable index, since useArchive() throws on a damaged one.
    mainObject().GPSignIn();
    return true;
}

void Assets::useArchive(std::unique_ptr<platform::ByteStream> stream) {
    // The index is read before the stream is taken over, so a damaged one leaves the current
    // archive and its tables in place.
    readIndex(*stream);
    fsOBB = std::move(stream);
}

void Assets::readIndex(platform::ByteStream& stream) {
    // Everything is gathered in locals and moved to the members at the end, so an error halfway
    // leaves the old index whole. The layout is a count, then a name, an offset and a size for
    // each entry.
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
            // The name is copied here and moved only in the next statement; the order matters. If
            // a name comes twice, the later entry wins in both tables.
            offsets[name] = offset;
            sizes[std::move(name)] = size;
        }
        // The data begins where the index ends, so the ranges can be checked only after the last
        // entry has been read.
        dataPosition = static_cast<std::uint32_t>(stream.position());
        for (const auto& [name, offset] : offsets) {
            // An entry may end exactly at the end of the file. With data from byte 1000, offset
            // 200 and size 50 need a length of at least 1250.
            if (std::uint64_t{dataPosition} + offset + sizes[name] > stream.length())
                throw std::runtime_error("the entry " + platform::printable(name) + " lies outside the file");
        }
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("[ASSETS] damaged archive index: ") + e.what());
    }
    OBBFileOffset = std::move(offsets);
    OBBFileSize = std::move(sizes);
    OBBDataPosition = dataPosition;
}

} // namespace pellimor
