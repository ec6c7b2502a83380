// The expansion archive: its index, the packs found by name, and what a damaged index does.
#include "AssetsWorld.h"

#include "packer/ByteWriter.h"
#include "platform/io/FileStream.h"
#include "platform/io/LocalStore.h"

#include <gtest/gtest.h>

using namespace pellimor;
using assetstest::packOf;
using assetstest::World;

namespace {

// A pack with a single image name works as a marker: the name that turns up in mImageNameIDs tells
// which archive entry was read.
std::vector<std::uint8_t> imageNamePack(const std::string& level, const std::string& name, std::int16_t id) {
    return packOf(level).imageNames({{name, id}}).bytes();
}

} // namespace

TEST(Archive, EmptyIndexReadsAsEmptyTableWithDataAtByte4) {
    World w;
    w.writeArchive(packer::ArchiveWriter{});
    w.assets().preloadFiles();
    ASSERT_TRUE(Assets::fsOBB);
    EXPECT_TRUE(Assets::OBBFileOffset.empty());
    // The index starts with a 32-bit count of entries. With a count of 0 nothing follows it, so
    // the data position is right after those 4 bytes.
    EXPECT_EQ(Assets::OBBDataPosition, 4u);
}

TEST(Archive, LaterEntryOfTheSameNameWinsAndNamesAreExact) {
    World w;
    packer::ArchiveWriter archive;
    archive.add("Logo_A", imageNamePack("Logo", "Logo/first", 1301));
    archive.add("rgba/logo_A", imageNamePack("Logo", "Logo/other", 1302));
    // The same name as the first entry, with another image inside. Three entries are written, but
    // the table is keyed by name and ends with two.
    archive.add("Logo_A", imageNamePack("Logo", "Logo/second", 1303));
    w.writeArchive(archive);

    // This call takes the exact name of one archive entry, whereas addAssetFileToPreload takes a
    // level name and queues all its packs.
    Assets::addAssetFileToPreloadQue("Logo_A");
    w.assets().preloadFiles();
    w.runUntilIdle();
    EXPECT_EQ(Assets::mImageNameIDs.count("Logo/first"), 0u);
    EXPECT_EQ(Assets::mImageNameIDs.at("Logo/second"), 1303u);
    EXPECT_EQ(Assets::mImageNameIDs.count("Logo/other"), 0u) << "rgba/logo_A is another entry";
    // The first entry's data lies right behind the index.
    EXPECT_EQ(Assets::OBBFileOffset.size(), 2u);
    // Offsets count from the end of the index, so the first entry has offset 0. A larger one shows
    // that the table kept the later Logo_A.
    EXPECT_GT(Assets::OBBFileOffset.at("Logo_A"), 0u);
}

TEST(Archive, SecondPreloadReadsNoIndexAndStartsNoSecondSignIn) {
    World w;
    w.writeArchive(packer::ArchiveWriter{});
    // The choice has to be stored before preloadFiles, which looks it up when it starts the
    // sign-in. The test below leaves it out and expects no call.
    platform::LocalStore("login", w.rt.directories()).setBool("wantLogin", true);
    w.assets().preloadFiles();
    w.runUntilIdle();
    const std::string google(GoogleExtension::EXTENSION_ID);
    EXPECT_EQ(w.host->callCount(google, "silentSignIn"), 1u);
    // Kept to compare with the stream after the second preload: the same address means that the
    // open archive was kept.
    const platform::ByteStream* first = Assets::fsOBB.get();
    w.assets().preloadFiles();
    w.runUntilIdle();
    EXPECT_EQ(Assets::fsOBB.get(), first);
    EXPECT_EQ(w.host->callCount(google, "silentSignIn"), 1u);
    EXPECT_EQ(w.host->callCount(google, "getPackageName"), 1u) << "the archive is not looked for again";
}

TEST(Archive, NoSignInWithoutTheStoredChoice) {
    World w;
    w.writeArchive(packer::ArchiveWriter{});
    w.assets().preloadFiles();
    EXPECT_TRUE(Assets::fsOBB);
    EXPECT_EQ(w.host->callCount(GoogleExtension::EXTENSION_ID, "silentSignIn"), 0u);
}

