/*
 * Prints archives, packs and sprite definitions as indented text and tells by a bool whether they
 * were sound. Parsing comes first and leaves its errors in the parsed objects, so whatever was
 * read before an error is still printed. Control runs from archive to pack to command to sprite to
 * opcode. The one state kept between calls, apart from the output, is the table of pooled strings:
 * each pack adds its own, and opcodes that carry only an index are printed with the text known at
 * that moment. Packs must therefore be dumped in the order in which their strings build on each
 * other.
 */
#include "packer/Dumper.h"

#include "packer/ArchiveIndex.h"
#include "packer/ByteReader.h"
#include "packer/Format.h"
#include "packer/FormatError.h"
#include "packer/TextureEncoding.h"

#include <algorithm>
#include <cstdio>

namespace packer {

namespace {
// Keeps up to six significant digits and drops trailing zeros: 1.0 prints as 1, 0.25 as 0.25.
std::string num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", v);
    return buffer;
}

// width is the least number of digits: 5 gives 0x05, and 0x83F3 with width 4 gives 0x83F3.
std::string hex(unsigned v, int width = 2) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "0x%0*X", width, v);
    return buffer;
}

// For display only. printCommand puts the number in front, so an unknown code can still be told
// from its "?".
const char* commandName(std::uint8_t code) {
    switch (code) {
    case pack::cmdUseLevel:
        return "useLevel";
    case pack::cmdTextureData:
        return "textureData";
    case pack::cmdLoadClips:
        return "loadClips";
    case pack::cmdTimelineData:
        return "timelineData";
    case pack::cmdDefineSound:
        return "defineSound";
    case pack::cmdDefineSoundLoop:
        return "defineSoundLoop";
    case pack::cmdDefineSoundRAW:
        return "defineSoundRAW";
    case pack::cmdWalkData:
        return "walkData";
    case pack::cmdPathData:
        return "pathData";
    case pack::cmdImageNames:
        return "imageNames";
    case pack::cmdStringPool:
        return "stringPool";
    case pack::cmdTimelineData2:
        return "timelineData2";
    case pack::cmdShapeBuffers:
        return "shapeBuffers";
    case pack::cmdPackedAssets:
        return "packedAssets";
    case pack::cmdUseTexture:
        return "useTexture";
    default:
        return "?";
    }
}

const char* kindName(std::uint8_t kind) {
    switch (kind) {
    case placement::kindImage:
        return "image";
    case placement::kindTimeline:
        return "timeline";
    case placement::kindShape:
        return "shape";
    default:
        return "kind?";
    }
}

// A short description of texture data: the KTX header or the PNG size.
std::string describeTexture(ByteSpan data) {
    static const std::uint8_t ktx[12] = {0xAB, 'K', 'T', 'X', ' ', '1', '1', 0xBB, '\r', '\n', 0x1A, '\n'};
    static const std::uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    try {
        // The size check covers the signature and the twelve u32 fields read below, 12 + 12 * 4 =
        // 60 bytes, so a short block falls through to the last return.
        if (data.size() >= 68 && std::equal(ktx, ktx + 12, data.begin())) {
            ByteReader in(data.subspan(12));
            // The KTX endianness field reads as this value only when the file has the reader's
            // byte order; the fields behind it would otherwise come out swapped.
            if (in.u32() != 0x04030201) return "KTX, big-endian";
            // Skips glType, glTypeSize and glFormat. The KTX fields have fixed places, so each
            // skipped read is needed to reach the next one.
            in.u32();
            in.u32();
            in.u32();
            std::uint32_t internal = in.u32();
            // Skips glBaseInternalFormat.
            in.u32();
            std::uint32_t w = in.u32(), h = in.u32();
            // Skips the depth, the array element count and the face count.
            in.u32();
            in.u32();
            in.u32();
            std::uint32_t levels = in.u32();
            std::string format = internal == glCompressedRgbaS3tcDxt5  ? "DXT5"
                                 : internal == glCompressedRgbS3tcDxt1 ? "DXT1"
                                                                       : "format " + hex(internal, 4);
            return "KTX " + format + " " + std::to_string(w) + "x" + std::to_string(h) + ", " +
                   std::to_string(levels) + " level(s)";
        }
        if (data.size() >= 24 && std::equal(png, png + 8, data.begin())) {
            // PNG stores its numbers with the high byte first, unlike ByteReader: 00 00 02 00 is
            // 512.
            auto be32 = [&](std::size_t at) {
                return (std::uint32_t(data[at]) << 24) | (std::uint32_t(data[at + 1]) << 16) |
                       (std::uint32_t(data[at + 2]) << 8) | std::uint32_t(data[at + 3]);
            };
            // IHDR is the first chunk of a PNG: behind the 8-byte signature, the 4-byte chunk
            // length and the 4-byte type, the width stands at 16 and the height at 20.
            return "PNG " + std::to_string(be32(16)) + "x" + std::to_string(be32(20));
        }
    } catch (const FormatError&) {
    }
    return "unrecognised data";
}
} // namespace

