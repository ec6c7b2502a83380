// TimelineMovie seeking and control: gotoAndPlay/gotoAndStop by number and label, nextFrame,
// prevFrame, play, stop, pause, stopAll, speedUp, and seeks from inside a label handler.
#include "support/TimelineWorld.h"

#include "platform/display/Sprite.h"

#include <gtest/gtest.h>

using namespace pellimor;
using namespace timelinetest;

namespace {

// Each showFrame closes one empty frame, so the movie has as many frames as asked for and its
// frame number depends on the clock alone.
Writer plainFrames(int frames) {
    Writer w;
    for (int i = 0; i < frames; ++i)
        w.showFrame();
    return w.end();
}

// Which tracked one-shots were started, by their length (the finish marks of the slots in use).
std::vector<int> startedSounds() {
    // Gives lengths in tenths of a second, highest slot first. The stored mark lies 1000 below the
    // length in milliseconds: for a sound of 1.5 s about 500 is stored, and (500 + 1000) / 100
    // gives 15. The cast drops the remainder, so lengths must differ by at least a tenth to be
    // told apart.
    std::vector<int> lengths;
    for (int i = Global::kLastSoundSlots - 1; i >= 0; --i)
        if (Global::sLastSoundChannels[static_cast<std::size_t>(i)])
            lengths.push_back(
                static_cast<int>(Global::sLastSoundLengths[static_cast<std::size_t>(i)] + 1000) / 100);
    return lengths;
}

// Frames 1 to 5: 1 places 1300 at 0 (and turns labels on), 2 places 1301 at 1 and plays A, 3 removes
// depth 1, is labelled "three" and plays B, 4 places 1302 at 1 and plays C, 5 is empty. A, B and C
// last about 1.5, 1.3 and 1.1 s, so that the slots they take tell them apart.
void defineWalk(World& w) {
    // soundLNG and label take these string ids, not sound ids; the string's text then leads to the
    // sound registered under that name.
    w.string(1, "A");
    w.string(2, "B");
    w.string(3, "C");
    w.string(4, "three");
    w.sound(1, "A", 1.5);
    w.sound(2, "B", 1.3);
    w.sound(3, "C", 1.1);
    Writer def;
    def.labelCallback().placeObject(kImage, 1300, 0).showFrame();
    def.placeObject(kImage, 1301, 1).soundLNG(1, std::nullopt).showFrame();
    def.removeDepth(1).label(4).soundLNG(2, std::nullopt).showFrame();
    def.placeObject(kImage, 1302, 1).soundLNG(3, std::nullopt).showFrame();
    def.showFrame().end();
    w.define(600, def, "Walk");
}

} // namespace

// Frame 1 is already built when the movie is made, so labels are on before the seek starts. The
// empty label list therefore shows that the seek held the label of frame 3 back, not that no
// callback was set.
TEST(MovieSeek, AForwardSeekAppliesTheFramesOnTheWayWithoutTheirSoundsOrLabels) {
    World w;
    defineWalk(w);
    auto m = w.movie(600);
    m->gotoAndStop(4);
    EXPECT_EQ(m->currentFrame(), 4);
    EXPECT_FALSE(m->isPlaying());
    // Image 1301 came in frame 2 and went in frame 3, so depth 1 holds just what frame 4 placed.
    EXPECT_EQ(childIds(*m), (std::vector<int>{1300, 1302}));
    EXPECT_TRUE(startedSounds().empty()) << "gotoAndStop plays no sound";
    EXPECT_TRUE(w.scene->labels.empty());
    EXPECT_EQ(m->currentLabel(), "three") << "the last label read stays pending";
    // At the default 25 frames a second a frame lasts 0.04 s and frame n starts at (n - 1) * 0.04,
    // here 3 * 0.04. The other tests count on the same step.
    EXPECT_NEAR(m->currentTime(), 0.12, 1e-12) << "the clock at the start of frame 4";
}

