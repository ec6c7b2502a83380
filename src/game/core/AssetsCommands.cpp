// The readers of the pack commands and of the packed assets block.
#include "core/Assets.h"

#include "core/AssetsSupport.h"
#include "core/PackReader.h"
#include "display/TextureAnim.h"
#include "log.h"
#include "platform/audio/Sound.h"
#include "platform/display/Image.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/IndexBuffer.h"
#include "platform/gpu/KtxFile.h"
#include "platform/gpu/Picture.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/VertexBuffer.h"
#include "platform/heap/MemoryHeap.h"
#include "platform/io/IoError.h"
#include "platform/io/PrintableText.h"

namespace pellimor {

using namespace assetsdetail;

// --- pack commands -------------------------------------------------------------------------------

bool Assets::processCommand(std::uint8_t code) {
    // The readers get only the code, never a length, so each one has to consume its command's
    // whole payload. A byte too few or too many would make the loader take payload for the next
    // code.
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
    // Neither code takes anything from the pack: the byte right after it is the next one read.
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
    // The name is read only to move past it. Command 102 names its atlas itself, so no current
    // texture is kept.
    case cmdUseTexture:
        fs->readStr();
        return true;
    // Codes of the inner sections (3 to 7, 11 to 13) end here too when they turn up at the top
    // level. With no length at hand an unknown command cannot be skipped, so the loader stops.
    default:
        log("Invalid command " + std::to_string(code));
        stopLoader();
        return false;
    }
}

// Throws until a command 1 has set a level. The reference points into the record that
// activeLevelData shares, so it must not be kept beyond the command.
AssetsPerLevel& Assets::requireLevel(std::uint8_t code) {
    if (!activeLevelData) throw std::runtime_error("[ASSETS] no level for command " + std::to_string(code));
    return *activeLevelData;
}

// Takes 64 bits so that products such as count times 24 arrive unwrapped. Asking for exactly what
// is left passes.
void Assets::needBytes(std::uint64_t n) const {
    if (n > fs->bytesAvailable())
        throw platform::EofError("End of stream in " + fs->name() + ": " + std::to_string(n) +
                                 " bytes wanted at position " + std::to_string(fs->position()) + ", " +
                                 std::to_string(fs->bytesAvailable()) + " left");
}

// The block is tagged with the active level and belongs to the caller, who either records it in a
// table or wraps it in a TransientBlock.
platform::MemoryBlock Assets::readIntoHeap(std::uint32_t n, bool front) {
    needBytes(n);
    platform::MemoryHeap& h = heap();
    platform::MemoryBlock block = front ? h.allocFront(n, activeLevel) : h.allocTail(n, activeLevel);
    try {
        fs->readBytes(h.data() + block.head(), n);
    } catch (...) {
        // Nobody else knows the block yet, so a failed read has to give it back here before the
        // error travels on.
        h.free(block);
        throw;
    }
    return block;
}

// Replaces whatever inBuffer held. Callers clear it when done, which keeps its capacity for the
// next read.
void Assets::readIntoScratch(std::uint32_t n) {
    needBytes(n);
    inBuffer.resize(n);
    fs->readBytes(inBuffer.data(), n);
}

void Assets::processCmdUseLevel() {
    activeLevel = fs->readStr();
    // The reference is to the table's own slot. A new name and a level unloaded earlier both show
    // as null here and get a fresh record, while several packs of one level add to the same
    // record.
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

    // Three ways lead on from here: other formats are decoded later as an event, a texture already
    // registered is skipped, and anything else is uploaded. Only the upload returns false and ends
    // the slice.
    if (format != 1) {
        // An image file: decoded on the platform's side, completed as an event.
        readIntoScratch(n);
        // Counted before the post, so the pending decode is already visible when the next command
        // runs.
        ++loadersCounter;
        std::weak_ptr<Assets> self = sInstance;
        // The bytes move into the closure, which leaves the scratch buffer free for following
        // commands. The weak pointer lets a decode that runs after the loader is gone end without
        // effect; a failed decode reports a null picture with the error text.
        runtime().post([self, name, bytes = std::move(inBuffer)] {
            auto picture = std::make_shared<platform::Picture>();
            std::string error;
            if (!platform::Picture::decode(bytes.data(), bytes.size(), *picture, error)) picture.reset();
            if (auto a = self.lock()) a->onLoaderComplete(name, std::move(picture), error);
        });
        // A moved-from vector has no guaranteed content, so it is emptied explicitly.
        inBuffer.clear();
        return true;
    }

    auto registered = mBaseTextures.find(name);
    // Outside a reload the first texture registered under a name stands. Its bytes still have to
    // be passed over to reach the next command.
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
        // The same Texture object is kept and only its storage is made anew, because the
        // sub-textures cut from it hold on to this object.
        texture = registered->second;
        texture->recreateStorage();
    } else {
        platform::KtxFile ktx;
        std::string error;
        // Parsing and creation come before the registration, so a damaged file leaves neither a
        // table entry nor a name in the level record.
        if (!platform::KtxFile::parse(bytes, n, ktx, error))
            throw std::runtime_error("[ASSETS] texture upload failed: " + platform::printable(name) + " (" + error + ")");
        try {
            texture = platform::Texture::create(gpu(), ktx.width, ktx.height, ktx.format, false, false);
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error("[ASSETS] texture upload failed: " + platform::printable(name) + " (" + e.what() + ")");
        }
        // Its pixels come back by reading the pack again, through the reload branch above, and not
        // from a copy held by the texture.
        texture->setRestoreExcluded(true);
        mBaseTextures[name] = texture;
        level.textureNames.push_back(name);
    }
    // Raised before the upload starts, so that even a callback arriving at once finds its upload
    // counted.
    ++mNumTextureUploads;
    std::weak_ptr<Assets> self = sInstance;
    // `bytes` must not be kept by the upload beyond this call: the scratch buffer is emptied on
    // the next line and the tail block lasts no longer than this function.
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

