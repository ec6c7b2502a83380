// TimelineMovie on the frame clock: frame builds, labels, sounds, frame rates, loops and reuse,
// release, pools, and damaged streams.
#include "platform/audio/AudioFixture.h"
#include "support/TimelineWorld.h"

#include "display/SensorQuad.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pellimor;
using namespace timelinetest;

namespace {

// `frames` frames; frame i (from 1) places nothing and carries the label of string i when
// `labels` is set; the first frame turns label reports on.
Writer countingFrames(int frames, bool labels = true, bool callback = true) {
    Writer w;
    for (int i = 1; i <= frames; ++i) {
        // The callback opcode goes before the label of frame 1, so that label is already reported
        // when frame 2 is built.
        if (i == 1 && callback) w.labelCallback();
        // Frame i uses string index i, which labelStrings fills with "L" and the number: frame 3
        // carries "L3". Index 0 stays unused, and n there must cover the frames made here.
        if (labels) w.label(static_cast<std::uint8_t>(i));
        w.showFrame();
    }
    w.end();
    return w;
}

void labelStrings(World& w, int n) {
    for (int i = 1; i <= n; ++i)
        w.string(static_cast<std::uint8_t>(i), "L" + std::to_string(i));
}

} // namespace

TEST(MoviePlayback, FromTheRegistryAMovieShowsFrameOneAtOnceAndPlays) {
    World w;
    w.define(600,
             Writer().placeObject(kImage, 1300, 0).showFrame().placeObject(kImage, 1301, 1).showFrame().end(),
             "Anim");
    // Frame 1 is built inside this call, so the checks up to the first tick hold although the
    // clock has not moved.
    auto m = w.movie(600);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->name(), "Anim");
    EXPECT_EQ(m->id(), 600);
    EXPECT_EQ(m->currentFrame(), 1);
    EXPECT_TRUE(m->isPlaying());
    EXPECT_EQ(m->fps(), 25);
    EXPECT_EQ(childIds(*m), (std::vector<int>{1300}));
    EXPECT_FALSE(m->touchable());
    w.tick(0.04);
    EXPECT_EQ(m->currentFrame(), 1) << "frame 2 comes when the clock is past 0.04 s, not at it";
    w.tick(0.001);
    EXPECT_EQ(m->currentFrame(), 2);
    EXPECT_EQ(childIds(*m), (std::vector<int>{1300, 1301}));
}

TEST(MoviePlayback, LabelOfFrameFiveArrivesWhenFrameSixIsDueAndStoppingKeepsFrameFive) {
    World w;
    labelStrings(w, 7);
    Writer def;
    def.labelCallback().placeObject(kImage, 1300, 0).showFrame();
    def.showFrame().showFrame().showFrame();
    def.label(5).showFrame();
    // Frame 6 places an image so that the child count tells whether it was built: 1 without it, 2
    // with it.
    def.placeObject(kImage, 1306, 1).showFrame();
    def.showFrame().end();
    w.define(600, def);
    auto m = w.movie(600);
    w.scene->onLabel = [&](platform::DisplayObjectContainer* anim, const std::string&) {
        static_cast<TimelineMovie*>(anim)->stop();
    };
    w.ticks(6, 0.03); // 0.18 s: frame 5 built at 0.16
    EXPECT_EQ(m->currentFrame(), 5);
    EXPECT_TRUE(w.scene->labels.empty());
    EXPECT_EQ(m->currentLabel(), "L5");
    // A pending label is handed over at the start of the next frame's build, before that frame's
    // opcodes are read. The handler's stop() therefore still prevents frame 6.
    w.tick(0.03); // 0.21 s: frame 6 is due
    ASSERT_EQ(w.scene->labels.size(), 1u);
    EXPECT_EQ(w.scene->labels[0].label, "L5");
    EXPECT_EQ(w.scene->labels[0].anim, m.get());
    EXPECT_EQ(w.scene->labels[0].frameWhenReported, 5);
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->currentFrame(), 5);
    EXPECT_EQ(m->numChildren(), 1) << "frame 6 was not built";
    // Another 0.3 s would be time for seven more frames at 25 a second, so a movie that had only
    // skipped one frame would show here.
    w.ticks(10, 0.03);
    EXPECT_EQ(m->currentFrame(), 5);
}

TEST(MoviePlayback, LongTickBuildsEveryDueFrameWithItsSoundAndPassesLabelsOn) {
    World w;
    labelStrings(w, 10);
    w.sound(1, "Test/Click", 0.2);
    Writer def;
    for (int i = 1; i <= 10; ++i) {
        if (i == 1) def.labelCallback();
        def.label(static_cast<std::uint8_t>(i)).startSound(1, 0, 0, 32768, 32768).showFrame();
    }
    def.end();
    w.define(600, def);
    auto m = w.movie(600);
    EXPECT_EQ(w.busyVoices(), 1);
    // Frames fall due past 0.04, 0.08, 0.12, 0.16 and 0.20 s. The fifth lies exactly on the tick's
    // end, where rounding decides, so the test accepts four or five frames.
    w.tick(0.2);
    // Frame 1 was built on creation and is not counted: with currentFrame at 5 this tick built
    // four frames.
    const int built = m->currentFrame() - 1;
    EXPECT_TRUE(built == 4 || built == 5) << built;
    EXPECT_EQ(w.busyVoices(), 1 + built) << "every frame built plays its sound";
    std::vector<std::string> expected;
    // The build of frame i + 1 reports the label of frame i. Building frames 2 to 5 thus reports
    // L1 to L4 and leaves L5 pending.
    for (int i = 1; i <= built; ++i)
        expected.push_back("L" + std::to_string(i));
    EXPECT_EQ(w.scene->labelTexts(), expected);
    EXPECT_EQ(m->currentLabel(), "L" + std::to_string(m->currentFrame())) << "the last label waits";
}

