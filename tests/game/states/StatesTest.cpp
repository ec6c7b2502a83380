#include "States.h"

#include <gtest/gtest.h>

using namespace pellimor;

namespace {

class StatesTest : public ::testing::Test {
protected:
    void TearDown() override { States::resetForTests(); }
};

} // namespace

TEST_F(StatesTest, StartValues) {
    EXPECT_EQ(States::maxLevel, -1);
    EXPECT_EQ(States::resumeLevel, 0);
    EXPECT_EQ(States::lastSceneZoom, 0);
    EXPECT_EQ(States::masterVolume, 1);
    EXPECT_FALSE(States::levelName.has_value());
    EXPECT_EQ(States::gameTime, 0);
}

TEST_F(StatesTest, ResetRestoresEveryFieldOfEachLevelObject) {
    States::Majak = {3, true, true, 2, 3};
    States::Tuleni = {6, 2, 4};
    States::Kompotarna = {true, 2, true, true, true, true};

    States::Majak.reset();
    States::Tuleni.reset();
    States::Kompotarna.reset();

    const StatesMajak& m = States::Majak;
    EXPECT_EQ(m.balonek, 1);
    EXPECT_FALSE(m.natankoval);
    EXPECT_FALSE(m.napity);
    EXPECT_EQ(m.nasaty, 0);
    EXPECT_EQ(m.konev, 1);
    const StatesTuleni& t = States::Tuleni;
    EXPECT_EQ(t.balonek, 1);
    EXPECT_EQ(t.vidle, 1);
    EXPECT_EQ(t.fukNavic, 0);
    const StatesKompotarna& k = States::Kompotarna;
    EXPECT_FALSE(k.poklop);
    EXPECT_EQ(k.rozdvojka, 0);
    EXPECT_FALSE(k.baterka);
    EXPECT_FALSE(k.vodaZavrena);
    EXPECT_FALSE(k.poklop2);
    EXPECT_FALSE(k.ufonOpravuje);
}

TEST_F(StatesTest, ResettingOneObjectLeavesTheOthers) {
    States::Majak.balonek = 3;
    States::Tuleni.balonek = 3;
    States::Tuleni.reset();
    EXPECT_EQ(States::Majak.balonek, 3);
    EXPECT_EQ(States::Tuleni.balonek, 1);
}
