// The pack loader: the queue, load slices on the virtual clock, uploads and decoders that hold the
// reading, progress, the callback and the start gate.
#include "AssetsWorld.h"

#include "packer/Picture.h"
#include "packer/TextureEncoding.h"
#include "packer/TimelineSectionWriter.h"
#include "platform/io/LocalStore.h"

#include <gtest/gtest.h>

using namespace pellimor;
using assetstest::packOf;
using assetstest::World;

namespace {

// Dxt5 stores 4x4 pixel blocks, so the sides used here are multiples of 4. The side is a parameter
// because a test tells two textures of the same name apart by their width.
packer::Bytes ktx(int side = 8) {
    return packer::encodeKtx(packer::Picture::solid(side, side, {10, 20, 30, 255}),
                             packer::TextureFormat::Dxt5);
}
// The default side of 4 differs from the 8 of ktx(), so a width check also shows which kind of
// file a texture came from.
packer::Bytes png(int side = 4) {
    return packer::encodePng(packer::Picture::solid(side, side, {200, 0, 0, 255}));
}

// One image name per command, so that the time is tested between them.
packer::PackWriter& names(packer::PackWriter& p, const std::vector<std::string>& list, std::int16_t firstId) {
    // Each name goes into an imageNames call of its own with the next id: three names from 1300
    // give three commands with ids 1300, 1301 and 1302. A single command holding all three would
    // leave the loader no point between them at which to yield.
    for (const std::string& n : list)
        p.imageNames({{n, firstId++}});
    return p;
}

} // namespace