TEST(MoviePlayback, LabelReportsBeginAtTheBuildAfterTheCallbackOpcode) {
    World w;
    w.string(1, "early");
    w.string(4, "late");
    Writer def;
    def.label(1).showFrame();
    def.showFrame();
    // When the build of frame 3 reads this opcode, its own moment for handing over a label has
    // passed, so the first report comes with frame 4.
    def.labelCallback().showFrame();
    def.label(4).showFrame();
    def.showFrame().end();
    w.define(600, def);
    auto m = w.movie(600);
    w.ticks(3, 0.041); // frames 2, 3, 4
    EXPECT_EQ(w.scene->labelTexts(), (std::vector<std::string>{"early"}))
        << "the build of frame 4 hands over what was pending since frame 1";
    w.tick(0.041);
    EXPECT_EQ(w.scene->labelTexts(), (std::vector<std::string>{"early", "late"}));
}

TEST(MoviePlayback, WithoutTheCallbackOpcodeNoLabelIsReported) {
    World w;
    labelStrings(w, 4);
    w.define(600, countingFrames(4, true, false));
    auto m = w.movie(600);
    // 0.6 s takes this four-frame movie, 0.16 s long, through more than three loops, so the
    // rebuild of frame 1 is covered as well.
    w.ticks(20, 0.03);
    EXPECT_TRUE(w.scene->labels.empty());
    EXPECT_EQ(m->onFrameLabel, nullptr);
}

TEST(MoviePlayback, FpsFiftyInAFrameMakesEveryLaterFrameFollowAfterTwentyMilliseconds) {
    World w;
    w.define(600, Writer().showFrame().fps(50).showFrame().showFrame().showFrame().showFrame().end());
    auto m = w.movie(600);
    w.tick(0.041);
    ASSERT_EQ(m->currentFrame(), 2);
    EXPECT_EQ(m->fps(), 50);
    // The clock stands at 0.060 s. Frame 3 is due 0.02 s after frame 2's due time of 0.04, not
    // after the tick at 0.041 that built it, and the clock must be past that moment.
    w.tick(0.019);
    EXPECT_EQ(m->currentFrame(), 2);
    w.tick(0.002);
    EXPECT_EQ(m->currentFrame(), 3);
    // The same step again: 0.080 s is not past the due time of frame 4, and the next tick reaches
    // 0.082.
    w.tick(0.018);
    EXPECT_EQ(m->currentFrame(), 3);
    w.tick(0.002);
    EXPECT_EQ(m->currentFrame(), 4);
}

TEST(MoviePlayback, AssigningFpsMakesTheNextFrameDueAtTheNextTick) {
    World w;
    w.define(600, countingFrames(6, false));
    auto m = w.movie(600);
    m->setFps(30.9);
    EXPECT_EQ(m->fps(), 30);
    // One millisecond is enough because the assignment made frame 2 due; at the old rate it would
    // have waited until past 0.04 s.
    w.tick(0.001);
    EXPECT_EQ(m->currentFrame(), 2);
    // The new period runs from the moment of the assignment: the clock is now 0.001 s short of
    // 1/30, and the next tick takes it 0.001 s past, to frame 3.
    w.tick(1.0 / 30 - 0.002);
    EXPECT_EQ(m->currentFrame(), 2);
    w.tick(0.002);
    EXPECT_EQ(m->currentFrame(), 3);
}

TEST(MoviePlayback, RandomRatesComeFromTheInjectedSource) {
    World w;
    // The source has to be in place before the movie is made, since the range in frame 1 draws its
    // number during the first build.
    w.rt.random().setSource([] { return 0.75; });
    w.define(600,
             Writer().fpsRange(20, 8).showFrame().slowFps(10).showFrame().fpsRange(5, 0).showFrame().end());
    auto m = w.movie(600);
    EXPECT_EQ(m->fps(), 26) << "20 + 0.75 x 8";
    // Each tick is one period of the rate in force plus a millisecond, so it builds exactly one
    // frame, and that frame sets the rate for the next tick.
    w.tick(1.0 / 26 + 0.001);
    EXPECT_EQ(m->fps(), 8) << "1 + 0.75 x 10, whole part";
    w.tick(1.0 / 8 + 0.001);
    EXPECT_EQ(m->fps(), 5) << "a spread of 0 gives the base";
}

TEST(MoviePlayback, ARateOfZeroHoldsTheFrameUntilTheRateChanges) {
    struct Case {
        const char* what;
        Writer def;
    };
    Writer zero, range;
    zero.fps(0).showFrame().showFrame().end();
    // A base of 0 with a spread of 1 gives a fraction below 1, whose whole part is 0, so this
    // reaches the same halt as the plain rate of 0.
    range.fpsRange(0, 1).showFrame().showFrame().end();
    for (auto& c : {Case{"cmdFPS 0", zero}, Case{"cmdFPSRange 0 1", range}}) {
        World w;
        w.define(600, c.def);
        auto m = w.movie(600);
        EXPECT_EQ(m->fps(), 0) << c.what;
        w.ticks(100);
        EXPECT_EQ(m->currentFrame(), 1) << c.what;
        EXPECT_TRUE(std::isfinite(m->currentTime())) << c.what;
        // A seek forwards and one backwards both set the clock at a rate of 0, where a frame has
        // no finite length. An infinite or undefined time would stay in the clock and spoil it for
        // the later rate of 25.
        m->gotoAndPlay(2);
        m->gotoAndPlay(1);
        EXPECT_TRUE(std::isfinite(m->currentTime())) << c.what;
        m->setFps(25);
        w.tick(0.001);
        EXPECT_EQ(m->currentFrame(), 2) << c.what;
    }
}

