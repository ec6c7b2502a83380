// The loader across a lost GPU context on the recording backend: the moment of the loss (idle play,
// between packs, during an upload, during a pack read, with a decoder pending, before the display
// runs), what is read again and in which order, and a level load that the loss interrupts.
#include "RestoreWorld.h"

#include "core/AssetsPerLevel.h"
#include "display/TimelineShape2.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/VertexBuffer.h"

#include <gtest/gtest.h>

using namespace pellimor;
using restoretest::World;

namespace {

// Every shape handed out draws from its level's buffers of now.
void expectShapesOnTheirLevelsBuffers() {
    // Counted so that empty pools cannot pass as success.
    int shapes = 0;
    for (const auto& pool : Assets::mPoolTimelineShapes)
        for (const auto& shape : pool) {
            // An ASSERT leaves only this helper; the calling test goes on but is marked as failed.
            ASSERT_TRUE(shape->vertexBuffer());
            EXPECT_NE(shape->vertexBuffer()->handle(), 0u);
            ++shapes;
        }
    EXPECT_GT(shapes, 0);
}

} // namespace

// The loss hits a running scene with an idle loader. Only the rgba packs, which bring back the
// textures, are read again, while the scene, its objects and the texture objects stay the same.
TEST(ContextLoss, DuringIdlePlayTheRgbaPacksAreReadAgainAndNoSecondSceneIsBuilt) {
    World w;
    w.loadShared();
    ASSERT_TRUE(w.enter("LevelA"));
    const auto scene = w.scene();
    // Keeps the texture object, so that its identity can be compared after the restore.
    const auto atlas = Assets::mBaseTextures.at("LevelAAtlas");
    Global::setCursor("button");
    const int starts = w.main->startsAllowed();

    w.gpu->loseContext();
    w.frames(3); // nothing reads: the loss shows with the new context
    EXPECT_TRUE(w.framework->isStarted());
    // Remembers the length of the log, so that packsRead lists only packs read from here on, not
    // those of the first load.
    const std::size_t mark = w.logLines.size();
    ASSERT_TRUE(w.gpu->createContext());
    EXPECT_FALSE(w.framework->isStarted()) << "the display stops for the restore";
    // While the restore runs, the stage content is hidden, the loader figure stands in for it and
    // the cursor set above falls back to "auto".
    EXPECT_FALSE(w.root->visible());
    EXPECT_TRUE(w.main->isLoaderFigureShown());
    EXPECT_EQ(Global::sCursor, "auto");
    EXPECT_EQ(w.countTrace("will restoreContext"), 1u);
    // The current level's packs come before the shared ones, and the whole order is fixed in a
    // single queue.
    EXPECT_EQ(
        w.countTrace("sAssetsPacksToPreload: rgba/LevelA_A,rgba/LevelA_B,rgba/Univerzal_A,rgba/Univerzal_B"),
        1u);

    ASSERT_TRUE(w.runUntil([&] { return w.loaderIdle(); }));
    EXPECT_EQ(w.packsRead(mark), (std::vector<std::string>{"rgba/LevelA_A", "rgba/LevelA_B",
                                                           "rgba/Univerzal_A", "rgba/Univerzal_B"}));
    EXPECT_EQ(w.countLog("[ASSETS] reupload texture: LevelAAtlas"), 1u);
    EXPECT_TRUE(w.framework->isStarted());
    EXPECT_TRUE(w.root->visible());
    EXPECT_FALSE(w.main->isLoaderFigureShown());
    EXPECT_EQ(w.main->startsAllowed(), starts + 1) << "the start gate follows";
    EXPECT_EQ(w.logA.inits, 1) << "no second scene";
    EXPECT_EQ(w.scene(), scene);
    EXPECT_EQ(Assets::mBaseTextures.at("LevelAAtlas"), atlas) << "the same texture object, uploaded anew";
    // Identity alone would also hold for an emptied texture, so its content is checked too.
    EXPECT_TRUE(atlas->hasContent());
    expectShapesOnTheirLevelsBuffers();
    EXPECT_FALSE(w.framework->hasFatalError()) << w.framework->fatalErrorText();
}

