/*
 * Collects the content of one level and turns it into four binary packs. The adding methods check
 * names and settle ids at once, so later references can be made by name, while build() does the
 * work that needs the whole level: atlas layout, shape buffers, name lookup and timeline encoding.
 * Encoding the timelines fills the string and group tables, so those tables are written out after
 * it. A level that borrows from a shared level gets that level's names from an earlier build()
 * result, so the shared level has to be built first.
 */
#include "packer/Level.h"

#include "packer/Error.h"
#include "packer/Format.h"
#include "packer/PackWriter.h"
#include "packer/PackedAssetsWriter.h"
#include "packer/SpriteDefinitionWriter.h"
#include "packer/TextureEncoding.h"
#include "packer/TimelineSectionWriter.h"

#include <algorithm>
#include <limits>

namespace packer {

namespace {
// Indexes 0 to 65535 reach exactly 65536 vertices. build() opens a new buffer rather than go past
// this, which keeps its cast to 16 bits lossless.
constexpr std::size_t maxBufferVertices = 65536; // u16 indexes
// The star mesh goes out as raw blocks under these two names, so build() refuses a user's raw
// block with either name when a star field is set.
const char* const starVertexBlock = "HvezdyVB";
const char* const starIndexBlock = "HvezdyIB";

// Sorts pointers, not items, so the level stays untouched and the result is valid only as long as
// the deque's elements are. Items with equal ids keep the order in which they were added.
template <class T> std::vector<const T*> byId(const std::deque<T>& items) {
    std::vector<const T*> sorted;
    for (const T& item : items)
        sorted.push_back(&item);
    std::stable_sort(sorted.begin(), sorted.end(), [](const T* a, const T* b) { return a->id() < b->id(); });
    return sorted;
}

std::string inQuotes(const std::string& s) {
    return "\"" + s + "\"";
}
} // namespace

// Members are initialised in the order of their declaration in the class: mShared reads mName and
// the id pools read both, so those two must stay declared ahead of the pools. The argument is
// moved from, so the checks in the body look at mName.
Level::Level(std::string name)
    : mName(std::move(name)), mShared(mName == sharedLevelName), mImageIds(IdKind::Image, mName, mShared),
      mTimelineIds(IdKind::Timeline, mName, mShared), mShapeIds(IdKind::Shape, mName, mShared),
      mSoundIds(IdKind::Sound, mName, mShared) {
    if (mName.empty()) throw Error("a level needs a name");
    // A slash separates the level from the rest of a name, as in soundId(), so a level name with
    // one would make prefixes ambiguous.
    if (mName.find('/') != std::string::npos) throw Error("level name " + inQuotes(mName) + " holds a slash");
}

// build() takes these by position: 0 and 1 are the rgba packs, 2 and 3 the plain ones. Reordering
// the list would put the bytes under the wrong names.
std::vector<std::string> Level::packNames(const std::string& level) {
    return {"rgba/" + level + "_A", "rgba/" + level + "_B", level + "_A", level + "_B"};
}

Atlas& Level::atlas(std::string textureName, TextureFormat format) {
    if (textureName.empty()) throw Error("level " + mName + ": an atlas needs a texture name");
    // build() writes both the texture and the block of image positions under the texture name, so
    // that name has to be unique within the level.
    for (const Atlas& a : mAtlases)
        if (a.textureName() == textureName)
            throw Error("level " + mName + " has two atlases named " + inQuotes(textureName));
    return mAtlases.emplace_back(*this, std::move(textureName), format);
}

// Images are keyed by their full name, unlike shapes and timelines, which are compared by the name
// as given. The duplicate check comes before the id pool is touched, so a refused image uses up no
// id.
std::uint16_t Level::registerImage(const std::string& path, std::optional<std::uint16_t> id) {
    if (path.empty()) throw Error("level " + mName + ": an image needs a name");
    std::string full = fullName(path);
    if (mImagesByName.count(full)) throw Error("image " + inQuotes(full) + " is defined twice");
    std::string owner = "image " + inQuotes(full);
    // A requested id goes through claim() first and the comma operator then yields that same id.
    // Without a request, allocate() picks one. If the pool throws, the name has not been recorded
    // yet.
    unsigned given = id ? (mImageIds.claim(*id, owner), *id) : mImageIds.allocate(owner);
    mImagesByName.emplace(full, static_cast<std::uint16_t>(given));
    return static_cast<std::uint16_t>(given);
}

// The shape comes back empty of polygons unless the caller adds them, and build() refuses a shape
// without any. Shapes live in a deque, so the returned reference survives later additions.
Shape& Level::shape(std::string name, std::optional<std::uint16_t> id) {
    if (name.empty()) throw Error("level " + mName + ": a shape needs a name");
    if (shapeId(name)) throw Error("level " + mName + " has two shapes named " + inQuotes(name));
    std::string owner = "shape " + inQuotes(name);
    unsigned given = id ? (mShapeIds.claim(*id, owner), *id) : mShapeIds.allocate(owner);
    return mShapes.emplace_back(std::move(name), static_cast<std::uint16_t>(given));
}

// The caller fills the timeline through the returned reference, which stays valid while more are
// added. build() orders timelines by id, so the order of these calls does not decide the order in
// the pack.
Timeline& Level::timeline(std::string name, std::optional<std::uint16_t> id) {
    if (name.empty()) throw Error("level " + mName + ": a timeline needs a name");
    if (timelineId(name)) throw Error("level " + mName + " has two timelines named " + inQuotes(name));
    std::string owner = "timeline " + inQuotes(name);
    unsigned given = id ? (mTimelineIds.claim(*id, owner), *id) : mTimelineIds.allocate(owner);
    return mTimelines.emplace_back(std::move(name), static_cast<std::uint16_t>(given));
}

// The name is stored and packed as given. Its full form serves as the owner text for the id pool
// and as the key in the names that build() hands to other levels.
std::uint16_t Level::sound(std::string name, Bytes mp3, std::optional<std::uint16_t> id) {
    if (name.empty()) throw Error("level " + mName + ": a sound needs a name");
    if (soundId(name)) throw Error("level " + mName + " has two sounds named " + inQuotes(name));
    std::string owner = "sound " + inQuotes(fullName(name));
    unsigned given = id ? (mSoundIds.claim(*id, owner), *id) : mSoundIds.allocate(owner);
    mSounds.push_back(Sound{std::move(name), static_cast<std::uint16_t>(given), std::move(mp3)});
    return static_cast<std::uint16_t>(given);
}

// Loops have no id, so the name is their sole key. build() checks it once more against the loops
// of the shared level.
void Level::soundLoop(std::string name, Bytes mp3) {
    if (name.empty()) throw Error("level " + mName + ": a sound loop needs a name");
    for (const Block& b : mLoops)
        if (b.name == name) throw Error("level " + mName + " has two sound loops named " + inQuotes(name));
    mLoops.push_back(Block{std::move(name), std::move(mp3)});
}

// A clash with the star field's block names is left to build(), because the star field may be set
// after this call.
void Level::rawBlock(std::string name, Bytes data) {
    if (name.empty()) throw Error("level " + mName + ": a raw data block needs a name");
    for (const Block& b : mRawBlocks)
        if (b.name == name)
            throw Error("level " + mName + " has two raw data blocks named " + inQuotes(name));
    mRawBlocks.push_back(Block{std::move(name), std::move(data)});
}

// Naming a group twice is allowed and has no effect, unlike the other adding methods. Groups
// listed here are interned before those that timelines mention, in the order of these calls.
void Level::soundGroup(std::string name) {
    if (name.empty()) throw Error("level " + mName + ": a sound group needs a name");
    if (std::find(mGroups.begin(), mGroups.end(), name) == mGroups.end()) mGroups.push_back(std::move(name));
}

// The image name is looked up in build(), so the image may be registered after this call.
void Level::starField(std::string imageName, std::vector<Star> stars) {
    if (mStarField) throw Error("level " + mName + " has a star field already");
    mStarField = StarFieldSpec{std::move(imageName), std::move(stars)};
}

// Tries the name as it stands first, so a full name is found directly, and then the full form of a
// short name.
std::optional<std::uint16_t> Level::imageId(const std::string& name) const {
    if (auto it = mImagesByName.find(name); it != mImagesByName.end()) return it->second;
    if (auto it = mImagesByName.find(fullName(name)); it != mImagesByName.end()) return it->second;
    return std::nullopt;
}

// Looks at this level alone. timeline() relies on it to refuse duplicates, and build() falls back
// to the shared level when it finds nothing.
std::optional<std::uint16_t> Level::timelineId(const std::string& name) const {
    for (const Timeline& t : mTimelines)
        if (t.name() == name) return t.id();
    return std::nullopt;
}

std::optional<std::uint16_t> Level::shapeId(const std::string& name) const {
    for (const Shape& s : mShapes)
        if (s.name() == name) return s.id();
    return std::nullopt;
}

// Accepts a name with or without this level's prefix. In level "cave", both "cave/drip" and "drip"
// look for "drip", while "other/drip" is compared whole.
std::optional<std::uint16_t> Level::soundId(const std::string& name) const {
    std::string prefix = mName + "/";
    std::string bare = name.starts_with(prefix) ? name.substr(prefix.size()) : name;
    for (const Sound& s : mSounds)
        if (s.name == bare) return s.id;
    return std::nullopt;
}

// Gives null when there is no such timeline. The pointer leads into the deque and stays valid as
// timelines are added.
Timeline* Level::findTimeline(const std::string& name) {
    for (Timeline& t : mTimelines)
        if (t.name() == name) return &t;
    return nullptr;
}

// Leaves the level unchanged, and an Error thrown anywhere means no result at all. A null shared
// pointer means that names resolve within this level only.
Level::Built Level::build(const SharedNames* shared) const {
    Built out;
    // An alias into the result: strings and groups interned while timelines are encoded end up in
    // the names that are returned.
    SharedNames& names = out.names;
    names.level = mName;
    if (shared) {
        // Has to come before the first intern() call, since it replaces both tables with ones that
        // carry on from the shared level's.
        names.strings = shared->strings.continued();
        names.groups = shared->groups.continued();
        // Timelines, loops and textures must not reuse a shared name. Shapes and sounds are not
        // checked here, because the lookups below prefer this level's own.
        for (const Timeline& t : mTimelines)
            if (shared->timelines.count(t.name()))
                throw Error((t.origin().empty() ? std::string() : t.origin() + ": ") + "timeline " +
                            inQuotes(t.name()) + " of level " + mName + " has the name of a timeline of " +
                            shared->level + " (the game keeps one id per timeline name)");
        for (const Block& b : mLoops)
            if (shared->loops.count(b.name))
                throw Error("sound loop " + inQuotes(b.name) + " of level " + mName +
                            " has the name of a loop of " + shared->level +
                            " (loops are found by their bare name)");
        for (const Atlas& a : mAtlases)
            if (shared->textures.count(a.textureName()))
                throw Error("atlas " + inQuotes(a.textureName()) + " of level " + mName +
                            " has the name of a texture of " + shared->level +
                            " (the game keeps one texture per name)");
    }
    for (const std::string& g : mGroups)
        names.groups.intern(g, mName);

    // Atlases.
    std::vector<Atlas::Layout> layouts;
    // layouts[a] belongs to mAtlases[a]. The texture, the image positions and the star field's
    // coordinates all read this one layout, so they agree with each other.
    for (const Atlas& a : mAtlases)
        layouts.push_back(a.layout());

    // Shape buffers.
    struct ShapeRun {
        std::uint16_t id;
        std::uint8_t buffer;
        // firstIndex counts indexes within the buffer, not bytes or triangles. A shape of 2
        // triangles placed after 30 indexes has firstIndex 30 and triangles 2.
        std::uint32_t firstIndex, triangles;
    };
    std::vector<PackWriter::ShapeBuffer> buffers;
    std::vector<ShapeRun> runs;
    for (const Shape* shape : byId(mShapes)) {
        std::string where = "shape " + inQuotes(shape->name()) + " of level " + mName;
        // Each shape is first gathered into its own arrays, because its total vertex count decides
        // which buffer it goes into.
        if (shape->polygons().empty()) throw Error(where + " has no polygons");
        std::vector<float> vertices;
        std::vector<std::uint32_t> indexes;
        for (std::size_t p = 0; p < shape->polygons().size(); ++p) {
            const Shape::Polygon& polygon = shape->polygons()[p];
            std::vector<std::uint32_t> local;
            try {
                local = triangulate(polygon.points);
            } catch (const Error& e) {
                throw Error((polygon.origin.empty() ? "polygon " + std::to_string(p + 1) + " of " + where
                                                    : polygon.origin) +
                            ": " + e.what());
            }
            // A vertex is six floats: x, y and four colour parts. After a first polygon of 4
            // points there are 24 floats, so the second has base 4 and its local index 2 becomes
            // 6.
            auto base = static_cast<std::uint32_t>(vertices.size() / 6);
            // Colour is stored per vertex, so polygons share no vertices even where their corners
            // meet.
            for (const Point& pt : polygon.points)
                vertices.insert(vertices.end(), {pt.x, pt.y, polygon.colour.r, polygon.colour.g,
                                                 polygon.colour.b, polygon.colour.a});
            for (std::uint32_t i : local)
                indexes.push_back(base + i);
        }
        std::size_t count = vertices.size() / 6;
        // Must be checked on its own: a shape this large would not fit even in a fresh buffer.
        if (count > maxBufferVertices) throw Error(where + " has more than 65536 vertices");
        // A shape is kept whole, and only the last buffer is tried. With 65000 vertices in it, a
        // shape of 1000 would reach 66000, so a new buffer starts and the remaining 536 places
        // stay empty.
        if (buffers.empty() || buffers.back().vertices.size() / 6 + count > maxBufferVertices) {
            // The buffer number is stored in 8 bits. The test runs before a buffer is added, so
            // numbers go from 0 to 254.
            if (buffers.size() == std::numeric_limits<std::uint8_t>::max())
                throw Error(where + " needs a 256th shape buffer (255 at most)");
            buffers.emplace_back();
        }
        PackWriter::ShapeBuffer& buffer = buffers.back();
        // Both this base and the run's firstIndex must be read before the shape is appended, or
        // they would point past its own data.
        auto base = static_cast<std::uint32_t>(buffer.vertices.size() / 6);
        ShapeRun run{shape->id(), static_cast<std::uint8_t>(buffers.size() - 1),
                     static_cast<std::uint32_t>(buffer.indexes.size()),
                     static_cast<std::uint32_t>(indexes.size() / 3)};
        buffer.vertices.insert(buffer.vertices.end(), vertices.begin(), vertices.end());
        // The second shift, from shape to buffer: with 100 vertices already there, index 6 becomes
        // 106. The limit above keeps the sum within 65535.
        for (std::uint32_t i : indexes)
            buffer.indexes.push_back(static_cast<std::uint16_t>(base + i));
        runs.push_back(run);
    }

    // Name resolution: this level's definitions first, then the shared level's.
    auto resolveObject = [&](const ObjectRef& ref) -> std::uint16_t {
        // An explicit id wins and is not compared with the known objects, which also lets kinds
        // without names be placed.
        if (ref.id) return *ref.id;
        std::optional<std::uint16_t> id;
        const char* kind = "object";
        switch (ref.kind) {
        case placement::kindImage:
            kind = "image";
            // The exact name is tried in this level, then in the shared one, and only then the
            // full form within this level. An exact shared name therefore wins over a short local
            // one.
            if (auto it = mImagesByName.find(ref.name); it != mImagesByName.end())
                id = it->second;
            else if (shared && shared->images.count(ref.name))
                id = shared->images.at(ref.name);
            else
                id = imageId(ref.name);
            break;
        case placement::kindTimeline:
            kind = "timeline";
            id = timelineId(ref.name);
            if (!id && shared && shared->timelines.count(ref.name)) id = shared->timelines.at(ref.name);
            break;
        case placement::kindShape:
            kind = "shape";
            id = shapeId(ref.name);
            if (!id && shared && shared->shapes.count(ref.name)) id = shared->shapes.at(ref.name);
            break;
        default:
            throw Error("object kind " + std::to_string(ref.kind) + " is placed by id only");
        }
        if (!id) throw Error(std::string("unknown ") + kind + " " + inQuotes(ref.name));
        return *id;
    };
    auto resolveSound = [&](const SoundRef& ref) -> std::uint16_t {
        if (ref.id) return *ref.id;
        if (auto id = soundId(ref.name)) return *id;
        // Shared sounds are keyed by their full names, so the reference must use that form.
        if (shared && shared->sounds.count(ref.name)) return shared->sounds.at(ref.name);
        throw Error("unknown sound " + inQuotes(ref.name));
    };
    // Enters the name in both tables: in the groups so that the section lists it, and in the
    // strings because these ops carry a string index. An empty name gives no value.
    auto groupString = [&](const std::string& group) -> std::optional<std::uint8_t> {
        if (group.empty()) return std::nullopt;
        names.groups.intern(group, mName);
        return names.strings.intern(group, mName);
    };

    // Sprite definitions.
    TimelineSectionWriter section;
    for (const Timeline* t : byId(mTimelines)) {
        std::string where = "timeline " + inQuotes(t->name()) + " of level " + mName;
        // A timeline's own origin, when set, replaces the general description in messages.
        if (!t->origin().empty()) where = t->origin();
        if (t->frameCount() == 0) throw Error(where + " has no frames");
        if (t->frameCount() > std::numeric_limits<std::uint16_t>::max())
            throw Error(where + " has over 65535 frames");
        SpriteDefinitionWriter w;
        for (std::size_t f = 0; f < t->frameCount(); ++f) {
            const TimelineFrame& frame = t->frames()[f];
            for (std::size_t k = 0; k < frame.ops().size(); ++k) {
                const TimelineOp& o = frame.ops()[k];
                try {
                    // A bare op is written as its opcode alone, and whatever operands it holds are
                    // ignored.
                    if (o.bare) {
                        w.raw(o.opcode);
                        continue;
                    }
                    switch (o.opcode) {
                    case op::cmdPlaceObject:
                        w.placeObject(o.object.kind, resolveObject(o.object), o.depth, o.parts);
                        break;
                    case op::cmdPlaceNamed: {
                        std::uint16_t id = resolveObject(o.object);
                        w.placeNamed(names.strings.intern(o.text, mName), o.object.kind, id, o.depth,
                                     o.parts);
                        break;
                    }
                    case op::cmdReplaceObject:
                        w.replaceObject(o.object.kind, resolveObject(o.object), o.depth, o.parts);
                        break;
                    case op::cmdMoveDepth:
                        w.moveDepth(o.depth, o.parts);
                        break;
                    case op::cmdRemoveDepth:
                        w.removeDepth(o.depth);
                        break;
                    case op::cmdLabel:
                        w.label(names.strings.intern(o.text, mName));
                        break;
                    case op::cmdLabelCallback:
                        w.labelCallback();
                        break;
                    case op::cmdStartSound: {
                        std::uint16_t sound = resolveSound(o.sound);
                        // This op carries the group's id, not a string index: an explicit id
                        // first, 0 when no group is given, otherwise the id from the group table.
                        std::uint8_t group = o.groupId         ? *o.groupId
                                             : o.group.empty() ? 0
                                                               : names.groups.intern(o.group, mName);
                        w.startSound(sound, o.loops, group, o.leftGain, o.rightGain);
                        break;
                    }
                    case op::cmdSoundVBR: {
                        // Interned in a statement of its own because C++ does not fix the order in
                        // which arguments are evaluated. groupString() interns too, so a single
                        // call could number the strings differently from one compiler to another.
                        std::uint8_t name = names.strings.intern(o.text, mName);
                        w.soundVBR(name, o.value, groupString(o.group));
                        break;
                    }
                    case op::cmdSoundLNG: {
                        std::uint8_t name = names.strings.intern(o.text, mName);
                        w.soundLNG(name, groupString(o.group));
                        break;
                    }
                    case op::cmdFPS:
                        w.fps(o.value);
                        break;
                    case op::cmdFPSRange:
                        w.fpsRange(o.value, o.spread);
                        break;
                    case op::cmdSlowFPS:
                        w.slowFps(o.value);
                        break;
                    default:
                        // An opcode with no case above is written without operands.
                        w.raw(o.opcode);
                        break;
                    }
                } catch (const Error& e) {
                    // Adds the place to errors from name lookup and encoding. Frames and ops are
                    // counted from 1, so f = 0 and k = 2 read "frame 1, op 3".
                    std::string at = o.origin.empty() ? where + ", frame " + std::to_string(f + 1) + ", op " +
                                                            std::to_string(k + 1)
                                                      : o.origin;
                    throw Error(at + ": " + e.what());
                }
            }
            // Written for each frame, even one without ops, so the number of these matches the
            // frame count.
            w.showFrame();
        }
        w.end();
        section.timelineObject(t->id(), w.bytes());
    }
    for (const ShapeRun& r : runs)
        section.shape(r.id, r.buffer, r.firstIndex, r.triangles);
    for (const Timeline* t : byId(mTimelines))
        if (t->named()) section.name(t->id(), t->name());
    // Has to follow the timeline loop, which may still intern new groups.
    for (const auto& [id, name] : names.groups.added())
        section.soundGroup(id, name);

    // Star field.
    std::optional<StarMesh> stars;
    if (mStarField) {
        // Searches this level only, since the mesh needs a position in one of its own atlases. An
        // unknown name leaves id empty, skips the loop and ends in the same error as an image that
        // no atlas holds.
        std::optional<std::uint16_t> id = imageId(mStarField->image);
        std::optional<UvRect> uv;
        for (std::size_t a = 0; a < mAtlases.size() && id && !uv; ++a)
            for (std::size_t i = 0; i < mAtlases[a].images().size(); ++i)
                if (mAtlases[a].images()[i].id == *id) {
                    const Rect& r = layouts[a].images[i];
                    float w = static_cast<float>(layouts[a].width), h = static_cast<float>(layouts[a].height);
                    // Turns pixels into fractions of the atlas: an image at x = 64 and 32 wide in
                    // an atlas 256 wide spans 0.25 to 0.375.
                    uv = UvRect{r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h};
                    break;
                }
        if (!uv)
            throw Error("the star field of level " + mName + " uses image " + inQuotes(mStarField->image) +
                        ", which no atlas of the level holds");
        for (const Block& b : mRawBlocks)
            if (b.name == starVertexBlock || b.name == starIndexBlock)
                throw Error("level " + mName + " has a star field and a raw data block " + inQuotes(b.name));
        stars = starMesh(mStarField->stars, *uv);
    }

    // The four packs.
    PackWriter rgbaA, rgbaB, packA, packB;
    // rgbaB receives nothing beyond this, yet it is still returned, so a level yields four packs
    // whatever it holds.
    for (PackWriter* p : {&rgbaA, &rgbaB, &packA, &packB})
        p->useLevel(mName);

    for (std::size_t a = 0; a < mAtlases.size(); ++a) {
        const Atlas& atlas = mAtlases[a];
        Bytes data = encodeTexture(layouts[a].picture, atlas.format());
        rgbaA.textureData(
            atlas.textureName(),
            atlas.format() == TextureFormat::Png ? pack::formatImageFile : pack::formatCompressed, data);
    }
    if (!buffers.empty()) rgbaA.shapeBuffers(buffers);

    // No string is interned after this point, so the pool holds all the indexes that the timelines
    // use.
    if (!names.strings.added().empty()) {
        std::vector<PackWriter::PoolString> pool;
        for (const auto& [index, text] : names.strings.added())
            pool.push_back({index, text});
        packA.stringPool(pool);
    }
    for (std::size_t a = 0; a < mAtlases.size(); ++a) {
        const Atlas& atlas = mAtlases[a];
        // Such an atlas gets no block of positions, though its texture has already been written.
        if (atlas.images().empty() && atlas.flipBooks().empty()) continue;
        PackedAssetsWriter block;
        std::vector<std::size_t> order(atlas.images().size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Sorts positions instead of images, because layouts[a].images runs parallel to the
        // unsorted list. Ids 7, 3, 5 give the order 1, 2, 0.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
            return atlas.images()[x].id < atlas.images()[y].id;
        });
        for (std::size_t i : order) {
            const Rect& r = layouts[a].images[i];
            block.defineImage(atlas.images()[i].id, static_cast<std::uint16_t>(r.x),
                              static_cast<std::uint16_t>(r.y), static_cast<std::uint16_t>(r.width),
                              static_cast<std::uint16_t>(r.height));
        }
        for (std::size_t b = 0; b < atlas.flipBooks().size(); ++b) {
            const FlipBook& book = atlas.flipBooks()[b];
            std::string where = "flip-book " + inQuotes(book.name()) + " of level " + mName;
            if (book.frames().empty()) throw Error(where + " has no frames");
            block.startMovie(fullName(book.name()));
            for (std::size_t f = 0; f < book.frames().size(); ++f) {
                const Rect& r = layouts[a].flipBookFrames[b][f];
                auto x = static_cast<std::uint16_t>(r.x), y = static_cast<std::uint16_t>(r.y);
                auto w = static_cast<std::uint16_t>(r.width), h = static_cast<std::uint16_t>(r.height);
                // A frame with its own rectangle passes it along with the atlas position; the
                // others are written with the position alone.
                if (const auto& fr = book.frames()[f].frame)
                    block.addMovieTextureWithFrame(x, y, w, h, fr->x, fr->y, fr->width, fr->height);
                else
                    block.addMovieTexture(x, y, w, h);
            }
            std::vector<PackedAssetsWriter::Label> labels;
            for (const FlipBook::Label& l : book.labels()) {
                // Label frames count from 1 and are passed on unchanged: a book of 8 frames
                // accepts 1 to 8 and refuses 0 and 9.
                if (l.frame < 1 || l.frame > book.frames().size())
                    throw Error(where + ": label " + inQuotes(l.text) + " names frame " +
                                std::to_string(l.frame) + " of " + std::to_string(book.frames().size()));
                labels.push_back({l.frame, l.text});
            }
            block.endMovie(labels);
        }
        packA.packedAssets(atlas.textureName(), block);
    }
    if (!mImagesByName.empty()) {
        std::vector<PackWriter::ImageName> list;
        for (const auto& [name, id] : mImagesByName)
            list.push_back({name, static_cast<std::int16_t>(id)});
        std::stable_sort(list.begin(), list.end(), [](const auto& x, const auto& y) { return x.id < y.id; });
        packA.imageNames(list);
    }
    // Shapes or newly added groups are reason enough to write the section, even in a level without
    // timelines.
    if (!mTimelines.empty() || !runs.empty() || !names.groups.added().empty()) packA.timelineData(section);
    for (const Block& b : mRawBlocks)
        packA.defineSoundRaw(b.name, b.data);
    if (stars) {
        packA.defineSoundRaw(starVertexBlock, stars->vertexBlock());
        packA.defineSoundRaw(starIndexBlock, stars->indexBlock());
    }