// The section has three parts in fixed order: definitions up to a 0 code, then a counted list of
// object names, then a counted list of sound groups.
void Assets::processCmdTimelineData() {
    fs->readU32(); // not interpreted
    for (;;) {
        const std::uint8_t code = fs->readU8();
        if (code == 0) break;
        if (code == cmdTimelineObject) {
            const std::uint16_t id = fs->readU16();
            const std::uint32_t n = fs->readU32();
            // Checked before the bytes are read, so an id out of range allocates nothing on the
            // heap.
            checkId("spriteDefinitions", id, kSpriteDefinitionSlots);
            const platform::MemoryBlock block = readIntoHeap(n, true);
            mDataBlocks.push_back(block);
            // The definition holds only the offset and length of its front block; the block itself
            // is listed in mDataBlocks.
            spriteDefinitions[id] = TimelineMemoryBlock(block.head(), n);
        } else if (code == cmdTimelineShape2) {
            const std::uint16_t id = fs->readU16();
            const std::uint8_t buffer = fs->readU8();
            const std::uint32_t firstIndex = fs->readU32();
            const std::uint32_t triangles = fs->readU32();
            requireLevel(cmdTimelineShape2);
            checkId("shape2Definitions", id, kShapeDefinitionSlots);
            // The shape stores the level's name and a buffer number, not the buffers, so it can be
            // defined before command 41 has delivered them.
            shape2Definitions[id].emplace(activeLevel, buffer, firstIndex, triangles);
        } else {
            throw std::runtime_error("Invalid Timeline command");
        }
    }
    const std::uint32_t names = fs->readU32();
    for (std::uint32_t i = 0; i < names; ++i) {
        const std::uint16_t id = fs->readU16();
        std::string name = fs->readStr();
        // The copy has to come first, since the next line moves the name away. When two names
        // share an id, both find it, but the id leads back to the last one only.
        mIDsByNames[name] = id;
        mNamesByIDs[id] = std::move(name);
    }
    // Needs at least one entry in the vector. Reading a section puts group 0 and every group it
    // lists back to full volume, whatever was set before.
    mSoundGroupVolumes[0] = 1;
    const std::uint32_t groups = fs->readU32();
    for (std::uint32_t i = 0; i < groups; ++i) {
        const std::uint8_t id = fs->readU8();
        mSoundGroups[fs->readStr()] = id;
        // Group ids may leave gaps: with one entry present, id 5 grows the vector to six, and
        // groups 1 to 4 start at 1.0.
        if (mSoundGroupVolumes.size() <= id) mSoundGroupVolumes.resize(id + 1u, 1.0);
        mSoundGroupVolumes[id] = 1;
    }
}

void Assets::processCmdDefineSound() {
    const std::string name = fs->readStr();
    const std::int16_t id = fs->readS16();
    const std::uint32_t n = fs->readU32();
    checkId("mSounds", id, kSoundSlots);
    // Checked before anything is registered, so a pack that is too short leaves the earlier sound
    // and its kept source as they were.
    needBytes(n);
    mSoundNameIDs[activeLevel + "/" + name] = id;

    // A sound defined again under the same id lets its earlier kept source go.
    if (auto kept = mSoundSources.find(id); kept != mSoundSources.end()) {
        // An entry can outlast its block, so only a live block is freed; the entry goes in either
        // case.
        if (heap().isLive(kept->second)) heap().free(kept->second);
        mSoundSources.erase(kept);
        mSoundSourceLevel.erase(id);
    }
    // Exactly 1,000,000 bytes are still decoded now; one more and the compressed data stays at the
    // heap's tail, with an empty Sound holding the slot until it is asked for.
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
    // At 44,100 samples a second, 1,000 ms gives 44,100 - 1,728 - 576 = 41,796. A clip of 50 ms
    // gives 2,205 - 2,304 = -99, which becomes 0.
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
    // Keyed by the bare name, without the level, unlike the raw blocks in the same table. The same
    // loop name in another level replaces this one.
    mSoundLoopByteArrays[name] = std::move(samples);
    inBuffer.clear();
}