// Puts text in quotes so that any byte string prints on one line: quotes and backslashes get a
// backslash, printable ASCII and well-formed UTF-8 pass, and any other byte becomes \xNN. A line
// feed prints as \x0A.
std::string Dumper::quote(const std::string& text) {
    std::string out = "\"";
    auto escape = [&out](unsigned char c) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
        out += buffer;
    };
    for (std::size_t i = 0; i < text.size();) {
        // Unsigned, because bytes from 0x80 up would be negative in a signed char and miss the
        // ranges below.
        auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
            ++i;
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (c >= 0xC2 && c <= 0xF4) {
            // A well-formed UTF-8 sequence passes as it is.
            std::size_t length = c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            // The range starts at C2 because C0 and C1 could only begin overlong forms, and stops
            // at F4 because higher lead bytes lie beyond U+10FFFF. A sequence cut off by the end
            // of the text is invalid.
            bool valid = i + length <= text.size();
            // Each further byte must have the form 10xxxxxx. Testing valid first keeps the loop
            // from reading past the end of a cut sequence.
            for (std::size_t k = 1; valid && k < length; ++k)
                valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
            if (valid && length == 3) {
                auto c1 = static_cast<unsigned char>(text[i + 1]);
                // E0 followed by a byte below A0 is an overlong form; ED followed by A0 or more is
                // a surrogate, which UTF-8 does not allow.
                valid = !(c == 0xE0 && c1 < 0xA0) && !(c == 0xED && c1 >= 0xA0);
            }
            if (valid && length == 4) {
                auto c1 = static_cast<unsigned char>(text[i + 1]);
                // F0 followed by a byte below 90 is overlong; F4 followed by 90 or more lies above
                // U+10FFFF.
                valid = !(c == 0xF0 && c1 < 0x90) && !(c == 0xF4 && c1 >= 0x90);
            }
            if (valid) {
                out.append(text, i, length);
                i += length;
            } else {
                // Only the lead byte is escaped and the scan goes on with the next one, so the
                // bytes C3 41 print as \xC3A and no readable character is lost.
                escape(c);
                ++i;
            }
        } else {
            escape(c);
            ++i;
        }
    }
    return out + "\"";
}

// Shows a string pool index with its text, such as #5 "walk", or just #5 while no pack read so far
// has defined that index.
std::string Dumper::pooled(std::uint8_t index) const {
    std::string s = "#" + std::to_string(index);
    if (auto it = mStrings.find(index); it != mStrings.end()) s += " " + quote(it->second);
    return s;
}

// Adds the strings of a pack to those already known. An index defined again takes the later text;
// the others stay.
void Dumper::learnStrings(const ParsedPack& pack) {
    for (const ParsedCommand& c : pack.commands)
        for (const auto& [index, text] : c.strings)
            mStrings[index] = text;
}