// The load of LevelB is caught after its first pack was read and before the second begins. The
// restore has to merge the unfinished load with its own packs, without building the scene twice.
TEST(ContextLoss, BetweenPacksOfALevelLoadTheLastPackIsReadAgainAndTheSceneIsBuiltOnce) {
    World w;
    w.loadShared();
    ASSERT_TRUE(w.enter("LevelA"));
    w.scene()->leave(0.1);
    Assets& a = w.assets();
    // Waits for a narrow moment: LevelB_A is the current file, no read is running and the next
    // pack has not begun.
    ASSERT_TRUE(w.runUntil([&] {
        return Assets::currentFile == "LevelB_A" && !AssetsTestAccess::reading(a) &&
               AssetsTestAccess::waitingForNextPack(a);
    }));
    // The new context is announced while the next pack waits for its frame.
    const std::size_t mark = w.logLines.size();
    w.gpu->loseContext();
    ASSERT_TRUE(w.gpu->createContext());
    // LevelB_A is queued again although it had been read, followed by the rest of the load and
    // then the shared textures. LevelA is absent, since it is being left.
    EXPECT_EQ(w.countTrace("sAssetsPacksToPreload: LevelB_A,LevelB_B,rgba/LevelB_A,rgba/LevelB_B,"
                           "rgba/Univerzal_A,rgba/Univerzal_B"),
              1u);
    ASSERT_TRUE(w.runUntilSceneShown("LevelB"));
    EXPECT_EQ(w.packsRead(mark),
              (std::vector<std::string>{"LevelB_A", "LevelB_B", "rgba/LevelB_A", "rgba/LevelB_B",
                                        "rgba/Univerzal_A", "rgba/Univerzal_B"}));
    EXPECT_EQ(w.logB.inits, 1) << "the interrupted load builds its scene exactly once";
    EXPECT_TRUE(w.framework->isStarted());
    EXPECT_TRUE(w.root->visible());
    // Keeps running long after the scene is shown, so a second build that comes late would still
    // be noticed.
    w.frames(120);
    EXPECT_EQ(w.logB.inits, 1);
    EXPECT_FALSE(w.framework->hasFatalError()) << w.framework->fatalErrorText();
}

// Here the context stays away for many frames during a load. The loader may take up plain packs,
// but texture packs and the building of the scene have to wait.
TEST(ContextLoss, ALossThatLastsHoldsTheLoaderUntilTheNewContext) {
    World w;
    w.loadShared();
    ASSERT_TRUE(w.enter("LevelA"));
    w.scene()->leave(0.1);
    ASSERT_TRUE(w.runUntil([&] { return Assets::currentFile == "LevelB_A"; }));
    w.gpu->loseContext();
    const std::size_t mark = w.logLines.size();
    w.frames(20);
    // Either plain pack is accepted, because how far the loader gets before it stops is not fixed
    // here.
    for (const std::string& pack : w.packsRead(mark))
        EXPECT_TRUE(pack == "LevelB_A" || pack == "LevelB_B")
            << pack << ": only the interrupted pack is taken up";
    EXPECT_EQ(w.countLog("[ASSETS] reupload texture: "), 0u) << "nothing is read on the lost context";
    EXPECT_EQ(w.logB.inits, 0);
    ASSERT_TRUE(w.gpu->createContext());
    ASSERT_TRUE(w.runUntilSceneShown("LevelB"));
    EXPECT_EQ(w.logB.inits, 1);
    EXPECT_TRUE(w.loaderIdle());
    EXPECT_FALSE(w.framework->hasFatalError()) << w.framework->fatalErrorText();
}

// The loss comes while one texture upload is under way, and frames pass before the new context
// appears. The upload counter must still return to 0, since a restore waits for pending uploads.
TEST(ContextLoss, DuringAnUploadTheRestoreWaitsForItAndTheLoadCompletes) {
    World w;
    w.loadShared();
    ASSERT_TRUE(w.enter("LevelA"));
    w.scene()->leave(0.1);
    Assets& a = w.assets();
    ASSERT_TRUE(w.runUntil(
        [&] { return Assets::currentFile == "rgba/LevelB_A" && AssetsTestAccess::uploads(a) == 1; }));
    w.gpu->loseContext();
    w.frames(3);
    EXPECT_EQ(AssetsTestAccess::uploads(a), 0) << "the upload ended, lost with the context";
    EXPECT_FALSE(w.framework->hasFatalError()) << w.framework->fatalErrorText();
    ASSERT_TRUE(w.gpu->createContext());
    ASSERT_TRUE(w.runUntilSceneShown("LevelB"));
    EXPECT_EQ(w.logB.inits, 1);
    EXPECT_TRUE(Assets::mBaseTextures.at("LevelBAtlas")->hasContent());
    expectShapesOnTheirLevelsBuffers();
}