TEST(MovieSeek, GotoAndPlayPlaysOnlyTheTargetFramesSoundsAndTheLabelArrivesWithTheNextBuild) {
    World w;
    defineWalk(w);
    auto m = w.movie(600);
    m->gotoAndPlay(4);
    EXPECT_EQ(startedSounds(), (std::vector<int>{11})) << "only C, the sound of frame 4";
    EXPECT_TRUE(m->isPlaying());
    EXPECT_TRUE(w.scene->labels.empty());
    // The seek puts the clock at 0.12, so 0.039 more gives 0.159, just short of frame 5 at 0.16,
    // and the next 0.002 passes it. That build hands over the label read in frame 3.
    w.tick(0.039);
    EXPECT_EQ(m->currentFrame(), 4) << "frame 4 is shown for a whole frame duration";
    w.tick(0.002);
    EXPECT_EQ(m->currentFrame(), 5);
    EXPECT_EQ(w.scene->labelTexts(), (std::vector<std::string>{"three"}));
}

TEST(MovieSeek, ABackwardSeekRebuildsFromFrameOneRestartingNestedMoviesAndReportingNamesAgain) {
    World w;
    w.string(1, "kid");
    // Eight frames keep the nested movie from looping during the test, so its frame 1 after the
    // seek must come from a restart.
    w.define(601, plainFrames(8));
    w.define(600, Writer()
                      .placeObject(kTimeline, 601, 0)
                      .placeNamed(1, kImage, 1300, 1)
                      .showFrame()
                      .placeObject(kImage, 1301, 2)
                      .showFrame()
                      .showFrame()
                      .showFrame()
                      .end());
    auto m = w.movie(600);
    auto nested = std::dynamic_pointer_cast<TimelineMovie>(m->getChildAt(0));
    // The clock reaches 0.123, past the starts of frames 2, 3 and 4 at 0.04, 0.08 and 0.12.
    w.ticks(3, 0.041);
    ASSERT_EQ(m->currentFrame(), 4);
    ASSERT_EQ(nested->currentFrame(), 4);
    m->gotoAndStop(2);
    EXPECT_EQ(m->currentFrame(), 2);
    EXPECT_EQ(childIds(*m), (std::vector<int>{601, 1300, 1301}));
    EXPECT_EQ(m->getChildAt(0), nested) << "the registry hands the freed nested movie out again";
    EXPECT_EQ(nested->currentFrame(), 1) << "restarted";
    // Reported once when frame 1 was first built and once more by the rebuild.
    EXPECT_EQ(w.scene->namedCount("kid"), 2);
}

TEST(MovieSeek, SeekingToTheCurrentFrameOnlyStopsOrStarts) {
    World w;
    w.string(1, "x");
    w.define(600, Writer().label(1).placeObject(kImage, 1300, 0).showFrame().showFrame().showFrame().end());
    auto m = w.movie(600);
    auto child = m->getChildAt(0);
    // Moves the clock off the frame's start, so that a seek which set it back to 0 would show.
    w.tick(0.02);
    m->gotoAndStop(1);
    EXPECT_FALSE(m->isPlaying());
    // The same child pointer shows that nothing was placed anew.
    EXPECT_EQ(m->getChildAt(0), child);
    EXPECT_EQ(m->currentLabel(), "x");
    EXPECT_NEAR(m->currentTime(), 0.02, 1e-12);
    m->gotoAndPlay(1);
    EXPECT_TRUE(m->isPlaying());
    EXPECT_EQ(m->currentLabel(), "") << "gotoAndPlay drops the pending label";
    EXPECT_NEAR(m->currentTime(), 0.02, 1e-12) << "the clock is unchanged";
    EXPECT_EQ(m->getChildAt(0), child);
}

TEST(MovieSeek, ALabelTargetRebuildsUnlessItIsStillPending) {
    World w;
    w.string(1, "a");
    w.string(2, "b");
    w.string(3, "c");
    w.string(4, "X");
    w.string(5, "Y");
    w.sound(1, "X", 1.5);
    w.sound(2, "Y", 1.2);
    Writer def;
    def.label(1).placeObject(kImage, 1300, 0).showFrame();
    // X stands before the label and Y after it in the same frame, which shows from which point in
    // the frame a label target begins to play sounds.
    def.soundLNG(4, std::nullopt).label(2).soundLNG(5, std::nullopt).showFrame();
    def.label(3).showFrame().end();
    w.define(600, def);
    auto m = w.movie(600);
    m->gotoAndStop("b");
    EXPECT_EQ(m->currentFrame(), 2);
    m->getChildAt(0)->setAlpha(0.25); // a mark that a rebuild (placing the child anew) takes away
    m->gotoAndStop("b");
    EXPECT_EQ(m->getChildAt(0)->alpha(), 0.25) << "still pending: nothing happens";
    // For a label target the pending label decides, not the frame number. With it dropped, the
    // movie still stands on frame 2 but the next seek to "b" has to search the stream from the
    // start.
    m->play(); // drops the pending label
    m->stop();
    m->gotoAndStop("b");
    EXPECT_EQ(m->currentFrame(), 2);
    EXPECT_EQ(m->getChildAt(0)->alpha(), 1) << "rebuilt from frame 1 although it stands on that frame";
    // Drops the pending label again, so that the following gotoAndPlay rebuilds and reaches the
    // sounds of frame 2.
    m->play();
    m->gotoAndPlay("b");
    EXPECT_EQ(startedSounds(), (std::vector<int>{12})) << "only the sound after the label in its frame";
    m->gotoAndStop("missing");
    EXPECT_EQ(m->currentFrame(), 3) << "a label the stream lacks ends on the last frame";
    EXPECT_FALSE(m->isPlaying());
}

