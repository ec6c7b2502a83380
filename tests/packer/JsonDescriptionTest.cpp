// JSON descriptions: what they build, and faults reported with the JSON path of the value at fault.
#include "PackerTestSupport.h"

#include "packer/ArchiveBuilder.h"
#include "packer/Error.h"
#include "packer/JsonDescription.h"
#include "packer/FileIo.h"
#include "packer/JsonError.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using namespace packer;

namespace {
// Handed to the builder as the directory in which it looks for the picture files a description
// names, such as pixels.png.
const std::string dataDir = std::string(PELLIMOR_SOURCE_DIR) + "/tests/packer/data";

// Builds a description and returns the message of its failure. Only Error is turned into text;
// other exceptions end the test.
std::string errorOf(const std::string& text) {
    try {
        JsonDescription::build(text, dataDir);
    } catch (const Error& e) {
        return e.what();
    }
    // No expected message starts like this, so a description that builds by mistake fails the
    // comparison and shows up as such in the output.
    return "(no error)";
}
} // namespace

TEST(PackerJson, FaultsNameTheirJsonPath) {
    struct Case {
        const char* json;
        const char* expected; // the start of the message: path, colon, reason
    };
    // Array positions in a path count from 0: /frames/1/1 is the second op of the second frame. A
    // missing key is reported at the object that lacks it, as in /levels/0 for a level without a
    // name, while a bad value is reported at its own key. Faults that only building reveals, such
    // as a 16x16 picture in an 8x8 atlas, point at the element being built. Text that does not
    // parse has no element to point at and gets the root path.
    const Case cases[] = {
        {R"({"levels": 3})", "/levels: must be an array"},
        {R"({"level": []})", "/level: is not a known key here"},
        {R"({"levels": [{}]})", "/levels/0: needs \"name\""},
        {R"({"levels": [{"name": "Nora"}, {"name": "Nora"}]})",
         "/levels/1/name: level Nora is described twice"},
        {R"({"levels": [{"name": "Nora", "atlases": [{"texture": "A", "format": "etc9"}]}]})",
         "/levels/0/atlases/0/format: must be \"dxt5\", \"dxt1\" or \"png\""},
        {R"({"levels": [{"name": "Nora", "atlases": [{"texture": "A", "images": [{"name": "x", "picture": {"solid": "red", "width": 4, "height": 4}}]}]}]})",
         "/levels/0/atlases/0/images/0/picture/solid: must be a colour"},
        {R"({"levels": [{"name": "Nora", "atlases": [{"texture": "A", "images": [{"name": "x", "picture": {"solid": "#ffffff", "width": 0, "height": 4}}]}]}]})",
         "/levels/0/atlases/0/images/0/picture/width: must be 1 to 16384"},
        {R"({"levels": [{"name": "Nora", "atlases": [{"texture": "A", "images": [{"name": "x", "picture": {"file": "missing.png"}}]}]}]})",
         "/levels/0/atlases/0/images/0/picture/file: cannot open"},
        {R"({"levels": [{"name": "Nora", "atlases": [{"texture": "A", "width": 8, "height": 8, "images": [{"name": "x", "picture": {"pattern": 2, "width": 16, "height": 16}}]}]}]})",
         "/levels/0/atlases/0: the pictures of atlas A do not fit its 8x8 pixels"},
        {R"({"levels": [{"name": "Nora", "atlases": [{"texture": "A", "images": [{"name": "x", "id": 5, "picture": {"pattern": 2, "width": 4, "height": 4}}]}]}]})",
         "/levels/0/atlases/0/images/0: image id 5 of image \"Nora/x\" lies outside the range of level Nora"},
        {R"({"levels": [{"name": "Nora", "timelines": [{"name": "T", "id": 700, "frames": [[]]}, {"name": "U", "id": 700, "frames": [[]]}]}]})",
         "/levels/0/timelines/1: timeline id 700 of level Nora is given to both"},
        {R"({"levels": [{"name": "Nora", "timelines": [{"name": "T", "frames": []}]}]})",
         "/levels/0/timelines/0/frames: a timeline needs at least one frame"},
        {R"({"levels": [{"name": "Nora", "timelines": [{"name": "T", "frames": [[{"plaice": {"image": "x"}}]]}]}]})",
         "/levels/0/timelines/0/frames/0/0: names no opcode"},
        {R"({"levels": [{"name": "Nora", "timelines": [{"name": "T", "frames": [[{"place": {"image": "x"}}]]}]}]})",
         "/levels/0/timelines/0/frames/0/0: needs \"depth\""},
        {R"({"levels": [{"name": "Nora", "timelines": [{"name": "T", "frames": [[{"move": 0, "alpha": 300}]]}]}]})",
         "/levels/0/timelines/0/frames/0/0/alpha: must be 0 to 255"},
        {R"({"levels": [{"name": "Nora", "timelines": [{"name": "T", "frames": [[], [{"move": 0, "rotation": 1}]]}]}]})",
         "/levels/0/timelines/0/frames/1/0/rotation: is not a known key here"},
        {R"({"levels": [{"name": "Nora", "timelines": [{"name": "T", "frames": [["jump"]]}]}]})",
         "/levels/0/timelines/0/frames/0/0: is no opcode"},
        // Found while building: the op's path is kept with it.
        {R"({"levels": [{"name": "Nora", "timelines": [{"name": "T", "frames": [[], [{"label": "a"}, {"place": {"image": "Nope"}, "depth": 0}]]}]}]})",
         "/levels/0/timelines/0/frames/1/1: unknown image \"Nope\""},
        {R"({"levels": [{"name": "Nora", "shapes": [{"name": "S", "polygons": [{"points": [[0,0],[1,1],[2,2]], "color": "#ffffff"}]}]}]})",
         "/levels/0/shapes/0/polygons/0: the polygon has no area"},
        {R"({"levels": [{"name": "Univerzal", "timelines": [{"name": "Menu", "frames": [[]]}]}, {"name": "Nora", "timelines": [{"name": "Menu", "frames": [[]]}]}]})",
         "/levels/1/timelines/0: timeline \"Menu\" of level Nora has the name of a timeline of Univerzal"},
        {R"({"levels": [{"name": "Nora", "sounds": [{"name": "s", "tone": {"frequency": 440, "seconds": 0}}]}]})",
         "/levels/0/sounds/0/tone/seconds: must be above 0"},
        {R"({"levels": [{"name": "Nora", "sounds": [{"name": "s", "id": 10, "silence": {"seconds": 1}}]}]})",
         "/levels/0/sounds/0: sound id 10 of sound \"Nora/s\" lies outside the range"},
        {R"({"levels": [{"name": "Nora", "raw": [{"name": "r", "hex": "0g"}]}]})",
         "/levels/0/raw/0/hex: holds a character that is no hexadecimal digit"},
        {R"({"levels": [{"name": "Nora", "starField": {"image": "Stars", "generate": {"count": 1}}}]})",
         "/levels/0/starField/image: level Nora has no image Stars"},
        {R"({"levels": [{"name": "Nora", "timelines": [{"name": "T", "unnamed": 1, "frames": [[]]}]}]})",
         "/levels/0/timelines/0/unnamed: must be true or false"},
        {R"({"levels": [)", "/: the description is no valid JSON"},
    };
    for (const Case& c : cases) {
        std::string message = errorOf(c.json);
        // rfind with position 0 matches only at the start, so this tests for a prefix. The rest of
        // the message is left open, since it may hold details such as the file that cannot be
        // opened.
        EXPECT_EQ(message.rfind(c.expected, 0), 0u) << c.json << "\n  gave: " << message;
    }
}