void Assets::processCmdDefineSoundRAW() {
    const std::string name = fs->readStr();
    const std::uint32_t n = fs->readU32();
    const platform::MemoryBlock block = readIntoHeap(n, true);
    mDataBlocks.push_back(block);
    // Stored as a block and not as a byte vector; that alternative of the variant is what tells
    // raw data from loop samples.
    mSoundLoopByteArrays[activeLevel + "/" + name] = TimelineMemoryBlock(block.head(), n);
}

void Assets::processCmdImageNames() {
    const std::int16_t count = fs->readS16();
    // A zero or negative count reads no entries. Names are shared by all levels, and a repeated
    // name takes the later id.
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
    // An empty command returns before the level is asked for and leaves the level's present
    // buffers alone.
    if (n == 0) return;
    AssetsPerLevel& level = requireLevel(cmdShapeBuffers);
    log("ShapeBuffers: " + std::to_string(n) + " (" + activeLevel + ")");
    // Everything is built in local vectors and moved into the level only after the index check, so
    // an error on the way keeps the level's old buffers.
    std::vector<std::shared_ptr<platform::VertexBuffer>> vertexBuffers(n);
    std::vector<std::shared_ptr<platform::IndexBuffer>> indexBuffers(n);
    for (auto& vb : vertexBuffers) {
        const std::uint32_t v = fs->readU32();
        // A vertex is 6 floats, 24 bytes. In 32 bits, 200,000,000 vertices would wrap from
        // 4,800,000,000 to 505,032,704 bytes and could pass the check, so the size is checked in
        // 64 bits before it is narrowed.
        const std::uint64_t bytes = std::uint64_t{v} * 24u;
        needBytes(bytes);
        TransientBlock block(heap(), readIntoHeap(static_cast<std::uint32_t>(bytes), false));
        // Copies kept in memory let consecutive shapes be drawn together.
        vb = platform::VertexBuffer::create(gpu(), static_cast<int>(v), 6, true);
        vb->upload(block.data(), static_cast<std::size_t>(bytes));
    }
    // All vertex buffers come first in the pack, then all index buffers; index buffer k belongs to
    // vertex buffer k. An index takes 2 bytes.
    for (auto& ib : indexBuffers) {
        const std::uint32_t i = fs->readU32();
        const std::uint64_t bytes = std::uint64_t{i} * 2u;
        needBytes(bytes);
        TransientBlock block(heap(), readIntoHeap(static_cast<std::uint32_t>(bytes), false));
        ib = platform::IndexBuffer::create(gpu(), static_cast<int>(i), true);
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
    // The atlas has to be registered by a texture data command beforehand, since the sub-textures
    // made below point to it.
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
        // The sums are made as int, so x = 65,000 with w = 1,000 gives 66,000 and is refused
        // instead of wrapping to 464. A region ending exactly on the atlas edge is accepted.
        if (x + w > atlas->width() || y + h > atlas->height()) throw std::runtime_error(invalid);
        r = platform::Rectangle{double(x), double(y), double(w), double(h)};
    };
    // An earlier block that threw in the middle of a flip-book can have left it open, so the
    // collecting state starts afresh.
    bMovieOpen = false;
    mMovieFrames.clear();
    try {
        for (;;) {
            const std::uint8_t code = in.readU8();
            // A flip-book still open at the end code never reaches the pool.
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
                // Starting a flip-book while another is open drops the frames collected so far,
                // without an error.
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
                // The frame's offsets are signed and may be negative. Only the region is measured
                // against the atlas.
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
                // Added only after all its labels are read, so a block that breaks off among them
                // leaves no half-labelled flip-book in the pool.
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
        // This handler has to stand before the one for std::out_of_range, or a bad image id would
        // lose its own text, table and id, to the general message.
        throw;
    } catch (const std::out_of_range&) {
        // The block ended inside a code or without its end code.
        mMovieFrames.clear();
        bMovieOpen = false;
        throw std::runtime_error(invalid);
    }
}

} // namespace pellimor
