// A lost GPU context around scene changes: a tour of three levels (A, B, C and A again, each by a
// short fade and some frames of play) with the loss and the new context at chosen or random frames.
// The restore of a level that the tour unloads meanwhile must neither end the game nor bring the
// level's assets back.
#include "RestoreWorld.h"

#include "platform/gpu/Texture.h"

#include <gtest/gtest.h>

#include <random>

using namespace pellimor;
using restoretest::World;

namespace {

constexpr int kPlayFrames = 40;
constexpr double kFade = 0.1;

// Steps the world frame by frame through the tour, losing the context at `lossAt` and creating the
// new one at `createAt` (counted in frames from the tour's start; a negative frame never comes).
class Tour {
public:
    explicit Tour(World& w) : w(w) {}

    // False when the tour did not end within the frame limit or the game ended on its error screen.
    bool run(int lossAt, int createAt, int limit = 3000) {
        for (frame = 0; frame < limit; ++frame) {
            if (frame == lossAt) w.gpu->loseContext();
            if (frame == createAt) w.gpu->createContext();
            if (w.framework->hasFatalError()) return false;
            if (advance() && frame > createAt && w.loaderIdle()) return true;
            w.frame();
        }
        return false;
    }

    int frame = 0;

private:
    // True once the last level has been played.
    bool advance() {
        if (step == static_cast<int>(levels.size())) return true;
        if (waiting) {
            if (w.global().currentLevel == levels[step] && w.scene() && !w.quadInRoot() &&
                w.assets().isNotPreloading()) {
                waiting = false;
                playLeft = kPlayFrames;
            }
            return false;
        }
        if (playLeft > 0) {
            --playLeft;
            return false;
        }
        const std::string from = step >= 0 ? levels[step] : std::string();
        if (++step == static_cast<int>(levels.size())) return true;
        w.global().zatmeni(true, kFade, levels[step], from, true);
        waiting = true;
        return false;
    }

    World& w;
    const std::vector<std::string> levels{"LevelA", "LevelB", "LevelC", "LevelA"};
    int step = -1;
    bool waiting = false;
    int playLeft = 0;
};

// After the tour: only the level now shown has a record, and its textures have content. (The texture
// decoded from LevelC's image file stays registered for the run, as every such texture does.)
void expectOnlyTheLastLevelLoaded(World& w) {
    EXPECT_TRUE(Assets::isFileLoaded("LevelA"));
    EXPECT_FALSE(Assets::isFileLoaded("LevelB"));
    EXPECT_FALSE(Assets::isFileLoaded("LevelC"));
    EXPECT_EQ(Assets::mBaseTextures.count("LevelBAtlas"), 0u) << "an unloaded level's texture came back";
    ASSERT_EQ(Assets::mBaseTextures.count("LevelAAtlas"), 1u);
    EXPECT_TRUE(Assets::mBaseTextures.at("LevelAAtlas")->hasContent());
    EXPECT_TRUE(w.framework->isStarted());
    EXPECT_TRUE(w.root->visible());
    EXPECT_FALSE(w.main->isLoaderFigureShown());
}

struct Moment {
    int lossAt;
    int createAt;
};
void PrintTo(const Moment& m, std::ostream* os) {
    *os << "loss at frame " << m.lossAt << ", new context at " << m.createAt;
}

class SceneChangeRestore : public ::testing::TestWithParam<Moment> {};

} // namespace

// The moments, in the first and the second scene change: a restore whose re-upload of the level
// being left is still pending when the level is unloaded (a new context a frame after the loss), and a
// restore that is reading a pack of the level being left (a new context 16 frames after the loss).
TEST_P(SceneChangeRestore, TheUnloadedLevelsRestoreWorkIsDroppedAndTheTourEnds) {
    World w;
    w.loadShared();
    Tour tour(w);
    const Moment m = GetParam();
    ASSERT_TRUE(tour.run(m.lossAt, m.createAt)) << "frame " << tour.frame << "\n" << w.dump();
    EXPECT_FALSE(w.framework->hasFatalError()) << w.framework->fatalErrorText();
    EXPECT_EQ(w.logC.inits, 1);
    expectOnlyTheLastLevelLoaded(w);
}

INSTANTIATE_TEST_SUITE_P(Moments, SceneChangeRestore,
                         ::testing::Values(Moment{78, 79}, Moment{151, 152}, Moment{62, 78},
                                           Moment{135, 151}));

TEST(SceneChangeRestoreSoak, ALossAtRandomMomentsOfTheTourNeverEndsTheGame) {
    std::mt19937 random(20261231);
    for (int run = 0; run < 16; ++run) {
        World w;
        w.loadShared();
        Tour tour(w);
        const int lossAt = std::uniform_int_distribution<int>(0, 370)(random);
        const int createAt = lossAt + std::uniform_int_distribution<int>(0, 30)(random);
        ASSERT_TRUE(tour.run(lossAt, createAt))
            << "loss at " << lossAt << ", new context at " << createAt << ", frame " << tour.frame << "\n"
            << w.dump();
        expectOnlyTheLastLevelLoaded(w);
    }
}