// The opcodes before a showFrame belong to the frame it closes: stop to frame 2, release and
// labelCallback to frame 3, the label to frame 4. A seek passes over all three commands, while the
// ordinary build at the end obeys release.
TEST(MovieSeek, SeeksPassStopReleaseAndTheCallbackOpcodeBy) {
    World w;
    w.string(1, "l");
    auto holder = std::make_shared<platform::Sprite>();
    w.define(600, Writer()
                      .showFrame()
                      .stop()
                      .showFrame()
                      .release()
                      .labelCallback()
                      .showFrame()
                      .label(1)
                      .showFrame()
                      .showFrame()
                      .end());
    auto m = w.movie(600);
    holder->addChild(m);
    m->gotoAndPlay(2);
    EXPECT_TRUE(m->isPlaying()) << "a seek does not stop at cmdStop";
    m->gotoAndPlay(4);
    EXPECT_EQ(m->parent(), holder.get()) << "nor release";
    EXPECT_EQ(m->onFrameLabel, nullptr) << "nor set the label callback";
    // Builds frame 5, which would hand over the pending label of frame 4 if the seek had set the
    // callback.
    w.tick(0.041);
    EXPECT_TRUE(w.scene->labels.empty());
    // Goes back to before the release, so that frame 3 is now reached by the frame clock instead
    // of a seek.
    m->gotoAndPlay(2);
    w.tick(0.041); // the build of frame 3 reads cmdRelease
    EXPECT_EQ(m->parent(), nullptr);
}

TEST(MovieSeek, NextFrame) {
    World w;
    w.string(1, "n");
    w.define(600, Writer()
                      .labelCallback()
                      .showFrame()
                      .label(1)
                      .stop()
                      .showFrame()
                      .placeObject(kImage, 1300, 0)
                      .showFrame()
                      .end());
    auto m = w.movie(600);
    // An ordinary build of frame 2 obeys its stop, so the movie stands here with the label still
    // pending.
    w.tick(0.041);
    ASSERT_EQ(m->currentFrame(), 2);
    ASSERT_EQ(m->currentLabel(), "n");
    // nextFrame hands the pending label over before it builds, so a handler that stops the movie
    // can keep the next frame from being built.
    w.scene->onLabel = [&](platform::DisplayObjectContainer*, const std::string&) { m->stop(); };
    m->nextFrame();
    EXPECT_EQ(w.scene->labelTexts(), (std::vector<std::string>{"n"}));
    EXPECT_EQ(m->currentFrame(), 2) << "the handler stopped it: no frame built";
    // The start of frame 2: the clock has not moved on to frame 3 either.
    EXPECT_NEAR(m->currentTime(), 0.04, 1e-12);
    EXPECT_FALSE(m->isPlaying());
    w.scene->onLabel = nullptr;
    m->nextFrame();
    EXPECT_EQ(m->currentFrame(), 3);
    EXPECT_EQ(m->numChildren(), 1);
    EXPECT_FALSE(m->isPlaying()) << "a stopped movie stays stopped";
    // Changes the text behind the same string id, so that the label found after the backward seek
    // must have been read anew.
    w.string(1, "again");
    m->gotoAndStop(2);
    ASSERT_EQ(m->currentLabel(), "again");
    m->gotoAndStop(3);
    // Frame 3 has no label of its own, so the one from frame 2 is still waiting here; the count
    // shows that nextFrame leaves it so.
    const std::size_t reported = w.scene->labels.size();
    m->nextFrame();
    EXPECT_EQ(m->currentFrame(), 3) << "on the last frame nothing happens";
    EXPECT_EQ(w.scene->labels.size(), reported) << "not even the pending label";
}

