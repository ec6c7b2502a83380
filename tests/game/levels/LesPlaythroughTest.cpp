// The forest on the demo archive: from the plain through the bell, the magpie and the pipe into the
// burrow; back from the burrow through the tobacco, the lantern and the firefly to the lighthouse;
// the drops by the holder's id, the mushroom window and its cap, and leaving mid-drag and mid-timer.
#include "game/levels/LevelHarness.h"

#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "scenes/Les.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using leveltest::DropRule;
using leveltest::Harness;
using pellimor::Les;

std::shared_ptr<Les> enterLes(Harness& h, const std::string& marker) {
    if (!h.enter("Les", marker)) return nullptr;
    return h.level<Les>();
}

// The camera at a height of the picture (a fraction of the pan range), settled.
void look(Harness& h, Les& level, double atY) {
    level.focusTo(0, atY, Les::kZoom, false);
    h.rt.stepFor(1000);
}

TEST(PlaythroughLes, FromThePlainTheBellThePipeAndTheDogIntoTheBurrow) {
    Harness h;
    auto level = enterLes(h, "Planina");
    ASSERT_TRUE(level) << h.report();
    EXPECT_EQ(h.record.chapterMarks, std::vector<std::string>{"Les"});
    EXPECT_EQ(h.record.loopsStarted(), std::vector<std::string>{"Les/LesLoop"});
    ASSERT_TRUE(h.runUntilLabel("PsikDStop", 900)) << h.report();
    EXPECT_EQ(level->animPesD->currentFrame(), 3);
    EXPECT_TRUE(h.sensor("Pes")->enabled());
    look(h, *level, 0);
    h.drag("Rolnicka1", "Vetev", DropRule::RaisedByPicture);
    EXPECT_EQ(level->animRolNaVetvi, level->animRol1);
    ASSERT_TRUE(h.runUntilLabel("FajfkaDole")) << h.report();
    EXPECT_TRUE(h.sensor("Fajfka")->enabled());
    h.drag("Fajfka", "Muzik", DropRule::RaisedByPicture);
    EXPECT_EQ(level->animMuzik->currentFrame(), 2);
    EXPECT_TRUE(h.sensor("Nora")->enabled());
    h.tap("Nora");
    EXPECT_EQ(level->animPesD->currentFrame(), 4);
    ASSERT_TRUE(h.runUntilLabel("KorenVchazi")) << h.report();
    h.expectExitFade(1.3, "Nora", "Les", true);
    ASSERT_TRUE(h.runUntilLevel("Nora")) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, "Les");
}

} // namespace
