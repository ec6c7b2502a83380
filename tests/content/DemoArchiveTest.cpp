// The demo archive as the build wrote it, read back with the pack writer's own parser: every asset
// that content/README.md lists is there with its kind, and the timelines keep the rules the scenes
// rely on (labels on frames that do not stop, twelve slot tiles, the intro's shots).
#include "packer/ArchiveIndex.h"
#include "packer/FileIo.h"
#include "packer/Format.h"
#include "packer/ParsedPack.h"
#include "packer/ParsedSprite.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace packer;

namespace {

// Both directories are macros set by the build: the archive is a build product, while the table is
// read from the source tree.
const std::string kArchive = std::string(PELLIMOR_BINARY_DIR) + "/content/demo.obb";
const std::string kReadme = std::string(PELLIMOR_SOURCE_DIR) + "/content/README.md";

// What one level's four packs register.
struct LevelContent {
    // Kept apart from definedImages, because a name can be registered for an id that no atlas
    // defines; checkRow() compares the two.
    std::map<std::string, std::uint16_t> images; // full name to id
    std::set<std::uint16_t> definedImages;       // ids cut from an atlas
    std::map<std::string, std::uint16_t> timelines;
    std::map<std::uint16_t, ParsedSprite> sprites;
    std::set<std::uint16_t> shapes;
    // Labels and child names in the timelines are indexes into this pool, so they can be read only
    // together with their level.
    std::map<int, std::string> strings;          // the pool as the level sees it
    std::map<std::string, std::uint16_t> sounds; // full name to id
    std::map<std::string, Bytes> raw;            // full name to bytes
};

// The whole archive in parsed form, with the contents of a level's packs merged into one
// LevelContent. The two order lists keep what the sorted map loses.
struct DemoArchive {
    Bytes bytes;
    std::vector<std::string> packOrder;
    std::map<std::string, LevelContent> levels;
    std::vector<std::string> levelOrder;

    static const DemoArchive& get() {
        // Loaded once, by the first test that asks; a failed expectation in load() is therefore
        // reported under that test.
        static const DemoArchive archive = load();
        return archive;
    }

