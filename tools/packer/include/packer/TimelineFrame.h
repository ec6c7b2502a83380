#pragma once
#include "packer/ObjectRef.h"
#include "packer/Placement.h"
#include "packer/TimelineOp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace packer {

// The opcodes of one frame in the order they are added; the Timeline closes each frame with
// cmdShowFrame. Every call returns the frame, so a frame reads as one chain of calls.
class TimelineFrame {
public:
    TimelineFrame& place(const ObjectRef& object, std::uint16_t depth, const Placement& parts = {});
    TimelineFrame& placeNamed(std::string childName, const ObjectRef& object, std::uint16_t depth,
                              const Placement& parts = {});
    TimelineFrame& replace(const ObjectRef& object, std::uint16_t depth, const Placement& parts = {});
    TimelineFrame& move(std::uint16_t depth, const Placement& parts);
    TimelineFrame& remove(std::uint16_t depth);
    TimelineFrame& label(std::string text);
    TimelineFrame& labelCallback();
    // cmdStartSound; gains are value / 32768. A group name is looked up (or declared) in the level's
    // sound groups; groupId writes an id as given instead.
    TimelineFrame& startSound(const SoundRef& sound, std::uint16_t loops = 0, std::string group = {},
                              std::uint16_t leftGain = 32768, std::uint16_t rightGain = 32768);
    TimelineFrame& startSoundInGroup(const SoundRef& sound, std::uint8_t groupId, std::uint16_t loops = 0,
                                     std::uint16_t leftGain = 32768, std::uint16_t rightGain = 32768);
    // cmdSoundVBR: one of `variants` numbered variants of the sound name ("Univerzal/SkretLek01v").
    TimelineFrame& soundVariation(std::string soundName, std::uint8_t variants, std::string group = {});
    // cmdSoundLNG: a sound by its full name ("Nora/MusicJezevec").
    TimelineFrame& sound(std::string soundName, std::string group = {});
    TimelineFrame& fps(std::uint8_t rate);
    TimelineFrame& fpsRange(std::uint8_t base, std::uint8_t spread);
    TimelineFrame& slowFps(std::uint8_t limit);
    TimelineFrame& stop();
    TimelineFrame& release();
    TimelineFrame& touchable();
    TimelineFrame& hide();
    TimelineFrame& show();
    // Any opcode byte with no operands, for streams the interpreters must reject.
    TimelineFrame& rawOpcode(std::uint8_t opcode);

    // Sets where the last added op was described (a JSON path); build errors quote it.
    TimelineFrame& origin(std::string where);

    const std::vector<TimelineOp>& ops() const { return mOps; }

private:
    TimelineOp& add(std::uint8_t opcode);
    std::vector<TimelineOp> mOps;
};

} // namespace packer