// Lists the whole index, then prints each pack, or only the packs called entry when that is not
// empty. The result is false for an unreadable index, a name that is not there, or a fault in a
// printed pack; faults in packs that were not asked for do not count.
bool Dumper::dumpArchive(ByteSpan archive, const std::string& entry) {
    ArchiveIndex index;
    try {
        index = ArchiveIndex::parse(archive);
    } catch (const FormatError& e) {
        mOut << "error: archive index: " << e.what() << "\n";
        return false;
    }
    bool ok = true;
    mOut << "archive: " << index.entries.size() << " entries, data from byte " << index.dataStart << "\n";
    for (std::size_t i = 0; i < index.entries.size(); ++i) {
        const ArchiveIndex::Entry& e = index.entries[i];
        mOut << "  [" << i << "] " << quote(e.name) << " offset " << e.offset << " size " << e.size << "\n";
    }
    // With no name given nothing can be missing, so an archive without entries passes.
    bool found = entry.empty();
    for (const ArchiveIndex::Entry& e : index.entries) {
        bool wanted = entry.empty() || e.name == entry;
        ByteSpan data;
        try {
            data = index.data(archive, e);
        } catch (const FormatError& error) {
            // An entry outside the archive is reported only when it was asked for. It counts as
            // found, so the message about a missing entry does not follow, and the loop goes on
            // with the other packs.
            if (wanted) {
                mOut << "pack " << quote(e.name) << "\n  error: " << error.detail() << "\n";
                ok = false;
                found = true;
            }
            continue;
        }
        // Packs that are not printed are parsed too, because a later one may refer to their
        // strings.
        ParsedPack pack = ParsedPack::parse(data);
        if (wanted) {
            found = true;
            mOut << "pack " << quote(e.name) << " (" << data.size() << " bytes)\n";
            // printPack stands first so that it also runs after an earlier pack has failed.
            ok = printPack(pack, "  ") && ok;
        }
        // Needed for the packs that were skipped; printPack has already done this for a printed
        // one.
        learnStrings(pack);
    }
    if (!found) {
        mOut << "error: the archive has no entry " << quote(entry) << "\n";
        return false;
    }
    return ok;
}

// Prints one pack by itself. Strings from earlier calls on the same Dumper are still known, and
// those of this pack stay for the next call.
bool Dumper::dumpPack(ByteSpan data, const std::string& indent) {
    ParsedPack pack = ParsedPack::parse(data);
    bool ok = printPack(pack, indent);
    learnStrings(pack);
    return ok;
}

// Prints a bare sprite definition. It passes only when parsing met no error and reached the end
// code.
bool Dumper::dumpSprite(ByteSpan definition, const std::string& indent) {
    ParsedSprite sprite = ParsedSprite::parse(definition);
    printSprite(sprite, indent);
    return !sprite.error && sprite.ended;
}

// Prints the commands that were read, then how the pack ended. False when the pack has an error or
// no end, or when printCommand clears ok for a faulty sprite inside it.
bool Dumper::printPack(const ParsedPack& pack, const std::string& indent) {
    bool ok = true;
    // The pack's own strings are known while its timelines are printed.
    learnStrings(pack);
    for (const ParsedCommand& c : pack.commands)
        printCommand(c, indent, ok);
    if (pack.ended) {
        mOut << indent << "end";
        // Bytes behind the end are mentioned but do not fail the pack.
        if (pack.trailing) mOut << " (" << pack.trailing << " bytes follow)";
        mOut << "\n";
    }
    // Comes after the commands, so the output shows how far parsing got.
    if (pack.error) {
        mOut << indent << "error at offset " << pack.error->offset << ": " << pack.error->message << "\n";
        ok = false;
    } else if (!pack.ended) {
        ok = false;
    }
    return ok;
}