    // The level whose packs define the timeline, or null.
    const LevelContent* levelOfTimeline(const std::string& name, std::string* level = nullptr) const {
        // The map is sorted, so levels are searched by name and not in archive order; the first
        // one with the timeline wins.
        for (const auto& [n, content] : levels)
            if (content.timelines.count(name)) {
                if (level) *level = n;
                return &content;
            }
        return nullptr;
    }

private:
    static DemoArchive load() {
        DemoArchive a;
        a.bytes = readFile(kArchive);
        ArchiveIndex index = ArchiveIndex::parse(a.bytes);
        for (const ArchiveIndex::Entry& e : index.entries) {
            a.packOrder.push_back(e.name);
            ParsedPack pack = ParsedPack::parse(index.data(a.bytes, e));
            EXPECT_TRUE(pack.magic && pack.ended && !pack.error) << e.name;
            // Starts empty for each pack, so a pack has to name its level before its other
            // commands.
            std::string level;
            for (const ParsedCommand& c : pack.commands) {
                if (c.code == pack::cmdUseLevel) {
                    level = c.name;
                    // True only for the first pack of a level; later packs add to the same entry
                    // and must not copy the pool again. The copy is taken at that moment, so the
                    // shared level's packs have to come before those of other levels.
                    if (!a.levels.count(level)) {
                        a.levelOrder.push_back(level);
                        // Levels continue the shared string pool and never overwrite it.
                        if (level != sharedLevelName)
                            a.levels[level].strings = a.levels[sharedLevelName].strings;
                        a.levels[level];
                    }
                    continue;
                }
                LevelContent& l = a.levels[level];
                switch (c.code) {
                case pack::cmdImageNames:
                    for (const auto& [name, id] : c.imageNames)
                        l.images[name] = static_cast<std::uint16_t>(id);
                    break;
                case pack::cmdPackedAssets:
                    // Only the ids of image definitions are kept; the other items in the block do
                    // not matter to these tests.
                    for (const ParsedAssetItem& item : c.assets)
                        if (item.code == assets::cmdDefineImage) l.definedImages.insert(item.id);
                    break;
                case pack::cmdStringPool:
                    for (const auto& [index, text] : c.strings)
                        l.strings[index] = text;
                    break;
                case pack::cmdTimelineData:
                // Both codes carry the same parsed section. Objects are stored by id and the names
                // separately, turned round from id-to-name to name-to-id; a sprite without a name
                // is reached through its id alone.
                case pack::cmdTimelineData2:
                    for (const auto& o : c.section.objects)
                        l.sprites[o.id] = ParsedSprite::parse(o.definition);
                    for (const auto& s : c.section.shapes)
                        l.shapes.insert(s.id);
                    for (const auto& [id, name] : c.section.names)
                        l.timelines[name] = id;
                    break;
                case pack::cmdDefineSound:
                    // The pack holds the short name; the full one has the level in front, as in
                    // "Univerzal/HvezdyVB" for a raw block.
                    l.sounds[level + "/" + c.name] = static_cast<std::uint16_t>(c.soundId);
                    EXPECT_FALSE(c.data.empty()) << c.name;
                    break;
                case pack::cmdDefineSoundRAW:
                    l.raw[level + "/" + c.name] = c.data;
                    break;
                default:
                    break;
                }
            }
        }
        return a;
    }
};

struct Row {
    std::string name, kind, in;
    // Counted from 1, so that a failure points to the row in the README.
    int line;
};

// Strips blanks and the backquotes of Markdown code from both ends, so " `Intro` " becomes
// "Intro"; those inside the text stay.
std::string trim(std::string s) {
    auto notSpace = [](char c) { return c != ' ' && c != '`'; };
    while (!s.empty() && !notSpace(s.front()))
        s.erase(s.begin());
    while (!s.empty() && !notSpace(s.back()))
        s.pop_back();
    return s;
}

// The rows of the asset table: | "name" | kind | in | ... |
std::vector<Row> readmeRows() {
    std::ifstream in(kReadme);
    EXPECT_TRUE(in) << kReadme;
    std::vector<Row> rows;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        // Only asset rows have a quoted name right after the first bar; the table's header and
        // ruler do not and are passed over.
        if (line.rfind("| \"", 0) != 0) continue;
        std::vector<std::string> cells;
        // Without the leading bar the name is cells[0], the kind cells[1] and the place cells[2].
        // A closing bar adds no empty cell at the end, so a row needs five cells of its own.
        std::stringstream cellsIn(line.substr(1));
        for (std::string cell; std::getline(cellsIn, cell, '|');)
            cells.push_back(cell);
        if (cells.size() < 5) {
            ADD_FAILURE() << "README line " << number << " is not a full row";
            continue;
        }
        std::string name = trim(cells[0]);
        // The length test keeps front() and back() off an empty string, and stops a lone quote,
        // which is its own first and last character, from making size() - 2 wrap round.
        if (name.size() < 2 || name.front() != '"' || name.back() != '"') {
            ADD_FAILURE() << "README line " << number << ": the name is not quoted";
            continue;
        }
        rows.push_back(Row{name.substr(1, name.size() - 2), trim(cells[1]), trim(cells[2]), number});
    }
    return rows;
}

// Finds the first frame, counted from 0, that carries the label. The op holds a pool index, and
// one that is not in the pool counts as no match instead of throwing in at().
std::optional<std::size_t> frameOfLabel(const ParsedSprite& s, const LevelContent& l,
                                        const std::string& label) {
    for (std::size_t f = 0; f < s.frames.size(); ++f)
        for (const ParsedOp& op : s.frames[f])
            if (op.opcode == op::cmdLabel && l.strings.count(op.text) && l.strings.at(op.text) == label)
                return f;
    return std::nullopt;
}

bool frameHas(const std::vector<ParsedOp>& frame, std::uint8_t opcode) {
    for (const ParsedOp& op : frame)
        if (op.opcode == opcode) return true;
    return false;
}

// Seconds from the start of frame 1 to the start of frame `to` (0-based), by the stream's rates.
double secondsUntil(const ParsedSprite& s, std::size_t to) {
    // 25 frames a second hold until the stream sets a rate, which then lasts until the next one.
    double fps = 25, t = 0;
    for (std::size_t f = 0; f < to; ++f) {
        for (const ParsedOp& op : s.frames[f])
            if (op.opcode == op::cmdFPS) fps = op.value;
        // The rate is read before the frame is added, so it already counts for the frame that sets
        // it. Frame `to` itself is left out: to = 10 at 25 frames a second gives 0.4 s.
        t += 1.0 / fps;
    }
    return t;
}