    // byId() does not fit here, as it calls id() and a Sound has a plain id field.
    std::vector<const Sound*> sounds;
    for (const Sound& s : mSounds)
        sounds.push_back(&s);
    std::stable_sort(sounds.begin(), sounds.end(),
                     [](const Sound* x, const Sound* y) { return x->id < y->id; });
    for (const Sound* s : sounds)
        packB.defineSound(s->name, static_cast<std::int16_t>(s->id), s->data);
    for (const Block& b : mLoops)
        packB.defineSoundLoop(b.name, b.data);

    std::vector<std::string> packNamesList = packNames(mName);
    out.packs.push_back({packNamesList[0], rgbaA.bytes()});
    out.packs.push_back({packNamesList[1], rgbaB.bytes()});
    out.packs.push_back({packNamesList[2], packA.bytes()});
    out.packs.push_back({packNamesList[3], packB.bytes()});

    // Only this level's own definitions are exported here, not those of the shared level. The
    // string and group tables are already in place through the alias.
    names.images = mImagesByName;
    for (const Timeline& t : mTimelines)
        names.timelines.emplace(t.name(), t.id());
    for (const Shape& s : mShapes)
        names.shapes.emplace(s.name(), s.id());
    // Exported by full name, which is the form resolveSound looks for when another level builds on
    // this one.
    for (const Sound& s : mSounds)
        names.sounds.emplace(fullName(s.name), s.id);
    for (const Block& b : mLoops)
        names.loops.insert(b.name);
    for (const Atlas& a : mAtlases)
        names.textures.insert(a.textureName());
    return out;
}

} // namespace packer
