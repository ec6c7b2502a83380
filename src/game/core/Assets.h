#pragma once
#include "core/AssetsPerLevel.h"
#include "core/IdPool.h"
#include "display/TimelineMemoryBlock.h"
#include "display/TimelineShape2Definition.h"
#include "platform/heap/MemoryBlock.h"
#include "platform/runtime/Runtime.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {
class ByteStream;
class DisplayObject;
class Event;
class FileStream;
class GpuContext;
class Image;
class MemoryHeap;
struct Picture;
class Sound;
class SubTexture;
class Texture;
} // namespace platform

namespace pellimor {

class RequestPermissionsResultEvent;
class AppDetailsActivityStartedEvent;
class TextureAnim;
class TimelineObject;
class TimelineShape2;
class Hvezdy;
class PackReader;

// The asset registry and the pack loader.
//
// The static side is the registry: tables indexed by id or keyed by name, filled while level packs
// are read, and the getters that hand out display objects, images, shapes and sounds by id or name
// from per-id pools. The instance side (the singleton) is the loader: a queue of pack names read one
// after another from the expansion archive, command by command, in load slices driven by the frame
// events of Main.
//
// Pack errors carry the game's own texts: "Invalid LVL file!", "Invalid Timeline command",
// "Invalid texture data definition command", "Unknown TimelineObject: <id>",
// "Unknown shape definition! <id>", "[ASSETS] id out of range: <table> <id>",
// "[ASSETS] no level for command <code>", "[ASSETS] pack not in archive: <name>".
class Assets {
    struct SingletonEnforcer;
    friend struct AssetsTestAccess;

public:
    // --- pack commands ---
    static constexpr std::uint8_t cmdUseLevel = 1;
    static constexpr std::uint8_t cmdTextureData = 2;
    static constexpr std::uint8_t cmdLoadClips = 8;
    static constexpr std::uint8_t cmdTimelineData = 10;
    static constexpr std::uint8_t cmdDefineSound = 15;
    static constexpr std::uint8_t cmdDefineSoundOgg = 16; // no reader
    static constexpr std::uint8_t cmdDefineSoundLoop = 17;
    static constexpr std::uint8_t cmdDefineSoundRAW = 18;
    static constexpr std::uint8_t cmdWalkData = 20;
    static constexpr std::uint8_t cmdPathData = 25;
    static constexpr std::uint8_t cmdImageNames = 30;
    static constexpr std::uint8_t cmdStringPool = 31;
    static constexpr std::uint8_t cmdTimelineData2 = 40;
    static constexpr std::uint8_t cmdShapeBuffers = 41;
    static constexpr std::uint8_t cmdShapeVertexBuffer = 42; // no reader
    static constexpr std::uint8_t cmdShapeIndexBuffer = 43;  // no reader
    static constexpr std::uint8_t cmdPackedAssets = 102;
    static constexpr std::uint8_t cmdUseTexture = 103;
    // --- codes of a packed assets block (command 102) ---
    static constexpr std::uint8_t cmdDefineImage = 3;
    static constexpr std::uint8_t cmdStartMovie = 4;
    static constexpr std::uint8_t cmdEndMovie = 5;
    static constexpr std::uint8_t cmdAddMovieTexture = 6;
    static constexpr std::uint8_t cmdAddMovieTextureWithFrame = 7;
    // --- codes of a timeline data section (commands 10 and 40) ---
    static constexpr std::uint8_t cmdTimelineObject = 11;
    static constexpr std::uint8_t cmdTimelineShape = 12; // no reader
    static constexpr std::uint8_t cmdTimelineShape2 = 13;

    // --- table capacities (ids 0 to capacity - 1) ---
    static constexpr std::size_t kSubTextureSlots = 12384;
    static constexpr std::size_t kSpriteDefinitionSlots = 2968;
    static constexpr std::size_t kShapeDefinitionSlots = 3662;
    static constexpr std::size_t kSoundSlots = 893;
    static constexpr std::size_t kStringSlots = 255;

    // Sounds with more compressed bytes than this are decoded when first asked for.
    static constexpr std::uint32_t kLateDecodeBytes = 1'000'000;
    // A load slice yields once more than this many milliseconds have passed since it began.
    static constexpr double kSliceMs = 136;
    // Command 17 cuts a loop out of the decoded samples: the encoder delay and the end padding.
    static constexpr double kLoopStartSamples = 1728;
    static constexpr double kLoopEndSamples = 576;
    static constexpr double kTimelineFps = 25;
    static constexpr const char* kFallbackSound = "Univerzal/SkretLek01v0";
    static constexpr const char* STORAGE_PERMISSION = "android.permission.READ_EXTERNAL_STORAGE";