TEST(MoviePlayback, ALoopRebuildsFrameOneInTheSameBuildAndKeepsSameIdChildren) {
    World w;
    w.string(1, "kid");
    // Six frames keep the nested movie from looping within the test: after 0.081 s it stands at
    // frame 3 if it was left running, and at frame 1 if it was restarted.
    w.define(601, countingFrames(6, false, false)); // a nested movie that only counts frames
    Writer def;
    def.placeObject(kTimeline, 601, 0)
        .placeNamed(1, kImage, 1300, 1)
        .placeObject(kImage, 1301, 2)
        .showFrame();
    // Depth 2 holds 1302 when the movie loops, while frame 1 asks for 1301 there. Depths 0 and 1
    // still hold what frame 1 asks for, so one loop shows both the kept and the exchanged child.
    def.removeDepth(2).placeObject(kImage, 1302, 2).showFrame();
    def.end();
    w.define(600, def);
    auto m = w.movie(600);
    auto nested = std::dynamic_pointer_cast<TimelineMovie>(m->getChildAt(0));
    ASSERT_TRUE(nested);
    auto kid = m->getChildAt(1);
    EXPECT_EQ(w.scene->namedCount("kid"), 1);
    w.tick(0.041);
    ASSERT_EQ(m->currentFrame(), 2);
    auto third = m->getChildAt(2);
    EXPECT_EQ(third->id(), 1302);
    w.tick(0.04); // 0.081: the end marker, then frame 1 again
    EXPECT_EQ(m->currentFrame(), 1);
    // The loop takes one pass of two frames, 0.08 s, off the clock: 0.081 leaves 0.001, so the
    // remainder carries into the next pass.
    EXPECT_NEAR(m->currentTime(), 0.001, 1e-9);
    // Reuse of standing children applies only while frame 1 is rebuilt; left on, it would also
    // affect the placements of later frames.
    EXPECT_FALSE(m->reusingChildren());
    EXPECT_EQ(m->getChildAt(0), nested) << "same id at the same depth: the same instance";
    EXPECT_EQ(nested->currentFrame(), 3) << "the nested movie was not restarted";
    EXPECT_EQ(m->getChildAt(1), kid);
    EXPECT_EQ(w.scene->namedCount("kid"), 1) << "a kept named child is not reported again";
    EXPECT_EQ(childIds(*m), (std::vector<int>{601, 1300, 1301}));
    EXPECT_NE(m->getChildAt(2), third);
    EXPECT_EQ(third->parent(), nullptr) << "the child of another id was taken out";
}

TEST(MoviePlayback, ASeekFromTheRebuildAfterALoopReadsFromFrameOne) {
    // Frame 1 names image 1300 at depth 0, frame 2 removes it, frame 3 puts 1302 there. In the rebuild
    // after the loop the standing 1302 is of another id, so a new "kid" is placed and reported, and
    // the scene sends the movie to frame 3 from its handler: the loop has set the read position back
    // to frame 1, from where the seek reads on.
    World w;
    w.string(1, "kid");
    w.define(600, Writer()
                      .placeNamed(1, kImage, 1300, 0)
                      .showFrame()
                      .removeDepth(0)
                      .showFrame()
                      .placeObject(kImage, 1302, 0)
                      .showFrame()
                      .end());
    auto m = w.movie(600);
    w.ticks(2, 0.041);
    ASSERT_EQ(m->currentFrame(), 3);
    bool sent = false;
    w.scene->onNamed = [&](const std::shared_ptr<platform::DisplayObject>&) {
        // The seek runs frame 1 again from inside this handler, so the flag keeps a further report
        // of "kid" from starting another seek within the first.
        if (sent) return;
        sent = true;
        m->gotoAndStop(3);
    };
    w.tick(0.041);
    ASSERT_TRUE(sent);
    EXPECT_EQ(m->currentFrame(), 3);
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->readPosition(), m->memoryBlock().tail() - 1) << "on the end marker";
    // The reported child stands at depth 0 when the seek begins. Frame 1 inserts another 1300
    // before it, frame 2 removes that one, and frame 3 inserts 1302 at depth 0, which leaves the
    // reported child at depth 1.
    EXPECT_EQ(childIds(*m), (std::vector<int>{1302, 1300})) << "frames 1 to 3 over the reported child";
}