TEST(PackerJson, JsonErrorCarriesThePath) {
    try {
        ArchiveBuilder archive;
        // Uses load, which fills an archive the caller owns from JSON that is already parsed,
        // where build takes text and returns the finished bytes.
        JsonDescription::load(
            archive, nlohmann::json::parse(R"({"levels": [{"name": "Nora", "sounds": [{"name": 5}]}]})"),
            dataDir);
        // FAIL leaves the test by returning, not by throwing, so the handler below does not see
        // it.
        FAIL() << "no error";
    } catch (const JsonError& e) {
        // The path comes without the colon and the reason that follow it in the message, so
        // callers need not cut it out of the text.
        EXPECT_EQ(e.path(), "/levels/0/sounds/0/name");
    }
}

TEST(PackerJson, ExplicitIdsAreGivenBeforeAutomaticOnes) {
    // The automatic id of "A" would be 600; "B" asks for 600 further down, so "A" gets 601.
    Bytes archive = JsonDescription::build(R"({"levels": [{"name": "Nora", "timelines": [
        {"name": "A", "frames": [[]]}, {"name": "B", "id": 600, "frames": [[]]}]}]})",
                                           dataDir);
    auto packs = test::readArchive(archive);
    // The table lists 600 before 601 although "A" is described first, so this also pins that the
    // entries come by id here and not in the order of the description.
    EXPECT_EQ(packs.at("Nora_A").first(pack::cmdTimelineData)->section.names,
              (std::vector<std::pair<std::uint16_t, std::string>>{{600, "B"}, {601, "A"}}));
}