    // What a new timeline object is made of, chosen by its definition's frame count: one frame
    // gives a TimelineSprite, any other count a TimelineMovie at 25 frames a second.
    enum class TimelineClass { Sprite, Movie };

    explicit Assets(const SingletonEnforcer&);
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    // The loader, made on first use with the registry's tables and the archive index empty.
    static Assets& instance();
    static bool hasInstance();
    // Drops the loader, closes the archive and empties every table, pool and queue, and the heap
    // (the next one takes the capacity the last one had). Tests only.
    static void resetForTests();

    // The program's memory heap: sprite definitions and raw data blocks live at its front, bytes on
    // their way to the GPU or a decoder and the compressed data of long sounds at its tail.
    static platform::MemoryHeap& heap();

    // ---------------------------------------------------------------- queue, slices, progress
    // Queues one pack name; a name already queued stays where it is ("file already in QUE").
    static void addAssetFileToPreloadQue(std::string_view name, bool head = false);
    // Queues the four packs of a level, unless the level has a record.
    static void addAssetFileToPreload(std::string_view levelName);
    // Starts reading what is queued. A given callback replaces the last one; none keeps it.
    void preloadFiles(std::function<void()> onPreloaded = {});
    // The next pack starts on the next frame event of Main.
    void nextPreloadFile();
    // No decoder and no upload pending, reading not frame-driven, and the queue empty.
    bool isNotPreloading() const;
    // Whether the level table holds a record for the level.
    static bool isFileLoaded(std::string_view levelName);
    static const std::vector<std::string>& queue() { return sAssetsPacksToPreload; }

    // ---------------------------------------------------------------- getters and pools
    // A timeline object for the id, newest free pooled instance first (re-initialised), else a new
    // one from its definition; throws "Unknown TimelineObject: <id>".
    static std::shared_ptr<TimelineObject> getTimelineObjectByID(std::uint32_t id, bool touchable = false);
    static std::shared_ptr<TimelineObject> getTimelineObject(std::string_view name, bool touchable = false);
    // Whether the loaded packs name a timeline object so (a question that never throws).
    static bool hasTimelineObject(std::string_view name);
    // An image for the id, newest free pooled instance first, else a new image of the id's
    // sub-texture, else the 10 by 10 placeholder quad of 0x00FF00.
    static std::shared_ptr<platform::DisplayObject> getTimelineImageByID(std::uint32_t id,
                                                                         bool touchable = false);
    // The image for the name's image id; none when the placeholder stands in.
    static std::shared_ptr<platform::Image> getImage(std::string_view name);
    // A shape for the id, oldest free pooled instance first; throws "Unknown shape definition! <id>".
    static std::shared_ptr<TimelineShape2> getTimelineShapeByID(std::uint32_t id);
    // The star field of the run, made on the first call (it needs the shared pack, a GPU context and
    // a current scene); every call places it at the stage's centre. Defined with Hvezdy.
    static std::shared_ptr<Hvezdy> getHvezdy();

    // Samples command 17 keeps of a loop of that duration: all but the encoder delay at the start
    // (1,728) and the padding at the end (576), never fewer than 0.
    static double loopSampleCount(double durationMs);

    // The class a new timeline object of the id would be made of; throws
    // "Unknown TimelineObject: <id>" when the id has no definition.
    static TimelineClass timelineClassOf(std::uint32_t id);

    // ---------------------------------------------------------------- plain lookups
    // The string pool's slot, or null.
    static const std::string* getString(std::uint32_t id);
    static std::shared_ptr<platform::SubTexture> getSubTexture(std::string_view imageName);
    // A raw data block (command 18) by level name, slash and block name; none for a missing name or a
    // buffer of loop samples (command 17).
    static std::optional<TimelineMemoryBlock> getSoundRAWMemory(std::string_view name);