// Looks a timeline up in whichever level defines it. When there is none it records a failure,
// returns an empty sprite and leaves *level alone, so callers start with a null pointer and test
// it before they use the result. The reference points into static data and stays valid.
const ParsedSprite& sprite(const std::string& timeline, const LevelContent** level = nullptr) {
    const LevelContent* l = DemoArchive::get().levelOfTimeline(timeline);
    static const ParsedSprite none{};
    if (!l) {
        ADD_FAILURE() << "no timeline " << timeline;
        return none;
    }
    if (level) *level = l;
    return l->sprites.at(l->timelines.at(timeline));
}

// Checks one row by its kind. For a label or child, row.in names the timeline that holds it; for
// the other kinds it names a level. The ASSERT macros leave only this function, so the remaining
// rows are still checked.
void checkRow(const DemoArchive& archive, const Row& row) {
    SCOPED_TRACE("README line " + std::to_string(row.line) + ": " + row.kind + " \"" + row.name + "\" in " +
                 row.in);
    if (row.kind == "label" || row.kind == "child") {
        const LevelContent* l = nullptr;
        const ParsedSprite& s = sprite(row.in, &l);
        // The missing timeline has already been reported by sprite().
        if (!l) return;
        if (row.kind == "label") {
            std::optional<std::size_t> frame = frameOfLabel(s, *l, row.name);
            ASSERT_TRUE(frame) << "no such label";
            bool reports = false;
            // Includes the label's own frame: switching the reports on there is early enough.
            for (std::size_t f = 0; f <= *frame; ++f)
                reports = reports || frameHas(s.frames[f], op::cmdLabelCallback);
            EXPECT_TRUE(reports) << "the stream does not report its labels by then";
            EXPECT_FALSE(frameHas(s.frames[*frame], op::cmdStop)) << "the label's frame stops";
            return;
        }
        int found = 0;
        for (const auto& frame : s.frames)
            for (const ParsedOp& op : frame)
                if (op.opcode == op::cmdPlaceNamed && l->strings.count(op.text) &&
                    l->strings.at(op.text) == row.name) {
                    ++found;
                    ASSERT_EQ(op.kind(), placement::kindTimeline);
                    // An id is looked for in the timeline's own level first and then in the shared
                    // one, so a level's sprite hides a shared sprite with the same id.
                    const LevelContent* owner =
                        l->sprites.count(op.id) ? l : &archive.levels.at(sharedLevelName);
                    ASSERT_TRUE(owner->sprites.count(op.id));
                    EXPECT_GE(owner->sprites.at(op.id).frameCount, 2) << "the child is no movie";
                }
        // Zero means that the child is missing; two would leave open which of them the name stands
        // for.
        EXPECT_EQ(found, 1) << "placements under that name";
        return;
    }
    ASSERT_TRUE(archive.levels.count(row.in)) << "no level " << row.in;
    const LevelContent& l = archive.levels.at(row.in);
    if (row.kind == "image") {
        ASSERT_TRUE(l.images.count(row.name)) << "no such image";
        // The name gives an id, and that id must also come from an atlas definition, or the name
        // would lead to no picture.
        EXPECT_TRUE(l.definedImages.count(l.images.at(row.name))) << "its id is cut from no atlas";
    } else if (row.kind == "sprite" || row.kind == "movie") {
        ASSERT_TRUE(l.timelines.count(row.name)) << "no such timeline";
        const ParsedSprite& s = l.sprites.at(l.timelines.at(row.name));
        EXPECT_FALSE(s.error);
        EXPECT_TRUE(s.ended);
        if (row.kind == "sprite")
            EXPECT_EQ(s.frameCount, 1);
        else
            EXPECT_GE(s.frameCount, 2);
    } else if (row.kind == "sound") {
        EXPECT_TRUE(l.sounds.count(row.name)) << "no such sound";
    } else if (row.kind == "raw") {
        EXPECT_TRUE(l.raw.count(row.name)) << "no such raw data block";
    } else {
        ADD_FAILURE() << "unknown kind";
    }
}

TEST(DemoArchive, HoldsEveryAssetOfTheReadmeTable) {
    const DemoArchive& archive = DemoArchive::get();
    std::vector<Row> rows = readmeRows();
    std::set<std::string> kinds;
    // A failed row does not stop the loop, so one run lists all the rows that are wrong.
    for (const Row& row : rows) {
        kinds.insert(row.kind);
        checkRow(archive, row);
    }
    // The table covers every kind the scenes ask for.
    EXPECT_EQ(kinds, (std::set<std::string>{"image", "sprite", "movie", "sound", "raw", "label", "child"}));
}