TEST(Archive, MissingArchiveAsksForTheDownloadAndLoadsWhenItCompletes) {
    World w;
    const std::string google(GoogleExtension::EXTENSION_ID);
    // The answers are scripted before preloadFiles, because that call already asks for the status
    // when it finds no archive at the path.
    w.host->reply(google, "getExpansionStatus", {"EXPANSION_STATUS", "missing"});
    w.host->reply(google, "startExpansionDownload", {"EXPANSION_STATE", "5", 2});
    int called = 0;
    Assets::addAssetFileToPreload("Univerzal");
    w.assets().preloadFiles([&] { ++called; });
    EXPECT_FALSE(Assets::fsOBB);
    ASSERT_EQ(w.host->callCount(google, "getExpansionStatus"), 1u);
    // The version asked for is the number that also stands in the archive's file name,
    // main.2033000.
    EXPECT_EQ(w.host->callsTo(google, "getExpansionStatus")[0].args.at(0), platform::ExtensionValue(2033000));

    // The download "arrives" before its completion is reported.
    packer::ArchiveWriter archive;
    // These are the four packs queued for the level. All have to be in the index, since a missing
    // one stops the loader; their content can be as little as the level name.
    for (const char* name : {"rgba/Univerzal_A", "rgba/Univerzal_B", "Univerzal_A", "Univerzal_B"})
        archive.add(name, packOf("Univerzal").bytes());
    w.writeArchive(archive);
    w.frame(); // the status answer starts the download
    EXPECT_EQ(w.host->callCount(google, "startExpansionDownload"), 1u);
    // One frame brings the status answer and starts the download, but its completion is still to
    // come, so nothing may be loaded yet.
    EXPECT_FALSE(Assets::isFileLoaded("Univerzal"));
    w.runUntilIdle();
    EXPECT_TRUE(Assets::isFileLoaded("Univerzal"));
    EXPECT_EQ(called, 1) << "the callback given before the download stays";
    EXPECT_TRUE(w.sawLine("EXPANSION DOWNLOAD COMPLETED"));
}

TEST(Archive, PackMissingFromTheIndexStopsTheLoaderOnTheFatalScreen) {
    World w;
    w.expectError("[ASSETS] pack not in archive: Logo_B");
    packer::ArchiveWriter archive;
    archive.add("Logo_A", packOf("Logo").bytes());
    w.writeArchive(archive);
    // The missing pack is queued ahead of one that exists. Logo_A could be read without trouble,
    // so its absence afterwards is due to the stop alone.
    Assets::addAssetFileToPreloadQue("Logo_B");
    Assets::addAssetFileToPreloadQue("Logo_A");
    w.assets().preloadFiles();
    w.frames(5);
    EXPECT_NE(w.fatal().find("[ASSETS] pack not in archive: Logo_B"), std::string::npos) << w.fatal();
    EXPECT_TRUE(AssetsTestAccess::stopped(w.assets()));
    EXPECT_FALSE(Assets::isFileLoaded("Logo")) << "nothing after the missing pack is read";
}

TEST(Archive, DamagedIndexIsReportedAndTheArchiveIsNotUsed) {
    packer::ByteWriter outside; // one entry whose data would pass the end of the file
    // An entry is a name, an offset and a size. This one claims 100 bytes of data, but the file
    // ends with the index.
    outside.u32(1).str("Logo_A").u32(0).u32(100);
    packer::ByteWriter countTooLarge; // a count no file of this size can hold
    // The count has to be checked against the file size before any entry is read, or the loader
    // would run through the one entry present and fail later with another message.
    countTooLarge.u32(1000000).str("Logo_A").u32(0).u32(0);
    packer::ByteWriter cutShort; // the index ends inside an entry
    // The count takes 4 bytes, the first entry 8 for its name with a 2-byte length and 8 for its
    // numbers, and the next length 2, which makes position 22. That length asks for 40 bytes, but
    // the 12 added below are all that is left.
    cutShort.u32(2).str("Logo_A").u32(0).u32(0).u16(40);
    cutShort.bytes(std::vector<std::uint8_t>(12, 0x78));
    struct Case {
        const std::vector<std::uint8_t>* bytes;
        std::string why;
        bool inFile; // the reader's own text, which names the archive's path first
    };
    const Case cases[] = {
        {&outside.data(), "the entry Logo_A lies outside the file", false},
        {&countTooLarge.data(), "the count 1000000 cannot fit", false},
        {&cutShort.data(), ": 40 bytes wanted at position 22, 12 left", true},
    };
    for (const Case& c : cases) {
        // A new World for each case, because a damaged index leaves the loader stopped.
        World w;
        w.writeArchiveBytes(*c.bytes);
        Assets::addAssetFileToPreloadQue("Logo_A");
        EXPECT_THROW(w.assets().preloadFiles(), std::runtime_error);
        const std::string why = c.inFile ? "End of stream in " + w.archivePath().string() + c.why : c.why;
        // Finding the text at position 0 makes this a check of the beginning; what follows the
        // line break is left open.
        EXPECT_EQ(w.fatal().rfind("[ASSETS] damaged archive index: " + why + "\n", 0), 0u) << w.fatal();
        EXPECT_FALSE(Assets::fsOBB);
        EXPECT_TRUE(Assets::OBBFileOffset.empty());
        EXPECT_TRUE(AssetsTestAccess::stopped(w.assets()));
    }
}