TEST(MoviePlayback, ReplaceInFrameOneAfterALoopInsertsWhenTheStandingChildWasAlreadyDisposed) {
    World w;
    Writer def;
    // Frame 1 ends with 1302 at depth 0 but first places 1300 there. After the loop the standing
    // 1302 does not match that placement, so the rebuild must reach the same two children without
    // losing 1301 or adding a third.
    def.placeObject(kImage, 1300, 0).placeObject(kImage, 1301, 1).replaceObject(kImage, 1302, 0).showFrame();
    def.showFrame().end();
    w.define(600, def);
    auto m = w.movie(600);
    EXPECT_EQ(childIds(*m), (std::vector<int>{1302, 1301}));
    auto kept = m->getChildAt(1);
    w.tick(0.041);
    w.tick(0.04);
    EXPECT_EQ(m->currentFrame(), 1);
    EXPECT_EQ(childIds(*m), (std::vector<int>{1302, 1301})) << "the rebuilt frame equals the first build";
    EXPECT_EQ(m->getChildAt(1), kept);
}

TEST(MoviePlayback, AStreamWithoutFramesOrAFrameCountOfZeroEndsItsTick) {
    {
        World w;
        Writer def;
        // The header claims three frames but the stream shows none. Each pass would meet the end
        // marker at once and begin again without using up any time, so the second marker in one
        // build has to end it.
        def.placeObject(kImage, 1300, 0).end().setFrameCount(3);
        w.define(600, def);
        auto m = w.movie(600);
        EXPECT_FALSE(m->isPlaying()) << "a second end marker in one build with no frame shown stops it";
        EXPECT_EQ(m->currentFrame(), 0);
        EXPECT_EQ(m->readPosition(), m->memoryBlock().tail() - 1);
    }
    {
        World w;
        Writer def;
        // The stream shows two frames although the count says 0. The length of a pass comes from
        // the count, so the loop cannot subtract the 0.08 s really played; 0.02 s would remain
        // with a count of 2.
        def.placeObject(kImage, 1300, 0).showFrame().showFrame().end().setFrameCount(0);
        w.define(600, def);
        auto m = w.movie(600);
        EXPECT_EQ(m->totalFrames(), 0);
        w.tick(0.05);
        EXPECT_EQ(m->currentFrame(), 2);
        w.tick(0.05); // the end marker: a pass of no length sets the clock to 0
        EXPECT_EQ(m->currentFrame(), 1);
        EXPECT_EQ(m->currentTime(), 0);
        EXPECT_TRUE(m->isPlaying());
        EXPECT_EQ(m->numChildren(), 1);
    }
}

TEST(MoviePlayback, ATickOfNoTimeChangesNothing) {
    World w;
    w.define(600, countingFrames(4, false));
    auto m = w.movie(600);
    // A running speed-up gives the tick a second value to change besides the clock, so both are
    // checked against a step of 0.
    m->speedUp(40, 2);
    const double extra = m->speedUpExtra();
    w.tick(0);
    EXPECT_EQ(m->currentTime(), 0);
    EXPECT_EQ(m->speedUpExtra(), extra);
    EXPECT_EQ(m->currentFrame(), 1);
}

TEST(MoviePlayback, ReleaseTakesTheMovieOffTheTreeAndTheRegistryRestartsIt) {
    World w;
    // The release is in frame 2, so the movie is first seen standing in its holder and then gives
    // up its parent, children, name and place on the clock in one tick.
    w.define(600, Writer().placeObject(kImage, 1300, 0).showFrame().release().showFrame().showFrame().end());
    auto holder = std::make_shared<platform::Sprite>();
    auto m = w.movie(600);
    holder->addChild(m);
    w.tick(0.041);
    EXPECT_EQ(m->parent(), nullptr);
    EXPECT_EQ(m->numChildren(), 0);
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->name(), "");
    // The registry hands out the released instance again and starts it from frame 1. As m still
    // holds the object, equality here means the same object, not a new one at the same address.
    auto again = w.movie(600);
    EXPECT_EQ(again, m);
    EXPECT_EQ(again->currentFrame(), 1);
    EXPECT_TRUE(again->isPlaying());
    EXPECT_EQ(childIds(*again), (std::vector<int>{1300}));
}

TEST(MoviePlayback, ClassPoolsKeepAtMost1024MoviesAnd1024SpritesAnd512Shapes) {
    World w;
    auto movieBlock = w.define(600, countingFrames(2, false));
    auto spriteBlock = w.define(601, Writer().showFrame().end());
    auto level = w.shapeBuffers("Test", 3, {0, 1, 2});
    std::vector<std::shared_ptr<TimelineMovie>> movies;
    std::vector<std::shared_ptr<TimelineSprite>> sprites;
    std::vector<std::shared_ptr<TimelineShape2>> shapes;
    // The counts go past the limits of 1024 and 512. The vectors hold every object taken, and none
    // is returned before the last is taken, so no object comes out of a pool twice.
    for (int i = 0; i < 1030; ++i) {
        movies.push_back(TimelineMovie::fromPool(movieBlock));
        sprites.push_back(TimelineSprite::fromPool(spriteBlock));
    }
    for (int i = 0; i < 520; ++i)
        shapes.push_back(TimelineShape2::fromPool(level, 0, 0, 1));
    // Objects go back in index order: 0 to 1023 fill the movie pool and 1024 to 1029 are turned
    // away, which is why the checks below look at both sides of that border.
    for (auto& m : movies)
        TimelineMovie::toPool(m);
    for (auto& s : sprites)
        TimelineSprite::toPool(s);
    for (auto& s : shapes)
        TimelineShape2::toPool(s);
    EXPECT_EQ(TimelineMovie::poolSize(), 1024);
    EXPECT_EQ(TimelineSprite::poolSize(), 1024);
    EXPECT_EQ(TimelineShape2::poolSize(), 512);
    EXPECT_TRUE(movies[1023]->inPool());
    EXPECT_FALSE(movies[1024]->inPool());
    EXPECT_FALSE(movies[0]->isPlaying()) << "a pooled movie is off the clock";
    EXPECT_EQ(TimelineMovie::fromPool(movieBlock), movies[1023]) << "the last pooled comes out first";
    EXPECT_EQ(TimelineMovie::poolSize(), 1023);
}