// Differs from the test before in that no frame runs between loss and new context, so the upload
// is still counted when the new context is announced.
TEST(ContextLoss, WhileAnUploadIsPendingTheRestoreIsDeferredUntilItCompletes) {
    World w;
    w.loadShared();
    ASSERT_TRUE(w.enter("LevelA"));
    w.scene()->leave(0.1);
    Assets& a = w.assets();
    ASSERT_TRUE(w.runUntil(
        [&] { return Assets::currentFile == "rgba/LevelB_A" && AssetsTestAccess::uploads(a) == 1; }));
    // The new context is there before the upload's completion: the handler defers the restore.
    w.gpu->loseContext();
    ASSERT_TRUE(w.gpu->createContext());
    EXPECT_TRUE(AssetsTestAccess::deferred(a));
    EXPECT_EQ(w.countTrace("will restoreContext"), 0u);
    // The handler traces the count that made it wait, here 1, and does not start the restore.
    EXPECT_EQ(w.countTrace("mNumTextureUploads: 1"), 1u);
    // The small limit requires the deferred restore to follow within ten frames of the upload's
    // end, not merely at some later time.
    ASSERT_TRUE(w.runUntil([&] { return w.countTrace("will restoreContext") > 0; }, 10));
    ASSERT_TRUE(w.runUntilSceneShown("LevelB"));
    EXPECT_EQ(w.logB.inits, 1);
    EXPECT_FALSE(w.framework->hasFatalError()) << w.framework->fatalErrorText();
}

// The loss falls between two parts of the same pack: its atlas is uploaded, the remainder is not
// yet handled. Continuing would leave the atlas without content, so the pack starts over.
TEST(ContextLoss, DuringAPackReadTheInterruptedPackIsReadAgainFromItsStart) {
    World w;
    w.loadShared();
    ASSERT_TRUE(w.enter("LevelA"));
    w.scene()->leave(0.1);
    Assets& a = w.assets();
    // The atlas is up and the rest of the pack waits for its continuation.
    ASSERT_TRUE(w.runUntil([&] {
        return Assets::currentFile == "rgba/LevelB_A" && AssetsTestAccess::uploads(a) == 0 &&
               AssetsTestAccess::continuationDue(a);
    }));
    w.gpu->loseContext();
    w.frames(3);
    // Taken after the frames on the lost context, so the list holds only what is read for the new
    // one.
    const std::size_t mark = w.logLines.size();
    ASSERT_TRUE(w.gpu->createContext());
    ASSERT_TRUE(w.runUntilSceneShown("LevelB"));
    const std::vector<std::string> read = w.packsRead(mark);
    ASSERT_FALSE(read.empty());
    EXPECT_EQ(read.front(), "rgba/LevelB_A");
    // A plain pack of the same load appears exactly once: the restore neither skips nor repeats
    // it.
    EXPECT_EQ(std::count(read.begin(), read.end(), "LevelB_B"), 1);
    EXPECT_EQ(w.logB.inits, 1);
    EXPECT_FALSE(w.framework->hasFatalError()) << w.framework->fatalErrorText();
}

// LevelC's atlas passes through a decoder, which adds another pending step besides uploads. Its
// completion on a lost context must not count as a finished load.
TEST(ContextLoss, ADecoderCompletingOnTheLostContextKeepsTheLevelsPacksQueued) {
    World w;
    w.loadShared();
    ASSERT_TRUE(w.enter("LevelA"));
    w.global().zatmeni(true, 0.1, "LevelC", "LevelA", true);
    Assets& a = w.assets();
    ASSERT_TRUE(w.runUntil(
        [&] { return Assets::currentFile == "rgba/LevelC_A" && AssetsTestAccess::decoders(a) == 1; }));
    w.gpu->loseContext();
    w.frame(); // the decoder completes on the lost context: its picture is dropped
    // The decoder is no longer counted although its picture was dropped, otherwise the restore
    // would wait for it forever.
    EXPECT_EQ(AssetsTestAccess::decoders(a), 0);
    // The restore is already marked as due, before a new context exists.
    EXPECT_TRUE(AssetsTestAccess::deferred(a));
    const std::vector<std::string>& queue = Assets::queue();
    EXPECT_NE(std::find(queue.begin(), queue.end(), "LevelC_A"), queue.end())
        << "the load's packs stay queued";
    EXPECT_NE(std::find(queue.begin(), queue.end(), "LevelC_B"), queue.end());
    w.frames(3);
    ASSERT_TRUE(w.gpu->createContext());
    ASSERT_TRUE(w.runUntilSceneShown("LevelC"));
    EXPECT_EQ(w.logC.inits, 1);
    EXPECT_TRUE(Assets::mBaseTextures.at("LevelCAtlas")->hasContent()) << "decoded and uploaded again";
    EXPECT_FALSE(w.framework->hasFatalError()) << w.framework->fatalErrorText();
}

