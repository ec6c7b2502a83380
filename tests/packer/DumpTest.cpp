// The dump of malformed archives, packs and sprite definitions: each fault reported with its
// offset, what came before it still shown.
#include "PackerTestSupport.h"

#include "packer/ArchiveWriter.h"
#include "packer/Dumper.h"
#include "packer/PackWriter.h"
#include "packer/PackedAssetsWriter.h"
#include "packer/SpriteDefinitionWriter.h"
#include "packer/TimelineSectionWriter.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace packer;
using packer::test::cat;

namespace {
// Runs Dumper over archives held in memory and searches the printed text for expected pieces. The
// helpers wrap a single pack or timeline section in the layers around it, so a test can damage
// just the inner part. After a fault the dump returns false but keeps what it had already printed,
// which is why the flag and the text are kept together.
struct Dump {
    bool ok;
    std::string text;
};
// An empty entry name dumps every pack of the archive; any other name limits the dump to that
// entry.
Dump dumpArchive(const Bytes& archive, const std::string& entry = {}) {
    std::ostringstream out;
    bool ok = Dumper(out).dumpArchive(archive, entry);
    return {ok, out.str()};
}
Bytes archiveOf(const Bytes& pack) {
    return ArchiveWriter().add("P", pack).bytes();
}
Bytes sectionPack(const TimelineSectionWriter& section) {
    return PackWriter().useLevel("L").timelineData(section).bytes();
}
} // namespace

TEST(PackerDump, FaultsAreReportedWithTheirOffset) {
    SpriteDefinitionWriter badOpcode;
    // The frame count takes bytes 0 and 1 and the label bytes 2 and 3, so the unknown opcode is at
    // offset 4 of the definition.
    badOpcode.label(0).raw(99);
    SpriteDefinitionWriter noEnd;
    // Two bytes of count and one show-frame opcode: the reader looks for the next opcode at offset
    // 3, where the data ends.
    noEnd.showFrame();
    PackedAssetsWriter badAsset;
    // The image definition fills bytes 11 to 21 of the pack, which puts the bad code 9 at offset
    // 22.
    badAsset.defineImage(1, 0, 0, 1, 1).raw(9);

    struct Case {
        const char* what;
        Bytes archive;
        const char* expected;
    };
    // Offsets inside a pack count from its first byte, and those of a sprite definition from the
    // start of that definition. A level named "L" ends at offset 7: 3 bytes of mark, 1 of code, 2
    // of length and 1 letter. For a text or block that runs too far, the offset is that of its
    // length field.
    const std::vector<Case> cases = {
        {"empty file", {}, "error: archive index: offset 0: data ends inside a u32"},
        {"index cut inside a name", cat({{1, 0, 0, 0, 20, 0}, {"abcdefgh"}}),
         "error: archive index: offset 4: str of 20 bytes runs past the end (8 left)"},
        {"count beyond the file", {0xFF, 0xFF, 0, 0, 0}, "the index claims 65535 entries"},
        {"entry outside the file", cat({{1, 0, 0, 0, 1, 0}, {"P"}, {0, 0, 0, 0, 50, 0, 0, 0}}),
         "error: entry \"P\" (data at 15, 50 bytes) lies outside the archive of 15 bytes"},
        {"no mark", archiveOf({'L', 'V', 'X', 0}), "error at offset 0: the pack does not begin with \"LVL\""},
        {"code without reader", archiveOf(PackWriter().useLevel("L").raw(16).bytes()),
         "error at offset 7: command 16 has no reader"},
        {"pack ends inside a command",
         archiveOf(PackWriter().raw(Bytes{2, 1, 0, 'T', 1, 100, 0, 0, 0, 1}).unterminated()),
         "error at offset 8: block of 100 bytes runs past the end (1 left)"},
        {"pack without end code", archiveOf(PackWriter().useLevel("L").unterminated()),
         "error at offset 7: data ends inside a u8"},
        {"bad packed assets code", archiveOf(PackWriter().packedAssets("A", badAsset).bytes()),
         "error at offset 22: packed assets: invalid texture data definition command 9"},
        {"bad timeline section code", archiveOf(sectionPack(TimelineSectionWriter().rawDefinition(12))),
         "error at offset 12: invalid timeline command 12"},
        {"unknown opcode",
         archiveOf(sectionPack(TimelineSectionWriter().timelineObject(1, badOpcode.bytes()))),
         "error at offset 4: unknown opcode 99"},
        {"no end marker", archiveOf(sectionPack(TimelineSectionWriter().timelineObject(1, noEnd.bytes()))),
         "error at offset 3: data ends inside a u8"},
    };
    for (const Case& c : cases) {
        Dump d = dumpArchive(c.archive);
        EXPECT_FALSE(d.ok) << c.what;
        EXPECT_NE(d.text.find(c.expected), std::string::npos) << c.what << ":\n" << d.text;
    }
}