// Frame 1 carries both the label and a stop. The handler's play has to outlast nextFrame, which
// would otherwise leave a stopped movie stopped.
TEST(MovieSeek, NextFrameWhoseHandlerPlaysLeavesTheMoviePlaying) {
    World w;
    w.string(1, "n");
    w.define(600, Writer().labelCallback().label(1).stop().showFrame().showFrame().showFrame().end());
    auto m = w.movie(600);
    ASSERT_FALSE(m->isPlaying());
    w.scene->onLabel = [&](platform::DisplayObjectContainer*, const std::string&) { m->play(); };
    m->nextFrame();
    EXPECT_TRUE(m->isPlaying());
    w.tick(0.041);
    // nextFrame itself built frame 2, and one frame duration later the clock builds frame 3.
    EXPECT_EQ(m->currentFrame(), 3) << "it is on the frame clock";
}

TEST(MovieSeek, PrevFrameOnFrameOneEndsOnTheLastFrameAndALaterBuildLoopsInsteadOfReadingPastTheEnd) {
    World w;
    w.define(600, Writer()
                      .placeObject(kImage, 1300, 0)
                      .showFrame()
                      .placeObject(kImage, 1301, 1)
                      .showFrame()
                      .showFrame()
                      .end());
    auto m = w.movie(600);
    m->prevFrame();
    EXPECT_EQ(m->currentFrame(), 3);
    EXPECT_FALSE(m->isPlaying());
    // The end marker is the last byte of the block. Reading must stay on it, so that the next
    // build meets it again and loops.
    EXPECT_EQ(m->readPosition(), m->memoryBlock().tail() - 1) << "on the end marker";
    m->gotoAndStop(9);
    EXPECT_EQ(m->currentFrame(), 3);
    m->play();
    w.tick(0.041);
    EXPECT_EQ(m->currentFrame(), 1) << "the end marker again: frame 1 in reuse mode";
    // Image 1301 belongs to frame 2 but is still there on frame 1: looping keeps the children,
    // unlike a backward seek.
    EXPECT_EQ(childIds(*m), (std::vector<int>{1300, 1301}));
    EXPECT_TRUE(w.errors.empty());
    m->gotoAndPlay(7);
    EXPECT_EQ(m->currentFrame(), 3);
    EXPECT_FALSE(m->isPlaying()) << "a target beyond the stream stops the movie, also after gotoAndPlay";
}

TEST(MovieSeek, PlayAndStop) {
    World w;
    w.string(1, "l");
    w.define(600, Writer().showFrame().label(1).showFrame().showFrame().showFrame().end());
    auto m = w.movie(600);
    // Leaves the clock 0.01 past the start of frame 2, so that play on a running movie and play on
    // a stopped one can be told apart: the first keeps 0.05, the second goes back to 0.04.
    w.tick(0.05);
    ASSERT_EQ(m->currentFrame(), 2);
    m->play();
    EXPECT_NEAR(m->currentTime(), 0.05, 1e-12) << "play on a playing movie changes nothing";
    EXPECT_EQ(m->currentLabel(), "l");
    m->stop();
    w.ticks(30);
    EXPECT_EQ(m->currentFrame(), 2);
    EXPECT_EQ(m->currentLabel(), "l") << "stop keeps the label";
    m->play();
    EXPECT_EQ(m->currentLabel(), "");
    EXPECT_NEAR(m->currentTime(), 0.04, 1e-12);
    // Counted from 0.04 this gives 0.079, short of frame 3 at 0.08; counted from the old 0.05 it
    // would have passed it.
    w.tick(0.039);
    EXPECT_EQ(m->currentFrame(), 2);
    w.tick(0.002);
    EXPECT_EQ(m->currentFrame(), 3);
}

