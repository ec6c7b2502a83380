/*
 * Decodes placement and move records, applies them to display objects and obtains the object that
 * a placement asks for. A read method has to fill the record before an apply method uses it, and
 * flags decides in both which parts count. Obtaining a timeline can lead to further placements
 * while the first is still under way, so the ids being requested are kept on a stack shared by all
 * placements.
 */
#include "display/TimelinePlacement.h"

#include "core/Assets.h"
#include "display/TimelineBudget.h"
#include "display/TimelineObject.h"
#include "display/TimelineReader.h"
#include "display/TimelineShape2.h"
#include "platform/display/ColorMatrixFilter.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Matrix.h"

#include <array>
#include <stdexcept>
#include <string>

namespace pellimor {

void TimelinePlacement::readPlacement(TimelineReader& reader, bool named) {
    nameIndex = named ? reader.u8() : 0;
    id = reader.u16();
    depth = reader.u16();
    flags = reader.u8();
    readParts(reader);
}

void TimelinePlacement::readMove(TimelineReader& reader) {
    depth = reader.u16();
    flags = reader.u8();
    readParts(reader);
}

void TimelinePlacement::readParts(TimelineReader& reader) {
    // The defaults come first so that a record read into a second time keeps nothing of the first:
    // absent parts read as the identity matrix and full alpha. The colour values may stay stale,
    // since they are used only when kColour is set.
    tx = ty = b = c = 0;
    a = d = 1;
    alpha = 255;
    if (hasTranslation()) {
        tx = reader.f32();
        ty = reader.f32();
    }
    if (hasScale()) {
        a = reader.f32();
        d = reader.f32();
    }
    if (hasSkew()) {
        b = reader.f32();
        c = reader.f32();
    }
    if (hasColour()) {
        for (float& v : colour)
            v = reader.f32();
    } else if (flags & kAlpha) {
        alpha = reader.u8();
    }
}

// The sizes must match what readParts consumes, or the reader would land inside an operand. Flags
// 8 + 16 + 128 give 8 + 8 + 1 = 17 bytes; with 64 set as well, the 32 colour bytes take the place
// of the alpha byte, 48 in all.
void TimelinePlacement::skipParts(TimelineReader& reader, std::uint8_t flags) {
    std::uint32_t n = 0;
    if (flags & kTranslation) n += 8;
    if (flags & kScale) n += 8;
    if (flags & kSkew) n += 8;
    if (flags & kColour)
        n += 32;
    else if (flags & kAlpha)
        n += 1;
    reader.skip(n);
}

namespace {
void setColour(platform::DisplayObject& object, const float values[8], bool reuseFilter) {
    platform::Filter* current = object.filter();
    // A move writes into the colour-matrix filter already on the object. A placement, or a filter
    // of another kind, takes the path below, where the old filter goes back to its pool before the
    // new one is set.
    if (reuseFilter && current && current->kind() == platform::Filter::Kind::ColorMatrix) {
        static_cast<platform::ColorMatrixFilter*>(current)->setValues(values);
        return;
    }
    object.returnFilterToPool();
    std::shared_ptr<platform::ColorMatrixFilter> filter = platform::ColorMatrixFilter::fromPool();
    filter->setValues(values);
    object.setFilter(std::move(filter));
}
} // namespace

void TimelinePlacement::applyPlacement(platform::DisplayObject& object, platform::Matrix& scratch) const {
    scratch.setTo(a, b, c, d, tx, ty);
    object.setTransformationMatrix(scratch);
    if (hasColour())
        setColour(object, colour, false);
    else
        object.setAlpha(hasAlpha() ? alpha / 255.0 : 1.0);
}

void TimelinePlacement::applyMove(platform::DisplayObject& object) const {
    if (flags & (kTranslation | kScale | kSkew)) {
        // Starting from the object's current matrix preserves the parts that the move leaves out:
        // a move with a translation alone changes tx and ty and keeps scale and skew.
        platform::Matrix m = object.transformationMatrix();
        if (hasTranslation()) {
            m.tx = tx;
            m.ty = ty;
        }
        if (hasScale()) {
            m.a = a;
            m.d = d;
        }
        if (hasSkew()) {
            m.b = b;
            m.c = c;
        }
        object.setTransformationMatrix(m);
    }
    if (hasColour())
        setColour(object, colour, true);
    else if (hasAlpha())
        object.setAlpha(alpha / 255.0);
}

namespace {
// The timeline ids being requested by placements now, outermost first.
std::array<std::uint16_t, TimelinePlacement::kMaxNesting> sRequesting;
int sRequestDepth = 0;

std::shared_ptr<platform::DisplayObject> requestTimeline(std::uint16_t id, bool touchable,
                                                         const TimelineReader& reader) {
    for (int i = 0; i < sRequestDepth; ++i)
        if (sRequesting[static_cast<std::size_t>(i)] == id)
            reader.failNamed("places timeline " + std::to_string(id) + " inside itself");
    if (sRequestDepth >= TimelinePlacement::kMaxNesting) reader.failNamed("nesting too deep");
    // The id stays on the stack during the registry call below, which may come back here for
    // nested placements. Pop takes it off on return and also when an exception passes through, so
    // a failed build leaves the depth as it found it.
    sRequesting[static_cast<std::size_t>(sRequestDepth++)] = id;
    struct Pop {
        ~Pop() { --sRequestDepth; }
    } pop;
    return Assets::getTimelineObjectByID(id, touchable);
}

// The placer's own id is not looked at: while its first build runs it may still carry the id of its
// last use (the class pools recycle), and a placement of itself is the request chain's to refuse
// then. Its ancestors are in the tree with the ids they were placed with.
void refuseInsideItself(std::uint16_t id, const TimelineReader& reader, const platform::DisplayObject& placer) {
    for (const platform::DisplayObject* o = placer.parent(); o; o = o->parent())
        if (o->id() == id && dynamic_cast<const TimelineObject*>(o))
            reader.failNamed("places timeline " + std::to_string(id) + " inside itself");
}
} // namespace

std::shared_ptr<platform::DisplayObject> TimelinePlacement::requestObject(bool touchable,
                                                                          const TimelineReader& reader,
                                                                          const platform::DisplayObject& placer) const {
    TimelineBudget::object(reader);
    std::shared_ptr<platform::DisplayObject> object;
    switch (kind()) {
    case kKindImage:
        object = Assets::getTimelineImageByID(id, touchable);
        break;
    case kKindTimeline:
        refuseInsideItself(id, reader, placer);
        object = requestTimeline(id, touchable, reader);
        break;
    case kKindShape:
        object = Assets::getTimelineShapeByID(id);
        break;
    default:
        throw std::runtime_error("UNKNOWN OBJ");
    }
    // An id without an object ends in the same error as an unknown kind, so the returned pointer
    // is never null.
    if (!object) throw std::runtime_error("UNKNOWN OBJ");
    return object;
}

} // namespace pellimor