    // ---------------------------------------------------------------- sounds and groups
    static std::shared_ptr<platform::Sound> getSoundByName(std::string_view name);
    static bool existsSoundByName(std::string_view name);
    static void releaseSoundIfPossible(std::string_view name);
    static std::shared_ptr<platform::Sound> getSound(std::int32_t id);
    static double getSoundGroupVolume(std::uint32_t groupId);
    static double getSoundGroupVolumeByName(std::string_view groupName);
    static void setSoundGroupVolume(std::string_view groupName, double volume);

    // ---------------------------------------------------------------- level unloading
    static void unloadLevel(std::string_view levelName);
    static void info();

    // ---------------------------------------------------------------- GPU context restore
    void restoreContext();

    // ---------------------------------------------------------------- registry tables
    using RawData = std::variant<TimelineMemoryBlock, std::vector<std::uint8_t>>;
    template <class T> using Names = std::map<std::string, T, std::less<>>;

    static Names<std::shared_ptr<AssetsPerLevel>> mLevels; // null after unloading
    static Names<std::shared_ptr<platform::Texture>> mBaseTextures;
    static std::vector<std::shared_ptr<platform::SubTexture>> mSubTextures; // kSubTextureSlots
    static Names<std::uint32_t> mImageNameIDs;
    static std::vector<std::optional<TimelineMemoryBlock>> spriteDefinitions; // kSpriteDefinitionSlots
    static Names<std::uint32_t> mIDsByNames;
    static std::map<std::uint32_t, std::string> mNamesByIDs;
    static std::vector<std::optional<TimelineShape2Definition>> shape2Definitions; // kShapeDefinitionSlots
    static std::array<std::optional<std::string>, kStringSlots> mPoolStrings;
    static Names<RawData> mSoundLoopByteArrays;
    static std::vector<platform::MemoryBlock> mDataBlocks;
    static std::vector<std::shared_ptr<TextureAnim>> mPoolTextureAnims;
    static Names<std::int32_t> mSoundNameIDs;
    static std::vector<std::shared_ptr<platform::Sound>> mSounds; // kSoundSlots
    static std::map<std::int32_t, platform::MemoryBlock> mSoundSources;
    static std::map<std::int32_t, std::string> mSoundSourceLevel;
    static Names<std::uint8_t> mSoundGroups;
    static std::vector<double> mSoundGroupVolumes;

    // The pools: every instance ever handed out for an id, in the order made.
    static std::vector<IdPool<platform::DisplayObject, FreeOrder::NewestFirst>>
        mPoolImages; // kSubTextureSlots
    static std::vector<IdPool<TimelineObject, FreeOrder::NewestFirst>>
        mPoolTimelineObjects; // kSpriteDefinitionSlots
    static std::vector<IdPool<TimelineShape2, FreeOrder::OldestFirst>>
        mPoolTimelineShapes; // kShapeDefinitionSlots

    // ---------------------------------------------------------------- expansion archive
    static std::unique_ptr<platform::ByteStream> fsOBB;
    // The archive is read from `stream` from now on: its index is read first (throws for a damaged
    // one, and nothing changes then). The loader opens the expansion file this way; tools and the
    // fuzz targets hand over an archive in memory.
    static void useArchive(std::unique_ptr<platform::ByteStream> stream);
    static Names<std::uint32_t> OBBFileOffset;
    static Names<std::uint32_t> OBBFileSize;
    static std::uint32_t OBBDataPosition;

    // ---------------------------------------------------------------- loader state
    static std::vector<std::string> sAssetsPacksToPreload;
    static std::string currentFile;
    static int mOBBStreamRetry;

private:
    // The archive: open it and read its index (false when it is missing or cannot be opened).
    static bool initOBBStream();
    // Reads the expansion file index at the start of `stream` into OBBFileOffset, OBBFileSize and
    // OBBDataPosition; throws for a damaged index (an entry outside the file, a count that cannot fit).
    static void readIndex(platform::ByteStream& stream);

    void preloadFile();
    void onProcessCommands();
    void onPackEnd();
    void onUploadFinished(bool ok, const std::string& name, const std::string& reason);
    void onUploadContinuation();
    void onLoaderComplete(const std::string& id, std::shared_ptr<platform::Picture> picture,
                          const std::string& reason);
    void onPreloadFinished();
    void reportProgress();
    // The loader's error path: the fatal-error screen (a log line without a framework), then the
    // loader reads nothing further.
    void fail(const std::string& message, const std::string& where);
    void stopLoader();