// Prints a command as its offset, number and name, followed by the fields that belong to its code.
// ok is only ever cleared here, so one variable can gather the result over a whole pack.
void Dumper::printCommand(const ParsedCommand& c, const std::string& indent, bool& ok) {
    const std::string in2 = indent + "    ";
    // The cast matters: a std::uint8_t sent to a stream prints as a character, not as a number.
    // The other int() casts are there for the same reason.
    mOut << indent << "@" << c.offset << " " << int(c.code) << " " << commandName(c.code);
    switch (c.code) {
    case pack::cmdUseLevel:
    case pack::cmdUseTexture:
        mOut << " " << quote(c.name) << "\n";
        break;
    case pack::cmdTextureData:
        mOut << " " << quote(c.name) << " format " << int(c.format)
             << (c.format == pack::formatCompressed ? " (compressed) " : " (image file) ") << c.data.size()
             << " bytes: " << describeTexture(c.data) << "\n";
        break;
    case pack::cmdLoadClips:
        mOut << " " << quote(c.name) << " " << c.data.size() << " bytes\n";
        break;
    case pack::cmdDefineSound:
        mOut << " " << quote(c.name) << " id " << c.soundId << " " << c.data.size() << " bytes\n";
        break;
    case pack::cmdDefineSoundLoop:
        mOut << " " << quote(c.name) << " (" << c.unused << ") " << c.data.size() << " bytes\n";
        break;
    case pack::cmdDefineSoundRAW:
        mOut << " " << quote(c.name) << " " << c.data.size() << " bytes";
        // These two names get a count as well: 32 bytes a vertex and 6 bytes a triangle, so 96
        // bytes of HvezdyVB are 3 star vertices.
        if (c.name == "HvezdyVB") mOut << " (" << c.data.size() / 32 << " star vertices)";
        if (c.name == "HvezdyIB") mOut << " (" << c.data.size() / 6 << " star triangles)";
        mOut << "\n";
        break;
    case pack::cmdWalkData:
    case pack::cmdPathData:
        mOut << "\n";
        break;
    case pack::cmdImageNames:
        mOut << " " << c.imageNames.size() << "\n";
        for (const auto& [name, id] : c.imageNames)
            mOut << in2 << id << " " << quote(name) << "\n";
        break;
    case pack::cmdStringPool:
        mOut << " " << c.strings.size() << "\n";
        for (const auto& [index, text] : c.strings)
            mOut << in2 << "#" << index << " " << quote(text) << "\n";
        break;
    case pack::cmdShapeBuffers:
        mOut << " " << c.shapeBuffers.size() << "\n";
        for (std::size_t k = 0; k < c.shapeBuffers.size(); ++k) {
            const auto& b = c.shapeBuffers[k];
            // A vertex is six floats, a position of two and a colour of four, so 120 floats are 20
            // vertices.
            mOut << in2 << "buffer " << k << ": " << b.vertices.size() / 6 << " vertices, "
                 << b.indexes.size() << " indexes\n";
            // Long buffers are cut short: of 20 vertices, v0 to v15 are printed and then "... 4
            // more". For the indexes the limit is 3 * 16 = 48, as many as 16 triangles use.
            const std::size_t shown = 16;
            for (std::size_t v = 0; v < b.vertices.size() / 6 && v < shown; ++v) {
                const float* f = &b.vertices[v * 6];
                mOut << in2 << "  v" << v << " (" << num(f[0]) << ", " << num(f[1]) << ") rgba(" << num(f[2])
                     << ", " << num(f[3]) << ", " << num(f[4]) << ", " << num(f[5]) << ")\n";
            }
            if (b.vertices.size() / 6 > shown)
                mOut << in2 << "  ... " << b.vertices.size() / 6 - shown << " more\n";
            mOut << in2 << "  indexes";
            for (std::size_t i = 0; i < b.indexes.size() && i < 3 * shown; ++i)
                mOut << " " << b.indexes[i];
            if (b.indexes.size() > 3 * shown) mOut << " ... " << b.indexes.size() - 3 * shown << " more";
            mOut << "\n";
        }
        break;
    case pack::cmdPackedAssets:
        mOut << " " << quote(c.name) << " " << c.data.size() << " bytes\n";
        for (const ParsedAssetItem& a : c.assets) {
            mOut << in2 << "@" << a.offset << " " << int(a.code) << " ";
            // Shared by the three items that carry a rectangle; it reads the item of the current
            // loop pass.
            auto rect = [&] { mOut << "(" << a.x << ", " << a.y << ") " << a.width << "x" << a.height; };
            switch (a.code) {
            case assets::cmdDefineImage:
                mOut << "defineImage " << a.id << " ";
                rect();
                break;
            case assets::cmdStartMovie:
                mOut << "startMovie " << quote(a.name);
                break;
            case assets::cmdAddMovieTexture:
                mOut << "addMovieTexture ";
                rect();
                break;
            case assets::cmdAddMovieTextureWithFrame:
                mOut << "addMovieTextureWithFrame ";
                rect();
                mOut << " frame (" << a.frameX << ", " << a.frameY << ") " << a.frameWidth << "x"
                     << a.frameHeight;
                break;
            case assets::cmdEndMovie:
                mOut << "endMovie " << a.labels.size() << " label(s)";
                for (const auto& [frame, label] : a.labels)
                    mOut << " " << frame << ":" << quote(label);
                break;
            }
            mOut << "\n";
        }
        break;
    case pack::cmdTimelineData:
    case pack::cmdTimelineData2: {
        const ParsedSection& s = c.section;
        mOut << " (lead " << s.lead << ")\n";
        // Objects and shapes are stored in separate lists, while order keeps the sequence of their
        // codes. Each counter walks its own list: codes 11, 13, 11 print objects[0], shapes[0],
        // objects[1]. This relies on one object for each code 11 and one shape for each other code
        // in order.
        std::size_t object = 0, shape = 0;
        for (std::uint8_t code : s.order) {
            if (code == section::cmdTimelineObject) {
                const ParsedSection::Object& o = s.objects[object++];
                std::string name;
                // The name table is searched for the object's id. Without a match name stays
                // empty; with several the last one is shown.
                for (const auto& [id, n] : s.names)
                    if (id == o.id) name = " " + quote(n);
                mOut << in2 << "11 timelineObject " << o.id << name << " " << o.definition.size()
                     << " bytes at @" << o.offset << "\n";
                ParsedSprite sprite = ParsedSprite::parse(o.definition);
                printSprite(sprite, in2 + "  ");
                // A broken sprite fails the whole pack even though the pack's own commands were
                // read without error.
                if (sprite.error || !sprite.ended) ok = false;
            } else {
                const ParsedSection::Shape& sh = s.shapes[shape++];
                mOut << in2 << "13 timelineShape2 " << sh.id << " buffer " << int(sh.buffer)
                     << " first index " << sh.firstIndex << " triangles " << sh.triangles << "\n";
            }
        }
        mOut << in2 << "names " << s.names.size() << "\n";
        for (const auto& [id, n] : s.names)
            mOut << in2 << "  " << id << " " << quote(n) << "\n";
        mOut << in2 << "sound groups " << s.groups.size() << "\n";
        for (const auto& [id, n] : s.groups)
            mOut << in2 << "  " << int(id) << " " << quote(n) << "\n";
        break;
    }
    default:
        mOut << "\n";
        break;
    }
}