TEST(DemoArchive, HasTheFourPacksOfEachLevelSharedLevelFirst) {
    const DemoArchive& archive = DemoArchive::get();
    EXPECT_EQ(archive.levelOrder,
              (std::vector<std::string>{"Univerzal", "Logo", "Intro", "Poklop", "Snekoun", "Sopouch",
                                        "Kompotarna", "Kanalizace", "Strojovna", "Budoar", "Planina", "Les",
                                        "Nora", "Majak", "Tuleni", "Konec"}));
    std::vector<std::string> expected;
    // Builds the expected names level by level, "Logo" giving "rgba/Logo_A", "rgba/Logo_B",
    // "Logo_A" and "Logo_B". The 16 levels make 64 packs, and both their order and the absence of
    // extra ones are checked.
    for (const std::string& level : archive.levelOrder)
        for (const char* pack : {"rgba/%_A", "rgba/%_B", "%_A", "%_B"}) {
            std::string name = pack;
            name.replace(name.find('%'), 1, level);
            expected.push_back(name);
        }
    EXPECT_EQ(archive.packOrder, expected);
    // Small enough to build with every build and to keep the tests quick.
    EXPECT_LT(archive.bytes.size(), 4u << 20);
}

TEST(DemoArchive, EveryTimelineReportsItsLabelsAndNeverStopsOnOne) {
    for (const auto& [level, l] : DemoArchive::get().levels)
        for (const auto& [name, id] : l.timelines) {
            SCOPED_TRACE(level + " " + name);
            const ParsedSprite& s = l.sprites.at(id);
            ASSERT_FALSE(s.error);
            bool reports = false;
            for (const auto& frame : s.frames) {
                // Updated before the label test, so a frame may switch the reports on and carry
                // its first label at once. Once on, the reports count as on for the rest of the
                // timeline.
                reports = reports || frameHas(frame, op::cmdLabelCallback);
                if (frameHas(frame, op::cmdLabel)) {
                    EXPECT_TRUE(reports) << "a label before the stream reports labels";
                    EXPECT_FALSE(frameHas(frame, op::cmdStop)) << "a label on a frame that stops";
                }
            }
        }
}

TEST(DemoArchive, EveryPlacedObjectAndFrameSoundIsDefined) {
    const DemoArchive& archive = DemoArchive::get();
    const LevelContent& shared = archive.levels.at(sharedLevelName);
    for (const auto& [level, l] : archive.levels)
        for (const auto& [name, id] : l.timelines)
            for (const auto& frame : l.sprites.at(id).frames)
                for (const ParsedOp& op : frame) {
                    SCOPED_TRACE(level + " " + name);
                    // This bool does not hide the namespace of the same name: before "::" the
                    // compiler looks only for namespaces, types and templates.
                    bool placement = op.opcode == op::cmdPlaceObject || op.opcode == op::cmdPlaceNamed ||
                                     op.opcode == op::cmdReplaceObject;
                    if (placement) {
                        // Ids are separate per kind, so each is looked up in its own set, in the
                        // level or the shared level. Whatever is neither image nor timeline is
                        // taken for a shape.
                        if (op.kind() == placement::kindImage)
                            EXPECT_TRUE(l.definedImages.count(op.id) || shared.definedImages.count(op.id))
                                << op.id;
                        else if (op.kind() == placement::kindTimeline)
                            EXPECT_TRUE(l.sprites.count(op.id) || shared.sprites.count(op.id)) << op.id;
                        else
                            EXPECT_TRUE(l.shapes.count(op.id) || shared.shapes.count(op.id)) << op.id;
                    }
                    if (op.opcode == op::cmdStartSound) {
                        // Sounds are stored by name, so the id is searched among the values of
                        // both levels.
                        bool known = false;
                        for (const LevelContent* c : {&l, &shared})
                            for (const auto& [sound, soundId] : c->sounds)
                                known = known || soundId == op.soundId;
                        EXPECT_TRUE(known) << "sound id " << op.soundId;
                    }
                }
}