TEST(MovieSeek, PauseResumesAfterItsDelayAndASecondPauseStartsTheWaitAgain) {
    World w;
    // 200 frames last 8 s, so the movie cannot loop and the later comparison of frame numbers
    // holds.
    w.define(600, plainFrames(200));
    auto m = w.movie(600);
    m->pause(2);
    EXPECT_FALSE(m->isPlaying());
    w.ticks(90); // 1.5 s
    // Moves the resume from 2 s to 3.5 s. The check at 2.5 s lies between the two, so it would
    // fail if the first delay still counted.
    m->pause(2);
    w.ticks(60); // 2.5 s after the first pause
    EXPECT_FALSE(m->isPlaying());
    m->pause(); // no delay: the pending resume stays
    // Ends at about 3.52 s, one tick beyond the resume time.
    w.ticks(61);
    EXPECT_TRUE(m->isPlaying());
    const int frame = m->currentFrame();
    w.ticks(6);
    EXPECT_GT(m->currentFrame(), frame);
    m->pause(1);
    m->dispose();
    w.ticks(120);
    EXPECT_FALSE(m->isPlaying()) << "dispose cancels a pending resume";
}

TEST(MovieSeek, StopAllStopsNestedMoviesButNotThoseInsideSprites) {
    World w;
    w.define(603, plainFrames(50));
    // A definition with a single frame becomes a TimelineSprite, one with more a TimelineMovie.
    // That is why 601 and 600 get a second, empty frame.
    w.define(602, Writer().placeObject(kTimeline, 603, 0).showFrame().end()); // a sprite holding a movie
    // Places 604, which is defined just below.
    w.define(601, Writer().placeObject(kTimeline, 601 + 3, 0).showFrame().showFrame().end());
    w.define(604, plainFrames(50));
    w.define(
        600,
        Writer().placeObject(kTimeline, 601, 0).placeObject(kTimeline, 602, 1).showFrame().showFrame().end());
    auto m = w.movie(600);
    auto inner = std::dynamic_pointer_cast<TimelineMovie>(m->getChildAt(0));
    auto deep = std::dynamic_pointer_cast<TimelineMovie>(inner->getChildAt(0));
    auto sprite = std::dynamic_pointer_cast<TimelineSprite>(m->getChildAt(1));
    ASSERT_TRUE(inner && deep && sprite);
    auto inSprite = std::dynamic_pointer_cast<TimelineMovie>(sprite->getChildAt(0));
    m->stopAll();
    EXPECT_FALSE(m->isPlaying());
    EXPECT_FALSE(inner->isPlaying());
    EXPECT_FALSE(deep->isPlaying());
    // stopAll goes down from movie to movie and does not look into the sprite, so the movie in
    // there plays on.
    EXPECT_TRUE(inSprite->isPlaying());
}

TEST(MovieSeek, SpeedUpAddsItsExtraAtEveryTickAndLetsItFall) {
    World w;
    w.define(600, plainFrames(400));
    auto m = w.movie(600);
    // The first argument gives the extra as a rate: 1/40 s is added at each tick, falling to 0
    // over 2 s. The last one is the frame rate.
    m->speedUp(40, 2, 25);
    EXPECT_NEAR(m->currentTime(), 0.04, 1e-12) << "the rate set: the next frame is due at the next tick";
    w.tick(1.0 / 60);
    EXPECT_NEAR(m->currentTime(), 0.04 + 1.0 / 60 + 1.0 / 40, 1e-12);
    // 0.04 + 0.0167 + 0.025 is about 0.0817, past the start of frame 3 at 0.08, so a single tick
    // builds two frames.
    EXPECT_EQ(m->currentFrame(), 3);
    // With the tick before, this makes 60 ticks or 1 s, and half of 0.025 is left.
    w.ticks(59);
    EXPECT_NEAR(m->speedUpExtra(), 0.0125, 1e-9) << "halfway after one second";
    // 121 ticks in all, one beyond the 2 s, so that rounding cannot leave a small rest.
    w.ticks(61);
    EXPECT_EQ(m->speedUpExtra(), 0);

    m->init();
    m->speedUp(30, 0);
    w.ticks(500);
    EXPECT_DOUBLE_EQ(m->speedUpExtra(), 1.0 / 30) << "a duration of 0 right after init never falls";
    // A rate of 0 means no extra instead of a division by 0, and the frame rate is still set.
    m->speedUp(0, 1, 30);
    EXPECT_EQ(m->speedUpExtra(), 0);
    EXPECT_EQ(m->fps(), 30);
}