    // Applies one command; false when the slice ends at once (an upload, a code without reader).
    bool processCommand(std::uint8_t code);
    void processCmdUseLevel();
    bool processCmdTextureData();
    void processCmdImageNames();
    void processCmdLoadClips();
    void processCmdTimelineData();
    void processCmdDefineSound();
    void processCmdDefineSoundLoop();
    void processCmdDefineSoundRAW();
    void processCmdStringPool();
    void processCmdShapeBuffers();
    void processCmdPackedAssets();
    void processTextureAssets(const std::shared_ptr<platform::Texture>& atlas, std::string_view atlasName,
                              const platform::MemoryBlock& block);
    AssetsPerLevel& requireLevel(std::uint8_t code);
    // Length fields are checked against what the pack has left before anything is allocated.
    void needBytes(std::uint64_t n) const;
    platform::MemoryBlock readIntoHeap(std::uint32_t n, bool front);
    void readIntoScratch(std::uint32_t n);

    // The storage-permission flow.
    // Asks for the storage permission; false when it is granted already (nothing asked).
    static bool onStoragePermissionMissing();
    static void onRequestPermissionsResult(RequestPermissionsResultEvent& event);
    static void onAppDetailsActivityStarted(AppDetailsActivityStartedEvent& event);

    // GPU context loss.
    void onContextCreated();

    // ---- GPU context loss (AssetsContextLoss.cpp) ----------------------------------------------
    // The loader hears of every new GPU context of the current framework ahead of the framework's
    // own restore; the subscription does not keep the loader alive.
    void listenForNewContexts();
    void forgetContexts();
    // A GPU context exists and its driver reads "Disposed" or nothing.
    static bool isContextLost();
    // The loader's hooks. Each answers true when the loss takes the step over.
    // A load slice begins: nothing is read while a restore is deferred or the context is lost.
    bool holdSliceForContext();
    // A decoder completed on a "Disposed" context: its result is dropped and the restore deferred.
    bool holdDecoderForContext();
    // The end of a preload while a restore is deferred or the context is lost.
    bool holdPreloadEndForContext();
    // The end of the preload that a restore started.
    void onRestoreComplete();
    void scheduleContextHandler(double delayMs);
    // The current pack is given up, to be read again from its start: its reader goes and
    // frame-driven reading ends.
    void dropCurrentPack();
    // A level is unloaded: its packs still queued (a restore queues the "rgba/" packs of every loaded
    // level) are taken off the queue, and a pack of it being read is given up, so that nothing
    // writes into the level again. Reading goes on with the next pack.
    void dropPacksOfLevel(std::string_view levelName);

    platform::GpuContext* mContextGpu = nullptr;
    // The display framework was stopped for a lost context and is started again by the restore.
    bool bFrameworkStoppedForContext = false;
    // Set by every preloadFiles, cleared when an end of preload calls the callback: a preload that a
    // loss interrupted still owes its callback, which the restore completion then calls.
    bool bCallbackOwed = false;
    // --------------------------------------------------------------------------------------------

    static std::shared_ptr<Assets> sInstance;
    static std::unique_ptr<platform::MemoryHeap> sHeap;
    static std::size_t sHeapCapacity;

    std::function<void()> fOnPreloaded;
    bool bHasCallback = false;
    double started = 0;
    std::unique_ptr<PackReader> fs; // the current pack's window of the archive
    std::uint32_t fsProgessOffset = 0;
    std::uint32_t fsProgessBytes = 0;
    bool bValidateStream = false;
    bool bPreloadWaiting = false;
    bool bProcessingCommands = false;
    bool bStopped = false; // a bad magic, an error or a code without reader stopped the loader
    platform::Runtime::TimerHandle tmProcess = 0;
    platform::Runtime::TimerHandle tmRetry = 0;
    int mNumTextureUploads = 0;
    int loadersCounter = 0;
    std::vector<std::uint8_t> inBuffer;
    bool bHasInBuffer = false;
    std::string activeLevel;
    std::shared_ptr<AssetsPerLevel> activeLevelData;
    // A flip-book being collected by a packed assets block.
    std::string mMovieName;
    std::vector<std::shared_ptr<platform::SubTexture>> mMovieFrames;
    bool bMovieOpen = false;

    bool mReloadingTextures = false;
    bool mReloadingTexturesCanceled = false;
    platform::Runtime::TimerHandle tmCreateContext = 0;
    platform::Runtime::TimerHandle tmRestore = 0;
};

} // namespace pellimor