TEST(DemoArchive, SaveSlotsHoldTwelveTilesLockedOnFrameOneAndUnlockedOnFrameTwo) {
    const LevelContent* l = nullptr;
    const ParsedSprite& slots = sprite("SaveSlots", &l);
    ASSERT_TRUE(l);
    ASSERT_EQ(slots.frames.size(), 1u);
    std::vector<std::uint16_t> tiles;
    for (const ParsedOp& op : slots.frames[0])
        if (op.opcode == op::cmdPlaceObject || op.opcode == op::cmdPlaceNamed) {
            EXPECT_EQ(op.opcode, op::cmdPlaceObject) << "a tile carries no name until it is unlocked";
            EXPECT_EQ(op.kind(), placement::kindTimeline);
            // Depths must run from 0 without gaps in the order of placement: the first tile is at
            // depth 0 and the twelfth at depth 11.
            EXPECT_EQ(op.depth, tiles.size()) << "child n is the tile of slot n";
            tiles.push_back(op.id);
        }
    ASSERT_EQ(tiles.size(), 12u);
    for (std::uint16_t id : tiles) {
        const ParsedSprite& tile = l->sprites.at(id);
        // Checked before the frames are indexed, as a tile with a single frame would have no
        // frames[1].
        ASSERT_EQ(tile.frameCount, 2);
        EXPECT_TRUE(frameHas(tile.frames[0], op::cmdStop));
        EXPECT_TRUE(frameHas(tile.frames[1], op::cmdStop));
        // The stop is one op, so a second one is needed for the frame to change anything.
        EXPECT_GT(tile.frames[1].size(), 1u) << "frame 2 looks like frame 1";
    }
}

TEST(DemoArchive, IntroShotsStopOnEachFrameWithTheShotAtDepthZero) {
    const LevelContent* l = nullptr;
    const ParsedSprite& all = sprite("SceneAll", &l);
    ASSERT_TRUE(l);
    ASSERT_EQ(all.frameCount, 4);
    std::vector<std::uint16_t> shots;
    for (const auto& frame : all.frames) {
        EXPECT_TRUE(frameHas(frame, op::cmdStop));
        // A shot may come in by a new placement or by replacing the one before; both count, and
        // the four frames must bring four in all.
        for (const ParsedOp& op : frame)
            if (op.opcode == op::cmdPlaceObject || op.opcode == op::cmdReplaceObject) {
                EXPECT_EQ(op.depth, 0);
                EXPECT_EQ(op.kind(), placement::kindTimeline);
                shots.push_back(op.id);
            }
    }
    ASSERT_EQ(shots.size(), 4u);
    // The kennel shot is a sprite (the scene looks its children up in it).
    EXPECT_EQ(l->sprites.at(shots[1]).frameCount, 1);
    // The cut comes after the fade to black of "PristaniStart" (0.3 s) has ended.
    const LevelContent* landingLevel = nullptr;
    const ParsedSprite& landing = sprite("IntroPristani", &landingLevel);
    ASSERT_TRUE(landingLevel);
    auto start = frameOfLabel(landing, *landingLevel, "PristaniStart");
    auto cut = frameOfLabel(landing, *landingLevel, "PristaniStrih");
    ASSERT_TRUE(start && cut);
    // Both times are measured from the timeline's start, so the difference is the time between the
    // labels. At 25 frames a second 0.3 s is 7.5 frames, so the cut would have to come at least 8
    // frames later.
    EXPECT_GT(secondsUntil(landing, *cut) - secondsUntil(landing, *start), 0.3);
}

TEST(DemoArchive, StarFieldBuffersAreWholeVerticesAndTriangles) {
    const LevelContent& shared = DemoArchive::get().levels.at(sharedLevelName);
    // at() throws when the block is missing, which fails the test as well.
    const Bytes& vertices = shared.raw.at("Univerzal/HvezdyVB");
    const Bytes& indexes = shared.raw.at("Univerzal/HvezdyIB");
    ASSERT_FALSE(vertices.empty());
    // A vertex takes 32 bytes, and a triangle takes 6: three indexes of two bytes.
    EXPECT_EQ(vertices.size() % 32, 0u);
    EXPECT_EQ(indexes.size() % 6, 0u);
    std::size_t count = vertices.size() / 32;
    // An index is stored low byte first: the bytes 2, 1 make 2 + 256 = 258. It must be below the
    // number of vertices, so a buffer of 640 bytes, with 20 vertices, allows 0 to 19.
    for (std::size_t i = 0; i + 1 < indexes.size(); i += 2)
        ASSERT_LT(static_cast<std::size_t>(indexes[i] | indexes[i + 1] << 8), count);
}

} // namespace
