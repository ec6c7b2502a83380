// A movie from a pack, loaded as the game loads it: it plays on the frame clock with its sounds and
// reports its labels and named children to the current scene through Global.
#include "game/core/AssetsWorld.h"
#include "support/TimelineWorld.h"

#include "packer/ArchiveBuilder.h"
#include "packer/Mp3Encoder.h"
#include "packer/Pcm.h"

#include <gtest/gtest.h>

using namespace pellimor;

TEST(FromPack, AMoviePlaysWithItsSoundsAndReportsLabelsAndNamedChildren) {
    assetstest::World w;
    platform::Mixer mixer(w.rt.completions(), std::make_unique<platform::NullAudioOutput>());
    auto scene = std::make_shared<timelinetest::RecordingScene>();
    Global::instance();
    // The scene has to be current before the movie is built: the named child of frame 1 is
    // reported during that build, not at the first tick.
    Global::currentScene = scene;

    packer::ArchiveBuilder archive;
    packer::Level& uni = archive.level("Univerzal");
    uni.atlas("UniAtlas").image("Gui/I", packer::Picture::solid(16, 16, {255, 0, 0, 255}));
    uni.sound("Click", packer::encodeMp3(packer::tone(440, 0.2, 0.5, 44100, 2)));
    uni.shape("Kamen").polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0.5f, 0.5f, 0.5f, 1});
    packer::Timeline& blink = uni.timeline("Blink");
    blink.frame().place(packer::ObjectRef::image("Gui/I"), 0);
    blink.frame().hide();
    packer::Timeline& logo = uni.timeline("SceneLogo");
    logo.frame()
        .labelCallback()
        .place(packer::ObjectRef::image("Gui/I"), 0)
        .placeNamed("Lamp", packer::ObjectRef::shape("Kamen"), 1, packer::Placement().at(5, 6));
    // Frame 2 places nothing, so the image and Lamp keep depths 0 and 1, and Blink can go in at
    // depth 2 in frame 3.
    logo.frame().label("Logo").startSound(packer::SoundRef::byName("Click"));
    logo.frame().place(packer::ObjectRef::timeline("Blink"), 2);
    w.writeArchive(archive.writer());
    Assets::addAssetFileToPreload("Univerzal");
    w.assets().preloadFiles([] {});
    // The preload finishes through queued work and its callback here is empty, so a failed load
    // shows only in the fatal text checked next.
    w.runUntilIdle(200);
    ASSERT_TRUE(w.fatal().empty()) << w.fatal();

    auto movie = std::dynamic_pointer_cast<TimelineMovie>(Assets::getTimelineObject("SceneLogo"));
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->name(), "SceneLogo");
    EXPECT_EQ(movie->totalFrames(), 3);
    ASSERT_EQ(scene->named.size(), 1u);
    EXPECT_EQ(scene->named[0]->name(), "Lamp");
    EXPECT_TRUE(std::dynamic_pointer_cast<TimelineShape2>(scene->named[0]));
    EXPECT_EQ(scene->named[0]->x(), 5);
    EXPECT_TRUE(std::dynamic_pointer_cast<platform::Image>(movie->getChildAt(0)));

    // At 25 frames a second frame 2 is due past 0.04 s. Its label waits until frame 3 is due past
    // 0.08 s, which the second step reaches with 0.082 s.
    w.rt.juggler().advanceTime(0.041);
    EXPECT_EQ(movie->currentFrame(), 2);
    EXPECT_EQ(mixer.busyVoices(), 1) << "frame 2's sound";
    EXPECT_TRUE(scene->labels.empty());
    w.rt.juggler().advanceTime(0.041);
    EXPECT_EQ(scene->labelTexts(), (std::vector<std::string>{"Logo"}));
    EXPECT_EQ(scene->labels[0].anim, movie.get());
    auto nested = std::dynamic_pointer_cast<TimelineMovie>(movie->getChildAt(2));
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->name(), "Blink");

    // Global::currentScene is a static and still holds the recording scene, so the statics are
    // reset for the test that follows.
    timelinetest::World::resetStatics();
}