TEST(PackerJson, PicturesFromFilesRawBlocksAndLoops) {
    // data/pixels.png is the 4x2 picture written by Picture::gradient below (kept as a file so the
    // description reads a real PNG).
    Bytes archive = JsonDescription::build(R"({"levels": [{"name": "Nora",
        "atlases": [{"texture": "A", "format": "png", "images": [{"name": "p", "picture": {"file": "pixels.png"}}]}],
        "raw": [{"name": "r", "hex": "01 02 ff"}],
        "loops": [{"name": "Loop", "tone": {"frequency": 100, "seconds": 0.05}}]}]})",
                                           dataDir);
    auto packs = test::readArchive(archive);
    // The atlas is stored as PNG, which keeps every pixel, so the comparison below can be exact.
    // With a DXT format it would need a tolerance.
    Picture atlas = Picture::decode(packs.at("rgba/Nora_A").first(pack::cmdTextureData)->data);
    // The crop takes the 4x2 corner where the only picture lies, so the test does not depend on
    // the size chosen for the atlas.
    EXPECT_EQ(atlas.crop(0, 0, 4, 2), Picture::gradient(4, 2, {0, 0, 0, 255}, {255, 255, 255, 255}));
    const ParsedCommand* raw = packs.at("Nora_A").first(pack::cmdDefineSoundRAW);
    // An ASSERT and not an EXPECT, because the pointer is dereferenced next and a null one must
    // end the test here.
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(raw->name, "r");
    // The blanks in "01 02 ff" only separate the bytes: three pairs of digits give three bytes.
    EXPECT_EQ(raw->data, (Bytes{1, 2, 0xFF}));
    // The loop is looked up in Nora_B, while the raw block above is in Nora_A.
    const ParsedCommand* loop = packs.at("Nora_B").first(pack::cmdDefineSoundLoop);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->name, "Loop");
    EXPECT_EQ(loop->unused, 0u);
    // Only tests that there is sound data. Its exact bytes are not pinned, so a change in how the
    // tone is encoded does not break this test.
    EXPECT_FALSE(loop->data.empty());
}

TEST(PackerJson, UnnamedTimelineIsPlacedByNameButLeftOutOfTheNamesTable) {
    Bytes archive = JsonDescription::build(R"({"levels": [{"name": "Nora", "timelines": [
        {"name": "Path", "id": 600, "unnamed": true, "frames": [[], []]},
        {"name": "Scene", "frames": [[{"place": {"timeline": "Path"}, "depth": 0}]]},
        {"name": "Kept", "unnamed": false, "frames": [[]]}]}]})",
                                           dataDir);
    auto packs = test::readArchive(archive);
    const ParsedCommand* section = packs.at("Nora_A").first(pack::cmdTimelineData);
    ASSERT_NE(section, nullptr);
    // Path takes 600 by number, and the two others get 601 and 602 automatically. The table has no
    // entry for 600, and "unnamed": false has the same effect as leaving the key out.
    EXPECT_EQ(section->section.names,
              (std::vector<std::pair<std::uint16_t, std::string>>{{601, "Scene"}, {602, "Kept"}}));
    // Being left out of the names must not remove the timeline itself: its definition is still in
    // the pack under id 600.
    EXPECT_FALSE(test::definitionOf(packs.at("Nora_A"), 600).empty());
    // The scene places the unnamed path by its id.
    ParsedSprite scene = ParsedSprite::parse(test::definitionOf(packs.at("Nora_A"), 601));
    // Both ASSERTs guard the indexing below, which would read past the end of an empty vector.
    ASSERT_FALSE(scene.frames.empty());
    ASSERT_FALSE(scene.frames[0].empty());
    // The name "Path" was resolved to its id while building, so the scene does not need an entry
    // in the names table.
    EXPECT_EQ(scene.frames[0][0].id, 600);
}

namespace {
// Defines the image that kNora places. Its full name, Univerzal/Gui/I, is the level's name, a
// slash and the name given here, which may hold slashes itself.
const char* const kShared = R"({"levels": [{"name": "Univerzal",
    "atlases": [{"texture": "UniAtlas", "images": [{"name": "Gui/I", "picture": {"solid": "#ff0000", "width": 4, "height": 4}}]}]}]})";
// Builds only together with kShared, because the image it places belongs to the shared level.
const char* const kNora = R"({"levels": [{"name": "Nora",
    "timelines": [{"name": "SceneNora", "frames": [[{"place": {"image": "Univerzal/Gui/I"}, "depth": 0}]]}]}]})";