// Prints the frames from 1 on, then any opcodes that no showFrame closed, then the end or the
// error. It returns nothing; callers judge error and ended themselves.
void Dumper::printSprite(const ParsedSprite& sprite, const std::string& indent) {
    mOut << indent << "frame count " << sprite.frameCount;
    // Compared only when the end was reached, since a stream that broke off may have lost frames.
    // A difference is shown but does not count as a failure.
    if (sprite.ended && sprite.frames.size() != sprite.frameCount)
        mOut << " (the stream holds " << sprite.frames.size() << ")";
    mOut << "\n";
    for (std::size_t f = 0; f < sprite.frames.size(); ++f) {
        mOut << indent << "frame " << f + 1 << "\n";
        for (const ParsedOp& o : sprite.frames[f])
            printOp(o, indent + "  ");
    }
    if (!sprite.unclosed.empty()) {
        mOut << indent << "opcodes after the last showFrame\n";
        for (const ParsedOp& o : sprite.unclosed)
            printOp(o, indent + "  ");
    }
    if (sprite.ended) {
        mOut << indent << "end";
        if (sprite.trailing) mOut << " (" << sprite.trailing << " bytes follow)";
        mOut << "\n";
    }
    if (sprite.error)
        mOut << indent << "error at offset " << sprite.error->offset << ": " << sprite.error->message << "\n";
}