// With the display stopped, the restore has nothing to hide: cursor, loader figure and root stay
// as they are. The shared textures are read again nevertheless.
TEST(ContextLoss, BeforeTheDisplayRunsNothingIsStoppedOrShownAndTheRestoreRunsAllTheSame) {
    World w;
    w.loadShared();
    // Waits until no file is current as well, so the loss does not meet the tail end of the shared
    // load.
    ASSERT_TRUE(w.runUntil([&] { return w.loaderIdle() && Assets::currentFile.empty(); }));
    w.framework->stop();
    Global::setCursor("button");
    const std::size_t mark = w.logLines.size();
    w.gpu->loseContext();
    ASSERT_TRUE(w.gpu->createContext());
    EXPECT_EQ(Global::sCursor, "button");
    EXPECT_FALSE(w.main->isLoaderFigureShown());
    EXPECT_TRUE(w.root->visible());
    ASSERT_TRUE(w.runUntil([&] { return w.loaderIdle(); }));
    EXPECT_EQ(w.packsRead(mark), (std::vector<std::string>{"rgba/Univerzal_A", "rgba/Univerzal_B"}));
    // The restore restarts only a display that it stopped itself.
    EXPECT_FALSE(w.framework->isStarted()) << "starting the display stays the shell's";
}

// An empty queue must still go through the full cycle of stopping, finishing and starting, or the
// display would stay stopped for good.
TEST(ContextLoss, WithNothingLoadedTheRestoreEndsOnTheNextFrame) {
    World w;
    const int starts = w.main->startsAllowed();
    w.assets().preloadFiles([] {});
    ASSERT_TRUE(w.runUntil([&] { return w.loaderIdle(); }));
    w.gpu->loseContext();
    ASSERT_TRUE(w.gpu->createContext());
    EXPECT_FALSE(w.framework->isStarted());
    EXPECT_EQ(w.countTrace("sAssetsPacksToPreload: "), 1u) << "nothing queued";
    // A single frame is enough, as no pack has to be read.
    w.frame();
    EXPECT_TRUE(w.framework->isStarted());
    EXPECT_TRUE(w.root->visible());
    EXPECT_FALSE(w.main->isLoaderFigureShown());
    // Ending the restore does not open the start gate by itself; in the idle play test, with
    // everything loaded, the same count rises by one.
    EXPECT_EQ(w.main->startsAllowed(), starts) << "the gate still waits for the shared pack";
    EXPECT_GE(w.countTrace("GP: not yet ready to start!"), 2u);
}

// The stage is 720 wide and 1280 tall. The restore is announced at once, but its queue is built
// only after the delay.
TEST(ContextLoss, OnAStageNarrowerThanTallTheRestoreStartsAQuarterSecondLater) {
    World w;
    w.loadShared();
    w.framework->stage().setStageSize(720, 1280);
    w.gpu->loseContext();
    ASSERT_TRUE(w.gpu->createContext());
    EXPECT_EQ(w.countTrace("will restoreContext"), 1u);
    EXPECT_EQ(w.countTrace("sAssetsPacksToPreload: "), 0u);
    w.frames(14); // 233 ms
    EXPECT_EQ(w.countTrace("sAssetsPacksToPreload: "), 0u);
    // Sixteen frames at 60 per second make about 267 ms, just past the quarter second, while the
    // fourteen before made 233 ms.
    w.frames(2);
    EXPECT_EQ(w.countTrace("sAssetsPacksToPreload: "), 1u);
    // The delay only shifts the restore; it has to run to its end and start the display as usual.
    ASSERT_TRUE(w.runUntil([&] { return w.loaderIdle(); }));
    EXPECT_TRUE(w.framework->isStarted());
}