TEST(MoviePlayback, FrameSoundByIdPlaysAtTheGlobalVolumeTimesItsGroupWithItsGains) {
    struct Case {
        const char* what;
        std::uint8_t group;
        std::uint16_t left, right;
        double expectedVolume, ll, rr;
    };
    // A gain of 32768 is 1.0 and 16384 is 0.5. The volume is the global 0.8 times that of the
    // group: 0.8 x 0.5 = 0.4 for group 3.
    const Case cases[] = {
        {"group 0, half gains", 0, 16384, 16384, 0.8, 0.5, 0.5},
        {"group 3 at 0.5, left only", 3, 32768, 0, 0.4, 1.0, 0.0},
        {"an undefined group counts as 1", 9, 32768, 32768, 0.8, 1.0, 1.0},
    };
    for (const Case& c : cases) {
        World w;
        auto sound = w.sound(1, "Test/Tone", 0.2);
        // Four entries make the groups 0 to 3 known, which leaves group 9 of the last case outside
        // the table.
        Assets::mSoundGroupVolumes.assign(4, 1.0);
        Assets::mSoundGroupVolumes[3] = 0.5;
        // The volumes must be set before the movie is made, because the build of frame 1 starts
        // the sound at once.
        Global::setGlobalVolume(0.8);
        w.define(600, Writer().startSound(1, 0, c.group, c.left, c.right).showFrame().showFrame().end());
        auto m = w.movie(600);
        ASSERT_EQ(w.busyVoices(), 1) << c.what;
        platform::SoundTransform t(c.expectedVolume);
        t.leftToLeft = c.ll;
        t.rightToRight = c.rr;
        // The first 512 frames of output are compared with a mix computed from the same samples
        // from position 0, so a wrong volume, gain or start position shows up.
        const auto& mix = w.out->pull(512);
        EXPECT_MIX_NEAR(mix, audiotest::voiceMix(*sound->pcm(), 0, 512, t));
    }
}

TEST(MoviePlayback, AFrameSoundWithoutASoundPlaysNothingAndIsTraced) {
    World w;
    // Id 4 has an entry whose sound is empty and id 5 has none; both must end in the same trace
    // line without stopping the build.
    Assets::mSounds[4] = std::make_shared<platform::Sound>(); // empty
    w.define(600,
             Writer()
                 .startSound(5, 0, 0, 32768, 32768)
                 .startSound(4, 0, 0, 32768, 32768)
                 .showFrame()
                 .showFrame()
                 .end(),
             "Quiet");
    auto m = w.movie(600);
    EXPECT_EQ(w.busyVoices(), 0);
    EXPECT_TRUE(w.sawLine("[movie] no sound for id 5"));
    EXPECT_TRUE(w.sawLine("[movie] no sound for id 4"));
    EXPECT_EQ(m->currentFrame(), 1) << "the frame is built all the same";
}

TEST(MoviePlayback, SoundsByNameGoThroughTheSoundManagerWithTheirGroupVolume) {
    World w;
    w.string(1, "Test/Long");
    w.string(2, "Test/Var");
    w.string(3, "Fx");
    w.sound(10, "Test/Long", 1.5);
    w.sound(11, "Test/Var1", 1.2);
    // The stream names the group by string 3, "Fx". That name leads to group number 2, and the
    // number to the volume 0.25.
    Assets::mSoundGroups["Fx"] = 2;
    Assets::mSoundGroupVolumes.assign(3, 1.0);
    Assets::mSoundGroupVolumes[2] = 0.25;
    w.rt.random().setSource([] { return 0.5; }); // round(0.5 x 2) = 1
    // The first sound is named in full with a group. The second gives a base name, two variants
    // and no group; the drawn number 1 is appended to make "Test/Var1".
    w.define(600, Writer().soundLNG(1, 3).soundVBR(2, 2, std::nullopt).showFrame().showFrame().end());
    w.movie(600);
    EXPECT_EQ(w.busyVoices(), 2);
    // The two kinds of sound record their last volume and length in separate slots, 31 for the
    // long one and 30 for the variant. Lengths are in milliseconds: 1.5 s less one second is 500.
    EXPECT_EQ(Global::sLastSoundVolumes[31], 0.25) << "the first long sound, at its group's volume";
    EXPECT_NEAR(Global::sLastSoundLengths[31], 500, 60) << "its length less a second";
    EXPECT_EQ(Global::sLastSoundVolumes[30], 1.0) << "the variant Test/Var1 without a group";
    EXPECT_NEAR(Global::sLastSoundLengths[30], 200, 60);
}

