/*
 * Decodes one sprite definition into frames of operations. ParsedSprite::parse reads the frame
 * count, then gathers operations in `frame` until a show-frame opcode moves them into the result,
 * with readParts handling the optional placement fields. An end code or a FormatError finishes the
 * walk; in both cases the operations after the last shown frame are kept in `unclosed`, and an
 * error is stored instead of thrown.
 */
#include "packer/ParsedSprite.h"

#include "packer/ByteReader.h"
#include "packer/Format.h"
#include "packer/FormatError.h"

namespace packer {

namespace {
// Reads just the parts whose flag bits are set, in this fixed order, since absent parts take no
// bytes.
Placement readParts(ByteReader& in, std::uint8_t flags) {
    Placement p;
    // Braces guarantee that the two reads run left to right; ordinary call arguments would not.
    if (flags & placement::hasTranslation) p.translation = Placement::Pair{in.f32(), in.f32()};
    if (flags & placement::hasScale) p.scale = Placement::Pair{in.f32(), in.f32()};
    if (flags & placement::hasSkew) p.skew = Placement::Pair{in.f32(), in.f32()};
    if (flags & placement::hasColour) {
        std::array<float, 8> values{};
        for (float& v : values)
            v = in.f32();
        p.colour = values;
    } else if (flags & placement::hasAlpha) {
        p.alpha = in.u8();
    }
    return p;
}
} // namespace

ParsedSprite ParsedSprite::parse(ByteSpan definition) {
    ParsedSprite sprite;
    ByteReader in(definition);
    std::vector<ParsedOp> frame;
    try {
        // The count as declared; it is not compared here with the number of frames found.
        sprite.frameCount = in.u16();
        while (true) {
            ParsedOp o;
            o.offset = in.offset();
            o.opcode = in.u8();
            switch (o.opcode) {
            case op::cmdEnd:
                sprite.ended = true;
                sprite.unclosed = std::move(frame);
                sprite.trailing = in.remaining();
                return sprite;
            case op::cmdShowFrame:
                sprite.frames.push_back(std::move(frame));
                // Puts the moved-from vector into a known empty state for the next frame.
                frame.clear();
                // Skips the push at the bottom of the loop, so the frame marker itself is not
                // stored as an operation.
                continue;
            case op::cmdPlaceNamed:
                o.text = in.u8();
                // A named placement is one extra byte ahead of the layout shared by place and
                // replace.
                [[fallthrough]];
            case op::cmdPlaceObject:
            case op::cmdReplaceObject:
                o.id = in.u16();
                o.depth = in.u16();
                o.flags = in.u8();
                o.parts = readParts(in, o.flags);
                break;
            case op::cmdMoveDepth:
                o.depth = in.u16();
                o.flags = in.u8();
                o.parts = readParts(in, o.flags);
                break;
            case op::cmdRemoveDepth:
                o.depth = in.u16();
                break;
            case op::cmdLabel:
                o.text = in.u8();
                break;
            case op::cmdStartSound:
                o.soundId = in.u16();
                o.loops = in.u16();
                o.group = in.u8();
                o.leftGain = in.u16();
                o.rightGain = in.u16();
                break;
            case op::cmdSoundVBR:
                o.text = in.u8();
                o.variants = in.u8();
                // A nonzero byte announces a group name in the next byte; after a zero, no such
                // byte follows and the field stays untouched.
                if (in.u8() != 0) o.groupName = in.u8();
                break;
            case op::cmdSoundLNG:
                o.text = in.u8();
                if (in.u8() != 0) o.groupName = in.u8();
                break;
            case op::cmdFPS:
            case op::cmdSlowFPS:
                o.value = in.u8();
                break;
            case op::cmdFPSRange:
                o.value = in.u8();
                o.spread = in.u8();
                break;
            // These opcodes carry no operands, but are still recorded with their offset.
            case op::cmdLabelCallback:
            case op::cmdStop:
            case op::cmdRelease:
            case op::cmdTouchable:
            case op::cmdHide:
            case op::cmdShow:
                break;
            default:
                throw FormatError(o.offset, "unknown opcode " + std::to_string(o.opcode));
            }
            frame.push_back(o);
        }
    } catch (const FormatError& e) {
        // The operation being read when the error struck is dropped; the complete ones before it
        // are kept.
        sprite.unclosed = std::move(frame);
        sprite.error = ParseError{e.offset(), e.detail()};
    }
    return sprite;
}

} // namespace packer