TEST(MovieSeek, ASeekFromInsideALabelHandlerMovesTheBuildThatCalledIt) {
    // Frame 1 turns labels on; frames 2 to 8 each put image 1300 + n at the bottom; `labelled` frame
    // carries the label.
    const auto stack = [](World& w, int labelled) {
        w.string(1, "go");
        Writer def;
        def.labelCallback();
        if (labelled == 1) def.label(1);
        def.showFrame();
        for (int i = 2; i <= 8; ++i) {
            if (i == labelled) def.label(1);
            // Each frame replaces the image at depth 0, so the id of child 0 tells which frame was
            // built last: 1306 means frame 6.
            def.placeObject(kImage, static_cast<std::uint16_t>(1300 + i), 0).showFrame();
        }
        w.define(600, def.end());
        return w.movie(600);
    };
    {
        World w;
        auto m = stack(w, 1);
        w.scene->onLabel = [&](platform::DisplayObjectContainer*, const std::string&) { m->gotoAndPlay(5); };
        // The build of frame 2 hands over the label of frame 1. The handler moves the reading to
        // the end of frame 5, and the interrupted build goes on from there with frame 6.
        w.tick(0.041);
        EXPECT_EQ(m->currentFrame(), 6)
            << "gotoAndPlay: the frame after the target is built in the same tick";
        EXPECT_NEAR(m->currentTime(), 0.16, 1e-12) << "the target frame's start: it stays two durations";
        EXPECT_EQ(m->getChildAt(0)->id(), 1306);
        // Frame 6 would normally end at 0.20 + 0.04 = 0.24. From 0.16 the clock gets to 0.239
        // here, and the next 0.002 takes it over.
        w.tick(0.079);
        EXPECT_EQ(m->currentFrame(), 6);
        w.tick(0.002);
        EXPECT_EQ(m->currentFrame(), 7);
    }
    {
        World w;
        auto m = stack(w, 4);
        w.scene->onLabel = [&](platform::DisplayObjectContainer*, const std::string&) { m->gotoAndStop(7); };
        w.ticks(4, 0.041); // frame 4 carries the label; the build of frame 5 hands it over
        EXPECT_EQ(m->currentFrame(), 7);
        EXPECT_FALSE(m->isPlaying());
        // Had the interrupted build gone on after the handler, frame 8 would have put 1308 here.
        EXPECT_EQ(m->getChildAt(0)->id(), 1307) << "gotoAndStop: the build ended without reading on";
    }
}

TEST(MovieSeek, DamagedStreamsRaiseTheSeekMessages) {
    World w;
    auto cut = Writer().showFrame().placeObject(kImage, 1300, 0, Placement().at(1, 1)).bytes();
    // Cuts into the data of the placement, which was written last, so that reading it runs off the
    // end of the block.
    cut.resize(cut.size() - 2);
    // The first byte is the frame count. The stream closes just one frame, so the count is raised
    // to make frame 3 a target within the movie.
    cut[0] = 3; // three frames
    struct Case {
        const char* what;
        packer::Bytes bytes;
        std::string message;
    };
    // In every case the damage comes after the first showFrame. Frame 1 can thus be built without
    // an error, and the message is raised by the seek.
    const std::vector<Case> cases = {
        {"unknown opcode", Writer().showFrame().raw(77).showFrame().showFrame().end().bytes(),
         "[movie/seek] UNKNOWN opcode: 77"},
        {"truncated", cut, "[movie/seek] truncated definition"},
        {"remove without child", Writer().showFrame().removeDepth(4).showFrame().showFrame().end().bytes(),
         "[movie/seek] Walker no child at depth 4"},
        {"kind 7", Writer().showFrame().placeObject(7, 1, 0).showFrame().showFrame().end().bytes(),
         "UNKNOWN OBJ"},
    };
    for (const Case& c : cases) {
        // Empties the pool of id 600 before it is defined again, so that no object kept from the
        // case before is handed out in place of one made from these bytes.
        Assets::mPoolTimelineObjects[600].clear();
        w.define(600, c.bytes, "Walker");
        auto m = w.movie(600);
        EXPECT_EQ(raised([&] { m->gotoAndStop(3); }), c.message) << c.what;
        // The error comes up in the middle of frame 2, and the frame number moves on only when a
        // frame is complete.
        EXPECT_EQ(m->currentFrame(), 1) << c.what << ": the movie stays on its last whole frame";
    }
}
