/*
 * Reads a pack back into a list of commands, the counterpart of PackWriter. ParsedPack::parse
 * walks the bytes with one ByteReader and fills a ParsedCommand per code, handing timeline
 * sections to parseSection and packed assets to parseAssets. The first FormatError ends the walk
 * and is stored in the result instead of thrown, so a caller gets the commands read up to that
 * point along with the error. Counts that lead large tables are checked against the bytes left
 * before the loops run.
 */
#include "packer/ParsedPack.h"

#include "packer/ByteReader.h"
#include "packer/Format.h"
#include "packer/FormatError.h"

namespace packer {

namespace {
Bytes copy(ByteSpan s) {
    return Bytes(s.begin(), s.end());
}

// Reads a block until its end code. Offsets, in the items and in errors alike, count from the
// start of the block, not of the pack; the caller shifts the error offsets.
std::vector<ParsedAssetItem> parseAssets(ByteSpan block) {
    ByteReader in(block);
    std::vector<ParsedAssetItem> items;
    while (true) {
        ParsedAssetItem item;
        item.offset = in.offset();
        item.code = in.u8();
        switch (item.code) {
        case assets::cmdEnd:
            // The block's length is known from outside, so bytes after the end code mean that the
            // two disagree. At pack level such bytes are merely counted.
            if (!in.atEnd())
                throw FormatError(in.offset(),
                                  std::to_string(in.remaining()) + " bytes follow the block's end code");
            return items;
        case assets::cmdDefineImage:
            item.id = in.u16();
            // An image is an id followed by the same four fields as a plain movie texture.
            [[fallthrough]];
        case assets::cmdAddMovieTexture:
            item.x = in.u16();
            item.y = in.u16();
            item.width = in.u16();
            item.height = in.u16();
            break;
        case assets::cmdAddMovieTextureWithFrame:
            item.x = in.u16();
            item.y = in.u16();
            item.width = in.u16();
            item.height = in.u16();
            item.frameX = in.s32();
            item.frameY = in.s32();
            item.frameWidth = in.u16();
            item.frameHeight = in.u16();
            break;
        case assets::cmdStartMovie:
            item.name = in.str();
            break;
        case assets::cmdEndMovie: {
            std::uint16_t count = in.u16();
            for (std::uint16_t i = 0; i < count; ++i) {
                // Read in a statement of its own because C++ leaves the order of function
                // arguments open; two reads inside the call could swap. The other tables here do
                // the same.
                std::uint16_t frame = in.u16();
                item.labels.emplace_back(frame, in.str());
            }
            break;
        }
        default:
            throw FormatError(item.offset,
                              "invalid texture data definition command " + std::to_string(item.code));
        }
        items.push_back(std::move(item));
    }
}

// Reads one section from the pack's own reader and leaves it just past the sound-group table. The
// section has no length, so there is no way to skip a damaged one, and an error here ends the
// whole parse.
ParsedSection parseSection(ByteReader& in) {
    ParsedSection s;
    s.lead = in.u32();
    while (true) {
        std::size_t at = in.offset();
        std::uint8_t code = in.u8();
        if (code == section::cmdEnd) break;
        if (code == section::cmdTimelineObject) {
            ParsedSection::Object o;
            o.id = in.u16();
            std::uint32_t n = in.u32();
            // Position of the definition within the pack. ParsedSprite::parse counts from the
            // start of the definition, so adding this value to its offsets gives pack positions.
            o.offset = in.offset();
            if (n > in.remaining())
                throw FormatError(o.offset - 4,
                                  "sprite definition of " + std::to_string(n) + " bytes runs past the end");
            o.definition = copy(in.bytes(n));
            s.objects.push_back(std::move(o));
        } else if (code == section::cmdTimelineShape2) {
            ParsedSection::Shape sh;
            sh.id = in.u16();
            sh.buffer = in.u8();
            sh.firstIndex = in.u32();
            sh.triangles = in.u32();
            s.shapes.push_back(sh);
        } else {
            throw FormatError(at, "invalid timeline command " + std::to_string(code));
        }
        // Objects and shapes are kept in separate lists; this list of codes preserves how they
        // were interleaved. The end code breaks out earlier and is not recorded.
        s.order.push_back(code);
    }
    std::size_t at = in.offset();
    std::uint32_t names = in.u32();
    // An entry takes at least 4 bytes, so with 40 bytes left a count above 10 can't be true.
    // Dividing the remainder also avoids a product that could overflow.
    if (names > in.remaining() / 4)
        throw FormatError(at, "the name table claims " + std::to_string(names) + " entries");
    for (std::uint32_t i = 0; i < names; ++i) {
        std::uint16_t id = in.u16();
        s.names.emplace_back(id, in.str());
    }
    at = in.offset();
    std::uint32_t groups = in.u32();
    // The id is one byte here instead of two, so the smallest entry is 3 bytes.
    if (groups > in.remaining() / 3)
        throw FormatError(at, "the sound-group table claims " + std::to_string(groups) + " entries");
    for (std::uint32_t i = 0; i < groups; ++i) {
        std::uint8_t id = in.u8();
        s.groups.emplace_back(id, in.str());
    }
    return s;
}
} // namespace

// Returns the earliest command with this code, or null if there is none. The pointer leads into
// `commands` and is good only while that vector is alive and unchanged.
const ParsedCommand* ParsedPack::first(std::uint8_t code) const {
    for (const ParsedCommand& c : commands)
        if (c.code == code) return &c;
    return nullptr;
}

ParsedPack ParsedPack::parse(ByteSpan data) {
    // The variable shares its name with the namespace `pack`. Before `::` the compiler looks only
    // for namespaces, types and templates, so pack::cmdEnd still means the constant.
    ParsedPack pack;
    ByteReader in(data);
    try {
        // The size test runs first and keeps the three index reads inside the data.
        if (data.size() < 3 || data[0] != 'L' || data[1] != 'V' || data[2] != 'L')
            throw FormatError(0, "the pack does not begin with \"LVL\"");
        in.bytes(3);
        pack.magic = true;
        while (true) {
            ParsedCommand c;
            c.offset = in.offset();
            c.code = in.u8();
            switch (c.code) {
            case pack::cmdEnd:
                pack.ended = true;
                // Bytes after the end code are counted, not treated as an error.
                pack.trailing = in.remaining();
                return pack;
            case pack::cmdUseLevel:
            case pack::cmdUseTexture:
                c.name = in.str();
                break;
            case pack::cmdTextureData:
                c.name = in.str();
                c.format = in.u8();
                c.data = copy(in.sizedBytes());
                break;
            case pack::cmdLoadClips:
            case pack::cmdDefineSoundRAW:
                c.name = in.str();
                c.data = copy(in.sizedBytes());
                break;
            case pack::cmdTimelineData:
            case pack::cmdTimelineData2:
                c.section = parseSection(in);
                break;
            case pack::cmdDefineSound:
                c.name = in.str();
                c.soundId = in.s16();
                c.data = copy(in.sizedBytes());
                break;
            case pack::cmdDefineSoundLoop:
                c.name = in.str();
                c.unused = in.u32();
                c.data = copy(in.sizedBytes());
                break;
            case pack::cmdWalkData:
            case pack::cmdPathData:
                break;
            case pack::cmdImageNames: {
                std::int16_t count = in.s16();
                for (std::int16_t i = 0; i < count; ++i) {
                    // The name precedes the id in the pack, so it is read first, in its own
                    // statement.
                    std::string name = in.str();
                    c.imageNames.emplace_back(std::move(name), in.s16());
                }
                break;
            }
            case pack::cmdStringPool: {
                std::int16_t count = in.s16();
                for (std::int16_t i = 0; i < count; ++i) {
                    std::int16_t index = in.s16();
                    c.strings.emplace_back(index, in.str());
                }
                break;
            }
            case pack::cmdShapeBuffers: {
                std::uint8_t n = in.u8();
                // Creates all the buffers up front, because the vertices and the indexes arrive in
                // two separate passes over the same elements.
                c.shapeBuffers.resize(n);
                for (auto& b : c.shapeBuffers) {
                    std::size_t at = in.offset();
                    std::uint32_t v = in.u32();
                    // A vertex is six 4-byte floats, 24 bytes: with 100 bytes left, at most 4
                    // vertices fit. The check comes before reserve, so a false count can't ask for
                    // a huge allocation.
                    if (v > in.remaining() / 24)
                        throw FormatError(at, "vertex buffer of " + std::to_string(v) +
                                                  " vertices runs past the end");
                    b.vertices.reserve(static_cast<std::size_t>(v) * 6);
                    for (std::size_t i = 0; i < static_cast<std::size_t>(v) * 6; ++i)
                        b.vertices.push_back(in.f32());
                }
                for (auto& b : c.shapeBuffers) {
                    std::size_t at = in.offset();
                    std::uint32_t count = in.u32();
                    if (count > in.remaining() / 2)
                        throw FormatError(at, "index buffer of " + std::to_string(count) +
                                                  " indexes runs past the end");
                    b.indexes.reserve(count);
                    for (std::uint32_t i = 0; i < count; ++i)
                        b.indexes.push_back(in.u16());
                }
                break;
            }
            case pack::cmdPackedAssets: {
                c.name = in.str();
                // The data starts after its 4-byte length, and this is the position that block
                // offsets are measured from.
                std::size_t blockStart = in.offset() + 4;
                c.data = copy(in.sizedBytes());
                try {
                    c.assets = parseAssets(c.data);
                } catch (const FormatError& e) {
                    // Keeps the command with its raw data but no items, unlike other failures,
                    // which drop the command being read. It must be stored before the throw, which
                    // goes to the outer handler.
                    pack.commands.push_back(std::move(c));
                    // Turns a block offset into a pack offset: an error at 5 in a block that
                    // starts at 40 is reported at 45.
                    throw FormatError(blockStart + e.offset(), "packed assets: " + e.detail());
                }
                break;
            }
            default:
                throw FormatError(c.offset, "command " + std::to_string(c.code) + " has no reader");
            }
            pack.commands.push_back(std::move(c));
        }
    } catch (const FormatError& e) {
        pack.error = ParseError{e.offset(), e.detail()};
    }
    return pack;
}

} // namespace packer