// Prints one opcode on a line of its own. The lambdas hold the pieces that several opcodes share,
// and each case picks those that its opcode carries.
void Dumper::printOp(const ParsedOp& o, const std::string& indent) {
    mOut << indent << "@" << o.offset << " ";
    // Prints the flags byte and then only the parts that are present, so a missing scale can be
    // told from a scale of (1, 1).
    auto parts = [&] {
        mOut << " flags " << hex(o.flags);
        const Placement& p = o.parts;
        if (p.translation)
            mOut << " translate (" << num(p.translation->first) << ", " << num(p.translation->second) << ")";
        if (p.scale) mOut << " scale (" << num(p.scale->first) << ", " << num(p.scale->second) << ")";
        if (p.skew) mOut << " skew (" << num(p.skew->first) << ", " << num(p.skew->second) << ")";
        if (p.colour) {
            mOut << " colour (";
            for (std::size_t i = 0; i < 8; ++i)
                mOut << (i ? ", " : "") << num((*p.colour)[i]);
            mOut << ")";
        }
        if (p.alpha) mOut << " alpha " << int(*p.alpha);
    };
    // The form shared by placing and replacing: what the object is, its id, its depth and its
    // parts. A move has no object, so it calls parts() directly.
    auto record = [&] {
        mOut << " " << kindName(o.kind()) << " " << o.id << " depth " << o.depth;
        parts();
    };
    auto group = [&] {
        // These opcodes name their group by a string pool index, and nothing is printed without
        // one; startSound prints a numeric group id instead.
        if (o.groupName) mOut << " group " << pooled(*o.groupName);
    };
    switch (o.opcode) {
    case op::cmdPlaceObject:
        mOut << "placeObject";
        record();
        break;
    case op::cmdPlaceNamed:
        mOut << "placeNamed " << pooled(o.text);
        record();
        break;
    case op::cmdReplaceObject:
        mOut << "replaceObject";
        record();
        break;
    case op::cmdMoveDepth:
        mOut << "moveDepth depth " << o.depth;
        parts();
        break;
    case op::cmdRemoveDepth:
        mOut << "removeDepth depth " << o.depth;
        break;
    case op::cmdLabel:
        mOut << "label " << pooled(o.text);
        break;
    case op::cmdLabelCallback:
        mOut << "labelCallback";
        break;
    case op::cmdStartSound:
        mOut << "startSound " << o.soundId << " loops " << o.loops << " group " << int(o.group) << " gains "
             << o.leftGain << " " << o.rightGain;
        break;
    case op::cmdSoundVBR:
        mOut << "soundVBR " << pooled(o.text) << " variants " << int(o.variants);
        group();
        break;
    case op::cmdSoundLNG:
        mOut << "soundLNG " << pooled(o.text);
        group();
        break;
    case op::cmdFPS:
        mOut << "fps " << int(o.value);
        break;
    case op::cmdFPSRange:
        mOut << "fpsRange " << int(o.value) << " " << int(o.spread);
        break;
    case op::cmdSlowFPS:
        mOut << "slowFps " << int(o.value);
        break;
    case op::cmdStop:
        mOut << "stop";
        break;
    case op::cmdRelease:
        mOut << "release";
        break;
    case op::cmdTouchable:
        mOut << "touchable";
        break;
    case op::cmdHide:
        mOut << "hide";
        break;
    case op::cmdShow:
        mOut << "show";
        break;
    default:
        // An opcode without a name here is still printed by number, so none is dropped from the
        // listing.
        mOut << "opcode " << int(o.opcode);
        break;
    }
    mOut << "\n";
}

} // namespace packer
