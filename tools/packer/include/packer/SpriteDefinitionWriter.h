#pragma once
#include "packer/ByteWriter.h"
#include "packer/Bytes.h"
#include "packer/Placement.h"

#include <cstdint>
#include <optional>

namespace packer {

// Writes one sprite definition (timeline block) opcode by opcode, with numeric operands: ids,
// depths and string pool indexes as they go into the stream. The frame count is the number of
// cmdShowFrame written unless set explicitly. Nothing is checked here, so tests can also write
// streams the interpreters must reject; the Timeline builder produces well-formed ones.
class SpriteDefinitionWriter {
public:
    SpriteDefinitionWriter& placeObject(std::uint8_t kind, std::uint16_t id, std::uint16_t depth,
                                        const Placement& parts = {});
    SpriteDefinitionWriter& placeNamed(std::uint8_t name, std::uint8_t kind, std::uint16_t id,
                                       std::uint16_t depth, const Placement& parts = {});
    SpriteDefinitionWriter& replaceObject(std::uint8_t kind, std::uint16_t id, std::uint16_t depth,
                                          const Placement& parts = {});
    SpriteDefinitionWriter& moveDepth(std::uint16_t depth, const Placement& parts);
    SpriteDefinitionWriter& removeDepth(std::uint16_t depth);
    SpriteDefinitionWriter& label(std::uint8_t text);
    SpriteDefinitionWriter& labelCallback();
    SpriteDefinitionWriter& startSound(std::uint16_t sound, std::uint16_t loops, std::uint8_t group,
                                       std::uint16_t leftGain, std::uint16_t rightGain);
    SpriteDefinitionWriter& soundVBR(std::uint8_t name, std::uint8_t variants,
                                     std::optional<std::uint8_t> group);
    SpriteDefinitionWriter& soundLNG(std::uint8_t name, std::optional<std::uint8_t> group);
    SpriteDefinitionWriter& fps(std::uint8_t rate);
    SpriteDefinitionWriter& fpsRange(std::uint8_t base, std::uint8_t spread);
    SpriteDefinitionWriter& slowFps(std::uint8_t limit);
    SpriteDefinitionWriter& stop();
    SpriteDefinitionWriter& release();
    SpriteDefinitionWriter& touchable();
    SpriteDefinitionWriter& hide();
    SpriteDefinitionWriter& show();
    SpriteDefinitionWriter& showFrame();
    SpriteDefinitionWriter& end();
    // Any byte, for streams with an opcode outside the table.
    SpriteDefinitionWriter& raw(std::uint8_t byte);

    SpriteDefinitionWriter& setFrameCount(std::uint16_t count) {
        mFrameCount = count;
        return *this;
    }
    std::uint16_t frameCount() const;

    // The u16 frame count, then the stream as written.
    Bytes bytes() const;

private:
    SpriteDefinitionWriter& placement(std::uint8_t opcode, std::uint8_t kind, std::uint16_t id,
                                      std::uint16_t depth, const Placement& parts);
    SpriteDefinitionWriter& placementRecord(std::uint16_t id, std::uint16_t depth, std::uint8_t flags,
                                            const Placement& parts);
    ByteWriter mStream;
    unsigned mShownFrames = 0;
    std::optional<std::uint16_t> mFrameCount;
};

} // namespace packer