TEST(MoviePlayback, PlacementPartsSetTheMatrixFilterAndAlpha) {
    World w;
    const std::array<float, 8> colour = {0.5f, 0.25f, 1, 1, 0.1f, 0, 0, 0};
    Writer def;
    def.placeObject(kImage, 1300, 0); // flags 0
    // Alpha is a byte out of 255, so 51 gives 0.2. Scale, skew and position go into one matrix, in
    // the order scale x, the two skews, scale y, x, y.
    def.placeObject(kImage, 1301, 1, Placement().at(10, 20).scaled(2, 3).skewed(0.5f, -0.5f).withAlpha(51));
    def.placeObject(kImage, 1302, 2, Placement().coloured(colour).withAlpha(10)); // only the colour follows
    def.placeObject(kImage, 1303, 3);
    def.showFrame();
    // Three moves that each carry a different part: alpha alone, nothing, and position alone. A
    // part that a move leaves out must keep its former value, as the filter at depth 2 does.
    def.moveDepth(1, Placement().withAlpha(255)).moveDepth(0, Placement()).moveDepth(2, Placement().at(5, 6));
    def.showFrame().end();
    w.define(600, def);
    auto m = w.movie(600);
    ASSERT_EQ(childIds(*m), (std::vector<int>{1300, 1301, 1302, 1303}));
    EXPECT_TRUE(m->childAt(0)->transformationMatrix().isIdentity());
    EXPECT_EQ(m->childAt(0)->alpha(), 1);
    EXPECT_EQ(m->childAt(0)->filter(), nullptr);
    const platform::Matrix& mx = m->childAt(1)->transformationMatrix();
    EXPECT_EQ(mx, (platform::Matrix{2, 0.5, -0.5, 3, 10, 20}));
    EXPECT_NEAR(m->childAt(1)->alpha(), 0.2, 1e-12);
    auto* filter = dynamic_cast<platform::ColorMatrixFilter*>(m->childAt(2)->filter());
    ASSERT_NE(filter, nullptr);
    EXPECT_FLOAT_EQ(filter->transform().mul[0], 0.5f);
    EXPECT_EQ(m->childAt(2)->alpha(), 1) << "a colour part leaves alpha alone";

    w.tick(0.041);
    EXPECT_EQ(m->childAt(1)->alpha(), 1);
    EXPECT_EQ(m->childAt(1)->transformationMatrix(), mx) << "an alpha-only move keeps the matrix";
    EXPECT_TRUE(m->childAt(0)->transformationMatrix().isIdentity());
    EXPECT_EQ(m->childAt(2)->transformationMatrix(), (platform::Matrix{1, 0, 0, 1, 5, 6}));
    EXPECT_EQ(m->childAt(2)->filter(), filter) << "the filter stays";
}

TEST(MoviePlayback, AStopWithALabelKeepsItPendingUntilNextFrameOrPlayDropsIt) {
    World w;
    w.string(1, "halt");
    Writer def;
    def.labelCallback().showFrame();
    // The stop comes before the placement in the same frame, so the child count shows that it ends
    // playback and not the build in progress.
    def.label(1).stop().placeObject(kImage, 1300, 0).showFrame();
    def.showFrame().showFrame().end();
    w.define(600, def);
    {
        auto m = w.movie(600);
        w.tick(0.041);
        EXPECT_FALSE(m->isPlaying());
        EXPECT_EQ(m->currentFrame(), 2);
        EXPECT_EQ(m->numChildren(), 1) << "the rest of the frame is built";
        w.ticks(30);
        EXPECT_TRUE(w.scene->labels.empty());
        // nextFrame() builds frame 3, and that build hands over the pending label first. Stepping
        // by hand does not start the movie again.
        m->nextFrame();
        EXPECT_EQ(w.scene->labelTexts(), (std::vector<std::string>{"halt"}));
        EXPECT_EQ(m->currentFrame(), 3);
        EXPECT_FALSE(m->isPlaying());
    }
    World w2;
    w2.string(1, "halt");
    w2.define(600, def);
    auto m = w2.movie(600);
    w2.tick(0.041);
    // play() clears the pending label before the clock builds frame 3, so that build has nothing
    // to hand over.
    m->play();
    EXPECT_EQ(m->currentLabel(), "");
    // Should these ticks bring the movie round to frame 2 again, it stops there with the label
    // pending once more, which is not a report.
    w2.ticks(30);
    EXPECT_TRUE(w2.scene->labels.empty()) << "play dropped the label";
}

