/*
 * Checks the game state that States keeps in statics: its start values, and for three of its level
 * objects the reset, the independence from one another and the comparison. The statics outlive a
 * test, so the tests run through one fixture whose TearDown resets them; without that, the start
 * values would depend on the order of the tests. The comparison test relies on reset() and reset()
 * on the comparison, and the test that reads the fields one by one supports both.
 */
#include "States.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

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
    // The values are given by position and each differs from its start value (balonek 3 against 1,
    // nasaty 2 against 0), so a field that reset() skips shows up below.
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

// Each change alters one field of a level object: the object then differs from a default one, and
// reset() makes it equal to one again.
template <class T>
void expectEveryFieldCounts(T& object, const std::vector<std::function<void(T&)>>& changes) {
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i](object);
        EXPECT_NE(object, T{}) << "field " << i;
        // Resetting between the changes tests each field alone; a difference left by change 0
        // would hide a comparison that ignores the field of change 1.
        object.reset();
        EXPECT_EQ(object, T{}) << "field " << i;
    }
}

TEST_F(StatesTest, ComparisonSeesEveryFieldAndResetGivesADefaultObject) {
    expectEveryFieldCounts<StatesMajak>(States::Majak,
                                        {[](auto& m) { m.balonek = 2; }, [](auto& m) { m.natankoval = true; },
                                         [](auto& m) { m.napity = true; }, [](auto& m) { m.nasaty = 1; },
                                         [](auto& m) { m.konev = 0; }});
    // balonek and vidle start at 1, so 0 is a change for them; fukNavic starts at 0 and needs
    // another value.
    expectEveryFieldCounts<StatesTuleni>(
        States::Tuleni,
        {[](auto& t) { t.balonek = 0; }, [](auto& t) { t.vidle = 0; }, [](auto& t) { t.fukNavic = 2; }});
    expectEveryFieldCounts<StatesKompotarna>(
        States::Kompotarna, {[](auto& k) { k.poklop = true; }, [](auto& k) { k.rozdvojka = 1; },
                             [](auto& k) { k.baterka = true; }, [](auto& k) { k.vodaZavrena = true; },
                             [](auto& k) { k.poklop2 = true; }, [](auto& k) { k.ufonOpravuje = true; }});
}