// Refers to nothing outside itself, so it can stand at any position among the files.
const char* const kLes = R"({"levels": [{"name": "Les", "timelines": [{"name": "SceneLes", "frames": [[]]}]}]})";

// Writes a description into the temporary directory and returns its path, which the tests need
// both as input and to find in messages.
std::filesystem::path write(const TempDir& dir, const std::string& name, const std::string& text) {
    std::filesystem::path path = dir.path / name;
    writeFileAtomically(path, Bytes(text.begin(), text.end()));
    return path;
}

// The counterpart of errorOf for buildFiles, with the same marker text when nothing fails.
std::string errorOfFiles(const std::vector<std::filesystem::path>& files) {
    try {
        JsonDescription::buildFiles(files);
    } catch (const Error& e) {
        return e.what();
    }
    return "(no error)";
}
} // namespace

TEST(PackerJson, SeveralFilesBuildTheArchiveOfTheirLevelsInOrder) {
    TempDir dir;
    auto shared = write(dir, "Univerzal.json", kShared);
    auto nora = write(dir, "Nora.json", kNora);
    auto les = write(dir, "Les.json", kLes);
    // The same levels in one description, in the order of the files.
    nlohmann::json whole = nlohmann::json::parse(kShared);
    // The order here must match the order of the files passed to buildFiles below, les before
    // nora, or the two archives would differ. Each part holds one level, hence the index 0.
    for (const char* part : {kLes, kNora})
        whole["levels"].push_back(nlohmann::json::parse(part)["levels"][0]);
    // Compares whole archives byte by byte. The data directory has no influence, since no picture
    // in these descriptions comes from a file.
    EXPECT_EQ(JsonDescription::buildFiles({shared, les, nora}), JsonDescription::build(whole.dump(), dataDir));

    std::vector<std::string> order;
    // The shared level is passed second on purpose, to show that it is moved to the front while
    // Les and Nora keep their order.
    Bytes archive = JsonDescription::buildFiles({les, shared, nora});
    ArchiveIndex index = ArchiveIndex::parse(archive);
    for (const ArchiveIndex::Entry& e : index.entries)
        order.push_back(e.name);
    // The shared level's packs come first whatever the order of the files.
    ASSERT_EQ(order.size(), 12u);
    // Each level contributes four packs, 12 in all, so the levels start at entries 0, 4 and 8.
    EXPECT_EQ(order[0], "rgba/Univerzal_A");
    EXPECT_EQ(order[4], "rgba/Les_A");
    EXPECT_EQ(order[8], "rgba/Nora_A");
}

TEST(PackerJson, FaultsOfSeveralFilesNameTheFile) {
    TempDir dir;
    auto shared = write(dir, "Univerzal.json", kShared);
    auto nora = write(dir, "Nora.json", kNora);
    // The same text as Nora.json under another name, so the message must name the file that
    // repeats the level and not the one that described it first.
    auto again = write(dir, "Again.json", kNora);
    auto broken = write(dir, "Broken.json", "{\"levels\": [");
    auto unknown = write(dir, "Unknown.json", R"({"levels": [{"name": "Les", "timelines": [
        {"name": "SceneLes", "frames": [[{"place": {"image": "Nope"}, "depth": 0}]]}]}]})");
    struct Case {
        std::vector<std::filesystem::path> files;
        std::string expected;
    };
    // Paths count within their own file: the repeated level is /levels/0 of Again.json, although
    // it is the third level overall. In the case without the shared level both files hold an
    // unknown image, and the fault expected is that of the first file.
    const Case cases[] = {
        {{shared, nora, again}, again.string() + ":/levels/0/name: level Nora is described twice"},
        {{shared, broken}, broken.string() + ":/: the description is no valid JSON"},
        {{shared, unknown}, unknown.string() + ":/levels/0/timelines/0/frames/0/0: unknown image \"Nope\""},
        // Without the shared level the shared image is unknown, found while building.
        {{nora, unknown}, nora.string() + ":/levels/0/timelines/0/frames/0/0: unknown image"},
        {{dir.path / "missing.json"}, "cannot open"},
    };
    for (const Case& c : cases) {
        std::string message = errorOfFiles(c.files);
        // Searches the whole message, because the case of the missing file expects only the reason
        // and not what stands before it.
        EXPECT_NE(message.find(c.expected), std::string::npos) << "expected: " << c.expected << "\n  gave: " << message;
    }
    // One file alone keeps the bare paths.
    EXPECT_EQ(errorOfFiles({broken}).rfind("/: the description is no valid JSON", 0), 0u);
}