TEST(MoviePlayback, DamagedStreamsRaiseTheirMessages) {
    World w;
    w.string(1, "n");
    auto truncatedPlacement = Writer().placeObject(kImage, 1300, 0, Placement().at(1, 2)).bytes();
    // The bytes end with the placement, so cutting three of them leaves the reader in the middle
    // of its values, not between two opcodes.
    truncatedPlacement.resize(truncatedPlacement.size() - 3);
    struct Case {
        const char* what;
        packer::Bytes bytes;
        std::string message;
    };
    // The damage sits in frame 1, which is built when the movie is made, so the error reaches the
    // caller. "null" stands in the messages because these definitions have no name.
    const std::vector<Case> cases = {
        {"unknown opcode", Writer().raw(99).showFrame().showFrame().end().bytes(),
         "[movie/update] null UNKNOWN opcode: 99"},
        {"kind 3", Writer().placeObject(3, 1, 0).showFrame().showFrame().end().bytes(), "UNKNOWN OBJ"},
        {"truncated placement", truncatedPlacement, "[movie/update] null truncated definition"},
        {"no end", Writer().setFrameCount(2).bytes(), "[movie/update] null truncated definition"},
        {"move without child",
         Writer().moveDepth(3, Placement().withAlpha(1)).showFrame().showFrame().end().bytes(),
         "[movie/update] null no child at depth 3"},
        {"remove without child", Writer().removeDepth(0).showFrame().showFrame().end().bytes(),
         "[movie/update] null no child at depth 0"},
        {"replace without child",
         Writer().replaceObject(kImage, 1300, 0).showFrame().showFrame().end().bytes(),
         "[movie/update] null no child at depth 0"},
        {"insert above the count",
         Writer().placeObject(kImage, 1300, 2).showFrame().showFrame().end().bytes(),
         "[movie/update] null depth 2 above child count 0"},
        {"named insert above the count",
         Writer().placeNamed(1, kImage, 1300, 1).showFrame().showFrame().end().bytes(),
         "[movie/update] null depth 1 above child count 0"},
        {"unknown timeline", Writer().placeObject(kTimeline, 700, 0).showFrame().showFrame().end().bytes(),
         "Unknown TimelineObject: 700"},
        {"unknown shape", Writer().placeObject(kShape, 7, 0).showFrame().showFrame().end().bytes(),
         "Unknown shape definition! 7"},
    };
    for (const Case& c : cases) {
        // The cases share the id 600. Its definition and its pooled instances are dropped first,
        // since the registry could otherwise hand back a movie of the case before.
        Assets::spriteDefinitions[600].reset();
        Assets::mPoolTimelineObjects[600].clear();
        w.define(600, c.bytes);
        EXPECT_EQ(raised([&] { w.movie(600); }), c.message) << c.what;
    }
    // One case inserts a named child at depth 1 into an empty movie. The depth is checked before
    // the scene hears of the child, so the scene never gets one that was not inserted.
    EXPECT_TRUE(w.scene->named.empty()) << "a failed insertion reports nothing";
}

TEST(MoviePlayback, AFrameThatFailsOnTheClockStopsTheMovieInsteadOfGrowingEveryTick) {
    World w;
    w.expectError("[movie/update] Broken UNKNOWN opcode: 99");
    // Frame 2 places an image before the bad opcode. If the movie kept playing, each tick would
    // try the frame again and add another image.
    w.define(600, Writer().showFrame().placeObject(kImage, 1300, 0).raw(99).showFrame().end(), "Broken");
    auto m = w.movie(600);
    // This build runs from the clock, where no caller can catch the error, so it is looked for in
    // the collected errors.
    w.tick(0.041);
    ASSERT_EQ(w.errors.size(), 1u);
    EXPECT_NE(w.errors[0].find("[movie/update] Broken UNKNOWN opcode: 99"), std::string::npos) << w.errors[0];
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->currentFrame(), 1) << "the failing frame is not counted";
    EXPECT_EQ(m->numChildren(), 1) << "what was placed before the failure stays";
    w.ticks(60);
    EXPECT_EQ(w.errors.size(), 1u);
    EXPECT_EQ(m->numChildren(), 1);
}

TEST(MoviePlayback, ADefinitionThatPlacesItselfRaisesInsteadOfRecursingForEver) {
    {
        World w;
        w.define(600, Writer().placeObject(kTimeline, 600, 0).showFrame().showFrame().end());
        EXPECT_EQ(raised([&] { w.movie(600); }), "[movie/update] null places timeline 600 inside itself");
        EXPECT_EQ(w.rt.juggler().size(), 0u) << "nothing half built is left on the clock";
    }
    {
        World w; // through another timeline, and a sprite on the way
        w.define(600, Writer().placeObject(kTimeline, 601, 0).showFrame().showFrame().end());
        // 601 shows one frame and is the sprite of the chain; 600 and 602 show two and are movies.
        w.define(601, Writer().placeObject(kTimeline, 602, 0).showFrame().end());
        w.define(602, Writer()
                          .placeObject(kImage, 1300, 0)
                          .placeObject(kTimeline, 600, 1)
                          .showFrame()
                          .showFrame()
                          .end());
        // The chain runs 600, 601, 602, 600. The message names 601 because the refusal comes in
        // the inner 600, at the point where it is about to place 601 again.
        EXPECT_EQ(raised([&] { w.movie(600); }), "[movie/update] null places timeline 601 inside itself");
        EXPECT_EQ(w.rt.juggler().size(), 0u);
    }
}

TEST(MoviePlayback, ACompleteListenerThatMovesTheMovieStopsItWhereItLeftIt) {
    World w;
    w.define(600, Writer()
                      .placeObject(kImage, 1300, 0)
                      .showFrame()
                      .placeObject(kImage, 1301, 1)
                      .showFrame()
                      .showFrame()
                      .end());
    auto m = w.movie(600);
    // The movie is told to dispatch events before the listener is added; the count of completes
    // depends on it.
    m->setEventDispatching(true);
    int completes = 0;
    bool moveIt = false;
    m->addEventListener(platform::Event::COMPLETE, platform::ListenerId{&completes, 0},
                        [&](platform::Event&) {
                            ++completes;
                            if (moveIt) m->gotoAndStop(2);
                        });
    w.tick(0.121); // frames 2 and 3, then the end marker: dispatched, and the movie loops
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(m->currentFrame(), 1);
    EXPECT_TRUE(m->isPlaying());
    moveIt = true;
    // The first loop left 0.001 s on the clock, so 0.12 s more passes frames 2 and 3 and meets the
    // end marker again. This time the listener seeks during the dispatch, and the loop must not
    // rewind to frame 1 afterwards.
    w.tick(0.12);
    EXPECT_EQ(completes, 2);
    EXPECT_FALSE(m->isPlaying());
    EXPECT_EQ(m->currentFrame(), 2) << "where the listener sent it";
    EXPECT_EQ(childIds(*m), (std::vector<int>{1300, 1301}));
}