TEST(PackerDump, WhatPrecedesAFaultIsShown) {
    SpriteDefinitionWriter s;
    // The bad opcode is at offset 11: 2 bytes of count, 2 of label, 1 of show frame and 6 of
    // placement come before it.
    s.label(0).showFrame().placeObject(0, 7, 0).raw(200);
    Bytes pack = PackWriter()
                     .useLevel("Nora")
                     .stringPool({{0, "go"}})
                     .timelineData(TimelineSectionWriter().timelineObject(3, s.bytes()))
                     .bytes();
    // The second pack is only a mark and an end code. Its line in the output shows that a fault in
    // one pack does not stop the dump of the next.
    Dump d = dumpArchive(ArchiveWriter().add("Nora_A", pack).add("Nora_B", {'L', 'V', 'L', 0}).bytes());
    EXPECT_FALSE(d.ok);
    for (const char* line : {"useLevel \"Nora\"", "label #0 \"go\"", "opcodes after the last showFrame",
                             "placeObject image 7 depth 0 flags 0x00",
                             "error at offset 11: unknown opcode 200", "pack \"Nora_B\" (4 bytes)"})
        EXPECT_NE(d.text.find(line), std::string::npos) << line << "\n" << d.text;
}

TEST(PackerDump, TextsFromTheInputArePrintedEscaped) {
    // The length is passed as 10 to cover the whole text: an escape character, a quote, a
    // backslash, the byte FF, which cannot occur in UTF-8, and C3 A9, the UTF-8 form of é.
    Bytes pack = PackWriter().useLevel(std::string("a\x1b[2J\"\\\xff\xc3\xa9", 10)).bytes();
    Dump d = dumpArchive(archiveOf(pack));
    EXPECT_TRUE(d.ok);
    EXPECT_NE(d.text.find(R"(useLevel "a\x1B[2J\"\\\xFFé")"), std::string::npos) << d.text;
    // A raw escape character would be acted on by a terminal showing the dump, so it may appear
    // only as \x1B.
    EXPECT_EQ(d.text.find('\x1b'), std::string::npos);
}

TEST(PackerDump, EntriesAndTrailingBytes) {
    Bytes a = PackWriter().useLevel("A").bytes(), b = PackWriter().useLevel("B").bytes();
    // This byte lies behind the end code of the pack. It is mentioned in the dump but is no fault,
    // so the result stays true.
    b.push_back(7);
    Bytes archive = ArchiveWriter().add("A", a).add("B", b).bytes();
    Dump one = dumpArchive(archive, "B");
    EXPECT_TRUE(one.ok);
    EXPECT_NE(one.text.find("end (1 bytes follow)"), std::string::npos) << one.text;
    EXPECT_EQ(one.text.find("pack \"A\""), std::string::npos);
    Dump missing = dumpArchive(archive, "C");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.text.find("error: the archive has no entry \"C\""), std::string::npos);
    // Of two entries with one name, the index keeps both; lookups take the later one.
    ArchiveIndex index = ArchiveIndex::parse(ArchiveWriter().add("X", {1}).add("X", {2, 3}).bytes());
    ASSERT_EQ(index.entries.size(), 2u);
    // Size 2 belongs to the second "X"; the first has one byte.
    EXPECT_EQ(index.find("X")->size, 2u);
    // Names are compared with their case, and a name that is not found gives a null pointer.
    EXPECT_EQ(index.find("x"), nullptr);
}