// A name sits in the queue at most once, and its first place counts. The flag puts a new name at
// the head, giving C, A, B, but it does not move a name that already waits: B stays last although
// it is queued again with true. Both repeats, with and without the flag, write the log line.
TEST(Queue, RequeueingChangesNothingAndIsTraced) {
    World w;
    Assets::addAssetFileToPreloadQue("A");
    Assets::addAssetFileToPreloadQue("B");
    Assets::addAssetFileToPreloadQue("C", true);
    EXPECT_EQ(Assets::queue(), (std::vector<std::string>{"C", "A", "B"}));
    Assets::addAssetFileToPreloadQue("B", true);
    Assets::addAssetFileToPreloadQue("C");
    EXPECT_EQ(Assets::queue(), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(w.countLines("file already in QUE"), 2u);
}

TEST(Queue, LevelQueuesItsFourPacksUnlessItHasARecord) {
    World w;
    Assets::addAssetFileToPreload("Nora");
    EXPECT_EQ(Assets::queue(), (std::vector<std::string>{"rgba/Nora_A", "rgba/Nora_B", "Nora_A", "Nora_B"}));
    // The queue is emptied by hand so that whatever the second call adds would be visible by
    // itself.
    Assets::sAssetsPacksToPreload.clear();
    // The record is made directly and no pack is read, so it is the entry in mLevels alone that
    // keeps the level from being queued.
    Assets::mLevels["Nora"] = std::make_shared<AssetsPerLevel>("Nora");
    Assets::addAssetFileToPreload("Nora");
    EXPECT_TRUE(Assets::queue().empty());
}

TEST(Loader, EmptyQueueEndsThePreloadOnTheNextFrameWithCallbackAndGate) {
    World w;
    // An archive without entries is still a file that can be opened, which keeps this test apart
    // from the retries for an archive that is not there.
    w.writeArchive(packer::ArchiveWriter{});
    int called = 0;
    w.assets().preloadFiles([&] { ++called; });
    EXPECT_EQ(called, 0) << "the end comes on a frame event";
    w.frame();
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(w.sawLine("ALL PRELOADED (preloadFile) "));
    EXPECT_TRUE(w.sawLine("GP: not yet ready to start!")) << "the gate runs; Univerzal is not loaded";
}

// The gate depends on two things here: a callback must have been given at some time, and Univerzal
// must be loaded. The first preload has the level but no callback, the second has both, and the
// third shows that the callback outlives the preload it was given for.
TEST(Loader, CallbackIsStickyAndNoCallbackMeansNoGate) {
    World w;
    packer::ArchiveWriter archive;
    archive.add("P1", packOf("Univerzal").bytes());
    // P2 names the same level as P1, so the second preload has a pack to read without bringing in
    // anything new. What changes between the two runs is the callback.
    archive.add("P2", packOf("Univerzal").bytes());
    w.writeArchive(archive);

    Assets::addAssetFileToPreloadQue("P1");
    w.assets().preloadFiles();
    w.runUntilIdle();
    w.frame();
    EXPECT_FALSE(w.sawLine("GP: not yet ready")) << "no callback was ever given";
    EXPECT_EQ(w.main->startsAllowed(), 0);
    EXPECT_FALSE(w.gpu->hasProgram("TimelineShape2"));

    int called = 0;
    Assets::addAssetFileToPreloadQue("P2");
    w.assets().preloadFiles([&] { ++called; });
    w.runUntilIdle();
    w.frame();
    EXPECT_EQ(called, 1);
    EXPECT_EQ(w.main->startsAllowed(), 1) << "Univerzal is loaded and nothing is pending";
    EXPECT_TRUE(w.gpu->hasProgram("TimelineShape2")) << "the gate registers the shape program";

    // The queue is empty, so this preload has nothing to read and ends on the next frame event,
    // calling the callback kept from the call before it.
    w.assets().preloadFiles();
    w.frame();
    EXPECT_EQ(called, 2) << "a call without callback keeps the earlier one";
}

// Two packs take three frames: A on the first, B on the second, and the end of the preload on the
// third. Each pack registers one image name, so the size of mImageNameIDs tells how many packs
// have been read.
TEST(Loader, EveryPackStartsOnAFrameEventOfItsOwn) {
    World w;
    packer::ArchiveWriter archive;
    archive.add("A", packOf("Logo").imageNames({{"Logo/a", 1300}}).bytes());
    archive.add("B", packOf("Logo").imageNames({{"Logo/b", 1301}}).bytes());
    w.writeArchive(archive);
    Assets::addAssetFileToPreloadQue("A");
    Assets::addAssetFileToPreloadQue("B");
    w.assets().preloadFiles();
    // preloadFiles() only arranges the start. Nothing is read before the first frame event.
    EXPECT_TRUE(Assets::mImageNameIDs.empty());
    w.frame();
    EXPECT_EQ(Assets::mImageNameIDs.size(), 1u);
    EXPECT_TRUE(w.assets().isNotPreloading() == false);
    w.frame();
    EXPECT_EQ(Assets::mImageNameIDs.size(), 2u);
    EXPECT_TRUE(w.assets().isNotPreloading())
        << "true between the last pack's end and the end of the preload";
    EXPECT_FALSE(w.sawLine("ALL PRELOADED"));
    w.frame();
    EXPECT_TRUE(w.sawLine("ALL PRELOADED"));
}

// The time is tested between commands, and a slice stops once more than 136 ms have passed. Name a
// is read at 0 ms and its log line moves the clock to 136, so b is still read. The line of b moves
// it to 137, and the loader yields before c.
TEST(Loader, SliceGoesOnAt136MsAndYieldsAt137) {
    World w;
    packer::PackWriter p = packOf("Logo");
    names(p, {"Logo/a", "Logo/b", "Logo/c"}, 1300);
    packer::ArchiveWriter archive;
    archive.add("A", p.bytes());
    w.writeArchive(archive);
    // Reading a command "takes" time: the clock moves while its log line is written.
    w.onLine = [&](const std::string& l) {
        if (l.find("NAMED IMAGE: 1300 ") != std::string::npos) w.rt.advanceClock(136);
        if (l.find("NAMED IMAGE: 1301 ") != std::string::npos) w.rt.advanceClock(1);
    };
    Assets::addAssetFileToPreloadQue("A");
    w.assets().preloadFiles();
    w.frame();
    EXPECT_EQ(Assets::mImageNameIDs.count("Logo/b"), 1u) << "136 ms after the slice began it goes on";
    EXPECT_EQ(Assets::mImageNameIDs.count("Logo/c"), 0u) << "137 ms: it yields";
    // After running out of time the rest of the pack waits for a frame event, not for a timer as
    // after a texture upload.
    EXPECT_TRUE(AssetsTestAccess::frameDriven(w.assets()));
    EXPECT_FALSE(w.assets().isNotPreloading());
    // The new slice counts from its own start, so the 137 ms already spent do not hold back c. The
    // pack then ends and the frame-driven state is cleared.
    w.frame();
    EXPECT_EQ(Assets::mImageNameIDs.count("Logo/c"), 1u);
    EXPECT_FALSE(AssetsTestAccess::frameDriven(w.assets()));
}

TEST(Loader, ProgressIsTheShareOfThePackRead) {
    World w;
    // 3 bytes of mark, then an image-name command of 247 bytes: 250 of 1,000 read when it yields.
    packer::PackWriter p;
    // The command takes 1 byte of code, 2 of count, 2 of string length, 240 of name and 2 of id,
    // which makes 247.
    p.imageNames({{std::string(240, 'n'), 1}});
    // This fills the pack up to a round size: 1 byte of code, 2 of length and 746 of text are 749,
    // and the end code makes 750. With the 250 bytes before it the pack has 1,000.
    p.useTexture(std::string(746, 't'));
    const packer::Bytes bytes = p.bytes();
    // The progress expected below is worked out from this size, so a change in the encoding must
    // show here first and not as an odd fraction later.
    ASSERT_EQ(bytes.size(), 1000u);
    packer::ArchiveWriter archive;
    archive.add("A", bytes);
    archive.add("B", packOf("Logo").bytes());
    w.writeArchive(archive);
    w.onLine = [&](const std::string& l) {
        // 200 ms is past the 136 ms limit, so the loader yields right after the image-name
        // command, with 250 bytes read.
        if (l.find("NAMED IMAGE: ") != std::string::npos) w.rt.advanceClock(200);
    };
    Assets::addAssetFileToPreloadQue("A");
    Assets::addAssetFileToPreloadQue("B");
    w.assets().preloadFiles();
    w.frame();
    // 250 of 1,000 bytes are 0.25, and the 0.1 that is added to each reported share makes 0.35.
    EXPECT_DOUBLE_EQ(w.main->coverLogoProgress(), 0.35);
    w.frame();
    EXPECT_DOUBLE_EQ(w.main->coverLogoProgress(), 1.0) << "1 at the pack's end (plus 0.1, at most 1)";
}

// An upload in flight stops the reading of its own pack, even when only the end code is left. The
// steps are: read the texture command, finish the upload, wait 1 ms, read the end code, start B.
// The half-millisecond frames below show that the wait is really kept.
TEST(Loader, CompressedTextureEndsTheSliceEvenAsLastCommandAndReadingResumes1MsAfterItsUpload) {
    World w;
    packer::ArchiveWriter archive;
    archive.add("A", packOf("Logo").compressedTexture("LogoAtlas", ktx()).bytes());
    archive.add("B", packOf("Logo").imageNames({{"Logo/b", 1301}}).bytes());
    w.writeArchive(archive);
    Assets::addAssetFileToPreloadQue("A");
    Assets::addAssetFileToPreloadQue("B");
    w.assets().preloadFiles();
    w.frame(); // A: the texture's command ends the slice before the end code
    EXPECT_EQ(AssetsTestAccess::uploads(w.assets()), 1);
    // The texture is registered as soon as its command is read, while its upload is still counted
    // as pending.
    ASSERT_TRUE(Assets::mBaseTextures.count("LogoAtlas"));
    EXPECT_EQ(Assets::mLevels.at("Logo")->textureNames, (std::vector<std::string>{"LogoAtlas"}));
    EXPECT_TRUE(Assets::mBaseTextures.at("LogoAtlas")->restoreExcluded());
    EXPECT_LT(w.main->coverLogoProgress(), 1.0) << "only the slice's start was reported";

    w.frame(); // the upload completes; the continuation is due 1 ms later
    EXPECT_EQ(AssetsTestAccess::uploads(w.assets()), 0);
    EXPECT_TRUE(Assets::mBaseTextures.at("LogoAtlas")->hasContent());
    // Half of the 1 ms has passed, so A is not finished and B must still be in the queue.
    w.frame(0.5);
    EXPECT_EQ(Assets::queue(), (std::vector<std::string>{"B"}));
    EXPECT_LT(w.main->coverLogoProgress(), 1.0) << "the end code of A is not read yet";
    EXPECT_EQ(Assets::mImageNameIDs.count("Logo/b"), 0u);
    w.frame(0.5);
    // 1 ms after the upload a timer's slice read A's end code; B started on that frame's event.
    EXPECT_EQ(Assets::mImageNameIDs.count("Logo/b"), 1u);
    EXPECT_TRUE(Assets::queue().empty());
}

// The two textures share a name but have sides of 8 and 16, so the width tells which one was kept.
// The second must still be read over to its end, or the image name behind it would not be found,
// and it must not enter the level's list a second time.
TEST(Loader, TextureWhoseNameIsRegisteredIsPassedOver) {
    World w;
    packer::ArchiveWriter archive;
    archive.add("A", packOf("Logo")
                         .compressedTexture("Atlas", ktx(8))
                         .compressedTexture("Atlas", ktx(16))
                         .imageNames({{"Logo/after", 1300}})
                         .bytes());
    w.writeArchive(archive);
    Assets::addAssetFileToPreloadQue("A");
    w.assets().preloadFiles();
    w.runUntilIdle();
    EXPECT_EQ(Assets::mBaseTextures.at("Atlas")->width(), 8) << "the first texture stays";
    EXPECT_EQ(Assets::mImageNameIDs.count("Logo/after"), 1u);
    EXPECT_EQ(Assets::mLevels.at("Logo")->textureNames.size(), 1u);
}

// A decoder differs from an upload: reading goes on while it works, so the pack reaches its end
// and reports progress 1 within the first slice. It is the step to the next pack that waits until
// the decoder count is back at 0.
TEST(Loader, DecoderPendingAtThePacksEndHoldsTheNextPack) {
    World w;
    packer::ArchiveWriter archive;
    archive.add("A", packOf("Logo").imageFile("LogoPicture", png()).bytes());
    archive.add("B", packOf("Logo").imageNames({{"Logo/b", 1301}}).bytes());
    w.writeArchive(archive);
    Assets::addAssetFileToPreloadQue("A");
    Assets::addAssetFileToPreloadQue("B");
    w.assets().preloadFiles();
    w.frame();
    EXPECT_DOUBLE_EQ(w.main->coverLogoProgress(), 1.0) << "progress 1 at the pack's end";
    EXPECT_EQ(AssetsTestAccess::decoders(w.assets()), 1);
    EXPECT_FALSE(AssetsTestAccess::waiting(w.assets())) << "no next-pack step while a decoder is pending";
    EXPECT_FALSE(Assets::mBaseTextures.count("LogoPicture"));
    w.frame(); // the decoder completes, and the next-pack step takes this frame's event
    ASSERT_TRUE(Assets::mBaseTextures.count("LogoPicture"));
    EXPECT_EQ(Assets::mBaseTextures.at("LogoPicture")->width(), 4);
    // Image-file textures do not enter the level's list, unlike compressed ones, which do.
    EXPECT_TRUE(Assets::mLevels.at("Logo")->textureNames.empty()) << "image-file textures stay for the run";
    EXPECT_EQ(Assets::mImageNameIDs.count("Logo/b"), 1u);
}

// Without a level command no record is made. The pack still counts as read: it reports full
// progress, and the next pack starts on the following frame.
TEST(Loader, PackOfOnlyTheMarkChangesNothingAndMovesOn) {
    World w;
    packer::ArchiveWriter archive;
    archive.add("A", packer::PackWriter{}.bytes());
    archive.add("B", packOf("Logo").bytes());
    w.writeArchive(archive);
    Assets::addAssetFileToPreloadQue("A");
    Assets::addAssetFileToPreloadQue("B");
    w.assets().preloadFiles();
    w.frame();
    EXPECT_TRUE(Assets::mLevels.empty());
    EXPECT_DOUBLE_EQ(w.main->coverLogoProgress(), 1.0);
    w.frame();
    EXPECT_TRUE(Assets::isFileLoaded("Logo"));
}

TEST(Loader, BadMarkGoesToTheFatalScreenAndStopsTheLoader) {
    World w;
    w.expectError("Invalid LVL file!");
    packer::ArchiveWriter archive;
    // The third byte of the mark is wrong. The two bytes behind it are never reached as commands.
    archive.add("A", {'L', 'V', 'X', 1, 0});
    archive.add("B", packOf("Logo").bytes());
    w.writeArchive(archive);
    Assets::addAssetFileToPreloadQue("A");
    Assets::addAssetFileToPreloadQue("B");
    w.assets().preloadFiles();
    // Four frames are more than B would need, so its missing level shows that the loader stopped
    // and was not merely slow.
    w.frames(4);
    EXPECT_NE(w.fatal().find("Invalid LVL file!"), std::string::npos) << w.fatal();
    EXPECT_NE(w.fatal().find("in pack A"), std::string::npos) << w.fatal();
    EXPECT_TRUE(AssetsTestAccess::stopped(w.assets()));
    ASSERT_FALSE(w.errors.empty());
    EXPECT_NE(w.errors[0].find("Invalid LVL file!"), std::string::npos) << w.errors[0];
    EXPECT_FALSE(Assets::isFileLoaded("Logo"));
}

// A code without a reader ends the loading in a quieter way than a bad mark: it writes a log line
// and leaves the fatal text empty. Its operands cannot be skipped because their length is unknown,
// so neither the rest of A nor B is read.
TEST(Loader, CodeWithoutReaderIsLoggedAndStopsTheLoader) {
    World w;
    packer::ArchiveWriter archive;
    archive.add("A", packOf("Logo").raw(16).raw(0).bytes());
    archive.add("B", packOf("Menu").bytes());
    w.writeArchive(archive);
    Assets::addAssetFileToPreloadQue("A");
    Assets::addAssetFileToPreloadQue("B");
    w.assets().preloadFiles();
    w.frames(4);
    EXPECT_TRUE(w.sawLine("Invalid command 16"));
    EXPECT_TRUE(w.fatal().empty());
    EXPECT_LT(w.main->coverLogoProgress(), 1.0) << "the progress is not completed";
    EXPECT_FALSE(Assets::isFileLoaded("Menu"));
}

TEST(Loader, ErrorWhileReadingGoesToTheFatalScreenAndStopsTheLoader) {
    World w;
    w.expectError("Invalid Timeline command");
    packer::ArchiveWriter archive;
    packer::TimelineSectionWriter section;
    // The pack and its section are well formed up to this definition code, so the error rises from
    // deep inside a command. The message must still name the pack and the byte.
    section.rawDefinition(12);
    archive.add("A", packOf("Logo").timelineData(section).bytes());
    archive.add("B", packOf("Menu").bytes());
    w.writeArchive(archive);
    Assets::addAssetFileToPreloadQue("A");
    Assets::addAssetFileToPreloadQue("B");
    w.assets().preloadFiles();
    w.frames(4);
    EXPECT_NE(w.fatal().find("Invalid Timeline command"), std::string::npos) << w.fatal();
    EXPECT_NE(w.fatal().find("in pack A at byte"), std::string::npos) << w.fatal();
    EXPECT_FALSE(Assets::isFileLoaded("Menu"));
}

TEST(Loader, ArchiveThatIsNotThereIsTriedThreeTimesASecondApart) {
    World w;
    w.host->answer(AndroidPermissions::EXTENSION_ID, "checkPermission", true);
    Assets::addAssetFileToPreloadQue("A");
    // Calling the step directly passes by preloadFiles(), so the loader meets a queued pack with
    // no open archive.
    w.assets().nextPreloadFile(); // a pack due while the archive is not open
    w.frame();
    EXPECT_EQ(w.countLines("NOT ABLE TO GET OBB FILE STREAM "), 1u);
    // 200 frames of 16 ms are 3,200 ms. The tries fall about 0, 1,000 and 2,000 ms after the
    // start, and the time left would be enough for a fourth, so a count of 3 shows that the loader
    // gives up.
    for (int i = 0; i < 200; ++i)
        w.frame(16);
    EXPECT_EQ(w.countLines("NOT ABLE TO GET OBB FILE STREAM "), 3u);
    EXPECT_TRUE(w.sawLine("NOT ABLE TO GET OBB FILE STREAM 2"));
    EXPECT_EQ(Assets::queue(), (std::vector<std::string>{"A"})) << "the pack waits at the head of the queue";
    EXPECT_TRUE(w.fatal().empty()) << w.fatal();
}

TEST(Loader, ArchiveThatIsThereButCannotBeOpenedGoesToTheFatalScreen) {
    World w;
    w.expectError("it is a directory");
    // A directory at the archive's path exists but cannot be read as a file. That counts as an
    // error at once and not as an archive that may still arrive.
    std::filesystem::create_directories(w.archivePath());
    w.host->answer(AndroidPermissions::EXTENSION_ID, "checkPermission", true);
    Assets::addAssetFileToPreloadQue("A");
    w.assets().nextPreloadFile(); // a pack due while the archive is not open
    w.frame();
    EXPECT_NE(w.fatal().find("it is a directory"), std::string::npos) << w.fatal();
    EXPECT_TRUE(AssetsTestAccess::stopped(w.assets()));
    // The same 3,200 ms as in the retry test, so retries would show up here if there were any.
    for (int i = 0; i < 200; ++i)
        w.frame(16);
    EXPECT_EQ(w.countLines("NOT ABLE TO GET OBB FILE STREAM "), 0u) << "no retries after the error";
}

// The gate is tried three times: with the sign-in answer pending, with the answer in but the
// context lost, and with both in order. Only the last lets the game start, and only once.
TEST(Loader, StartGateWaitsForTheSignInAnswerAndALiveContext) {
    World w;
    packer::ArchiveWriter archive;
    archive.add("Univerzal_A", packOf("Univerzal").bytes());
    // What the restore after the new context reads again.
    archive.add("rgba/Univerzal_A", packOf("Univerzal").bytes());
    archive.add("rgba/Univerzal_B", packOf("Univerzal").bytes());
    w.writeArchive(archive);
    platform::LocalStore("login", w.rt.directories()).setBool("wantLogin", true);
    // The reply is held back until releaseHeld(), which lets the packs finish while the sign-in is
    // still open.
    w.host->reply(GoogleExtension::EXTENSION_ID, "silentSignIn", {"ON_SIGN_IN_SUCCESS", "", 0, true});
    Assets::addAssetFileToPreloadQue("Univerzal_A");
    // The callback does nothing but must be given, since without one the gate would not run at
    // all.
    w.assets().preloadFiles([] {});
    EXPECT_TRUE(w.main->isSignInPending());
    w.runUntilIdle();
    w.frame();
    EXPECT_EQ(w.main->startsAllowed(), 0) << "a sign-in answer is pending";
    EXPECT_TRUE(w.sawLine("GP: not yet ready to start!"));

    // The context is lost before the answer is released, so the sign-in is settled at a moment
    // when the other condition fails.
    w.gpu->loseContext();
    w.host->releaseHeld();
    w.frame();
    EXPECT_FALSE(w.main->isSignInPending());
    EXPECT_EQ(w.main->startsAllowed(), 0) << "the context reads \"Disposed\"";
    w.gpu->createContext();
    w.runUntilIdle();
    w.frame();
    EXPECT_EQ(w.main->startsAllowed(), 1) << "the end of the restore runs the gate";
}
