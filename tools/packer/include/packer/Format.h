#pragma once
#include <cstdint>

// The codes, flags and table sizes of the level pack formats.
namespace packer {

// Top-level pack commands.
namespace pack {
inline constexpr std::uint8_t cmdEnd = 0;
inline constexpr std::uint8_t cmdUseLevel = 1;
inline constexpr std::uint8_t cmdTextureData = 2;
inline constexpr std::uint8_t cmdLoadClips = 8;
inline constexpr std::uint8_t cmdTimelineData = 10;
inline constexpr std::uint8_t cmdDefineSound = 15;
inline constexpr std::uint8_t cmdDefineSoundOgg = 16; // no reader in the game
inline constexpr std::uint8_t cmdDefineSoundLoop = 17;
inline constexpr std::uint8_t cmdDefineSoundRAW = 18;
inline constexpr std::uint8_t cmdWalkData = 20;
inline constexpr std::uint8_t cmdPathData = 25;
inline constexpr std::uint8_t cmdImageNames = 30;
inline constexpr std::uint8_t cmdStringPool = 31;
inline constexpr std::uint8_t cmdTimelineData2 = 40;
inline constexpr std::uint8_t cmdShapeBuffers = 41;
inline constexpr std::uint8_t cmdShapeVertexBuffer = 42; // no reader in the game
inline constexpr std::uint8_t cmdShapeIndexBuffer = 43;  // no reader in the game
inline constexpr std::uint8_t cmdPackedAssets = 102;
inline constexpr std::uint8_t cmdUseTexture = 103;

// Texture format byte of cmdTextureData: 1 is GPU-compressed data (a KTX container here); any
// other value is an image file. The writer uses 0 for image files.
inline constexpr std::uint8_t formatCompressed = 1;
inline constexpr std::uint8_t formatImageFile = 0;
} // namespace pack

// Codes of the packed assets block (payload of cmdPackedAssets).
namespace assets {
inline constexpr std::uint8_t cmdEnd = 0;
inline constexpr std::uint8_t cmdDefineImage = 3;
inline constexpr std::uint8_t cmdStartMovie = 4;
inline constexpr std::uint8_t cmdEndMovie = 5;
inline constexpr std::uint8_t cmdAddMovieTexture = 6;
inline constexpr std::uint8_t cmdAddMovieTextureWithFrame = 7;
} // namespace assets

// Codes of the definitions inside a timeline data section.
namespace section {
inline constexpr std::uint8_t cmdEnd = 0;
inline constexpr std::uint8_t cmdTimelineObject = 11;
inline constexpr std::uint8_t cmdTimelineShape = 12; // no reader in the game
inline constexpr std::uint8_t cmdTimelineShape2 = 13;
} // namespace section

// Timeline opcodes of a sprite definition.
namespace op {
inline constexpr std::uint8_t cmdEnd = 0;
inline constexpr std::uint8_t cmdPlaceObject = 1;
inline constexpr std::uint8_t cmdMoveDepth = 2;
inline constexpr std::uint8_t cmdRemoveDepth = 3;
inline constexpr std::uint8_t cmdLabel = 4;
inline constexpr std::uint8_t cmdReplaceObject = 5;
inline constexpr std::uint8_t cmdStartSound = 6;
inline constexpr std::uint8_t cmdLabelCallback = 7;
inline constexpr std::uint8_t cmdSoundVBR = 8;
inline constexpr std::uint8_t cmdSoundLNG = 9;
inline constexpr std::uint8_t cmdPlaceNamed = 10;
inline constexpr std::uint8_t cmdFPS = 30;
inline constexpr std::uint8_t cmdFPSRange = 31;
inline constexpr std::uint8_t cmdSlowFPS = 32;
inline constexpr std::uint8_t cmdStop = 33;
inline constexpr std::uint8_t cmdRelease = 34;
inline constexpr std::uint8_t cmdTouchable = 35;
inline constexpr std::uint8_t cmdHide = 36;
inline constexpr std::uint8_t cmdShow = 37;
inline constexpr std::uint8_t cmdShowFrame = 128;
} // namespace op

// Placement flags: the object kind in bits 0 to 2, then one bit per optional part.
namespace placement {
inline constexpr std::uint8_t kindMask = 7;
inline constexpr std::uint8_t kindImage = 0;
inline constexpr std::uint8_t kindTimeline = 1;
inline constexpr std::uint8_t kindShape = 2;
inline constexpr std::uint8_t hasTranslation = 8;
inline constexpr std::uint8_t hasScale = 16;
inline constexpr std::uint8_t hasSkew = 32;
inline constexpr std::uint8_t hasColour = 64;
inline constexpr std::uint8_t hasAlpha = 128; // ignored when hasColour is set
} // namespace placement

// Registry table capacities (ids run from 0 to capacity - 1) and the bounds of the shared range:
// the shared level "Univerzal" uses ids below the bound, every other level ids at or above it.
namespace limits {
inline constexpr unsigned imageCapacity = 12384;
inline constexpr unsigned timelineCapacity = 2968;
inline constexpr unsigned shapeCapacity = 3662;
inline constexpr unsigned soundCapacity = 893;
inline constexpr unsigned stringPoolCapacity = 255; // indexes 0 to 254; 255 names none
inline constexpr unsigned soundGroupCapacity = 256; // group ids 0 to 255; 0 means no group

inline constexpr unsigned sharedImageBound = 1300;
inline constexpr unsigned sharedTimelineBound = 600;
inline constexpr unsigned sharedShapeBound = 100;
inline constexpr unsigned sharedSoundBound = 400;
} // namespace limits

inline constexpr const char* sharedLevelName = "Univerzal";

} // namespace packer