TEST(MoviePlayback, TheStringIndex255NamesNone) {
    World w;
    w.string(1, "set");
    w.define(600, Writer()
                      .labelCallback()
                      .label(1)
                      .showFrame()
                      .label(255)
                      .placeNamed(255, kImage, 1300, 0)
                      .showFrame()
                      .showFrame()
                      .end());
    auto m = w.movie(600);
    w.tick(0.041);
    EXPECT_TRUE(w.errors.empty()) << w.errors.front();
    EXPECT_EQ(m->currentFrame(), 2);
    // "set" was handed over at the start of this build. The label 255 then leaves the movie
    // without a current label instead of looking up a string with that index.
    EXPECT_EQ(m->currentLabel(), "") << "the label 255 is none";
    EXPECT_EQ(w.scene->labelTexts(), (std::vector<std::string>{"set"}));
    // A child placed with the name index 255 is still reported to the scene; it merely has an
    // empty name.
    ASSERT_EQ(w.scene->named.size(), 1u);
    EXPECT_EQ(w.scene->named[0]->name(), "");
}

// A hot spot that a level hangs into a named child leaves the display with the child when a frame
// removes it, stays registered and usable, and goes into the next child the timeline places.
TEST(MoviePlayback, AHotSpotInARemovedChildStaysRegisteredForTheNextChild) {
    World w;
    w.string(1, "Door");
    // One frame makes it a sprite, a container without a clock of its own, which can take the hot
    // spot as a child.
    w.define(601, Writer().placeObject(kImage, 1300, 0).showFrame().end()); // a one-frame sprite
    w.define(600, Writer()
                      .placeNamed(1, kTimeline, 601, 0)
                      .showFrame()
                      .removeDepth(0)
                      .showFrame()
                      .placeNamed(1, kTimeline, 601, 0)
                      .showFrame()
                      .end());
    auto sensor = std::make_shared<SensorQuad>("DoorSensor", 0, 0, 10, 10);
    Global::instance().addSensor(sensor);
    // The handler runs at frame 1 and again at frame 3 and adds the same sensor both times. That
    // works only if the removal in frame 2 has detached the sensor without disposing it.
    w.scene->onNamed = [&](const std::shared_ptr<platform::DisplayObject>& named) {
        static_cast<platform::DisplayObjectContainer&>(*named).addChild(sensor);
    };
    auto m = w.movie(600);
    ASSERT_TRUE(m);
    ASSERT_EQ(m->numChildren(), 1);
    EXPECT_EQ(sensor->parent(), m->childAt(0));

    w.tick(0.041); // frame 2 removes the door
    EXPECT_EQ(m->numChildren(), 0);
    EXPECT_EQ(sensor->parent(), nullptr);
    EXPECT_EQ(Global::instance().getSensor("DoorSensor"), sensor) << "the hot spot must stay registered";

    // The clock reaches 0.081 s, past the 0.08 s at which frame 3 is due.
    w.tick(0.04); // frame 3 places a door again
    ASSERT_EQ(m->numChildren(), 1);
    EXPECT_EQ(sensor->parent(), m->childAt(0));
    EXPECT_EQ(Global::instance().getSensor("DoorSensor"), sensor);
}

// Advanced by hand rather than by a tick of the frame clock, a movie whose label handler stops it and
// takes it out of its parent (its last owners) lives through the rest of its build and goes after it;
// on the clock the same handler leaves it to the clock's tick, which lets go of it once the build ends.
TEST(MoviePlayback, AMovieDroppedByItsLabelHandlerLivesThroughItsBuild) {
    for (const bool byClock : {false, true}) {
        SCOPED_TRACE(byClock ? "on the clock" : "by hand");
        World w;
        w.string(1, "drop");
        Writer def;
        def.labelCallback().label(1).placeObject(kImage, 1300, 0).showFrame();
        def.placeObject(kImage, 1301, 1).showFrame().showFrame().end();
        const TimelineMemoryBlock block = w.define(600, def);
        auto parent = std::make_shared<platform::Sprite>();
        // The movie comes straight from the class pool. One made through the registry would also
        // be held by the registry's own pool and would not expire at the end.
        std::shared_ptr<TimelineMovie> movie = TimelineMovie::fromPool(block);
        parent->addChild(movie);
        // The raw pointer adds no owner, which the test needs, but it may dangle once the movie
        // has been advanced; later checks use the weak pointer.
        TimelineMovie* raw = movie.get();
        std::weak_ptr<TimelineMovie> weak = movie;
        // From here on the owners are the parent and the clock. The handler takes both away, with
        // stop() and removeFromParent(), while the movie is still in its own build.
        movie.reset();
        w.scene->onLabel = [&](platform::DisplayObjectContainer* anim, const std::string&) {
            auto* m = static_cast<TimelineMovie*>(anim);
            m->stop();
            m->removeFromParent();
        };
        // Both ways advance 0.05 s, so frame 2 is due and its build reports "drop". By hand no
        // tick holds the movie meanwhile, so the build itself has to keep it alive.
        if (byClock)
            w.tick(0.05);
        else
            raw->advanceTime(0.05);
        EXPECT_EQ(w.scene->labelTexts(), (std::vector<std::string>{"drop"}));
        EXPECT_TRUE(weak.expired()) << "nothing owns the movie once its build is over";
        EXPECT_EQ(parent->numChildren(), 0);
    }
}
