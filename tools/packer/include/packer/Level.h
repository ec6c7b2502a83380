#pragma once
#include "packer/Atlas.h"
#include "packer/Bytes.h"
#include "packer/IdSpace.h"
#include "packer/PackEntry.h"
#include "packer/Shape.h"
#include "packer/SharedNames.h"
#include "packer/StarField.h"
#include "packer/Timeline.h"

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace packer {

// Everything of one level and the four packs it is written to. Ids are given when a definition is
// added (automatic or checked against the level's id range); names are resolved and strings
// pooled when the level is built.
//
// Left to the writer, the packs hold (each begins with cmdUseLevel, so that a pack read on its own
// during a restore sets its level):
//   rgba/<L>_A: the atlas textures (cmdTextureData) in the order the atlases were added, then the
//               shape buffers (cmdShapeBuffers) when the level has shapes;
//   rgba/<L>_B: nothing else;
//   <L>_A:      the new string pool entries, per atlas its packed assets block (images in id order,
//               then its flip-books), the image names in id order, one timeline data section
//               (cmdTimelineData: sprite definitions and shapes in id order, the names of the
//               named timelines, the new sound groups), then the raw data blocks and the star field;
//   <L>_B:      the sounds (cmdDefineSound) in id order, then the decoded loops (cmdDefineSoundLoop).
// Shapes share buffer pairs: one pair takes shapes in id order until a shape would pass 65536
// vertices, and the next pair begins.
class Level {
public:
    explicit Level(std::string name);
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;

    const std::string& name() const { return mName; }
    // The shared level "Univerzal": ids below the bounds, lends its names to the other levels.
    bool isShared() const { return mShared; }

    Atlas& atlas(std::string textureName, TextureFormat format = TextureFormat::Dxt5);
    Shape& shape(std::string name, std::optional<std::uint16_t> id = {});
    Timeline& timeline(std::string name, std::optional<std::uint16_t> id = {});
    // A sound (cmdDefineSound) of compressed data, named "<level>/<name>" in the game.
    std::uint16_t sound(std::string name, Bytes mp3, std::optional<std::uint16_t> id = {});
    // A sound decoded at load into samples (cmdDefineSoundLoop), found by its bare name.
    void soundLoop(std::string name, Bytes mp3);
    // A raw data block (cmdDefineSoundRAW), named "<level>/<name>" in the game.
    void rawBlock(std::string name, Bytes data);
    // Declares a sound group (groups used by the timelines are declared on their own).
    void soundGroup(std::string name);
    // The star field's raw blocks "HvezdyVB" and "HvezdyIB": the stars textured with an image of
    // this level (full name or path), its texture coordinates taken from the atlas layout.
    void starField(std::string imageName, std::vector<Star> stars);

    // Lookups of what was added so far (image by path or full name, sound by bare name).
    std::optional<std::uint16_t> imageId(const std::string& name) const;
    std::optional<std::uint16_t> timelineId(const std::string& name) const;
    std::optional<std::uint16_t> shapeId(const std::string& name) const;
    std::optional<std::uint16_t> soundId(const std::string& name) const;
    Timeline* findTimeline(const std::string& name);
    const std::deque<Atlas>& atlases() const { return mAtlases; }

    struct Built {
        std::vector<PackEntry> packs; // in reading order: rgba/_A, rgba/_B, _A, _B
        SharedNames names;            // what this level lends to the ones built after it
    };
    // Builds the four packs; `shared` is what the shared level lent (none for the shared level
    // itself or an archive without it). Raises Error naming the definition at fault.
    Built build(const SharedNames* shared = nullptr) const;
    std::vector<PackEntry> packs(const SharedNames* shared = nullptr) const { return build(shared).packs; }

    static std::vector<std::string> packNames(const std::string& level);

private:
    friend class Atlas;
    std::uint16_t registerImage(const std::string& path, std::optional<std::uint16_t> id);
    std::string fullName(const std::string& path) const { return mName + "/" + path; }

    struct Sound {
        std::string name;
        std::uint16_t id;
        Bytes data;
    };
    struct Block {
        std::string name;
        Bytes data;
    };
    struct StarFieldSpec {
        std::string image;
        std::vector<Star> stars;
    };

    std::string mName;
    bool mShared;
    IdAllocator mImageIds, mTimelineIds, mShapeIds, mSoundIds;
    std::deque<Atlas> mAtlases;
    std::map<std::string, std::uint16_t> mImagesByName; // full name to id
    std::deque<Shape> mShapes;
    std::deque<Timeline> mTimelines;
    std::vector<Sound> mSounds;
    std::vector<Block> mLoops;
    std::vector<Block> mRawBlocks;
    std::vector<std::string> mGroups;
    std::optional<StarFieldSpec> mStarField;
};

} // namespace packer
