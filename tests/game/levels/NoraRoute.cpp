// The burrow from the forest back to it: the dog spits and drinks until three wettings free the
// bone, the badger woken takes it, and the dog leaves with the tobacco.
#include "game/levels/RouteSupport.h"
#include "game/levels/Routes.h"

#include "display/TimelineMovie.h"
#include "display/TimelineSprite.h"
#include "scenes/Nora.h"

namespace leveltest::route {

namespace {

// The dog's standing frame, the only one in which he answers the water and his own tap.
constexpr int kDogStands = 2;

bool dogStands(Harness& h, const pellimor::Nora& level) {
    return level.animPes->currentFrame() == kDogStands && isOn(h, "Pes");
}

} // namespace

bool noraToLes(Harness& h) {
    const std::shared_ptr<pellimor::Nora> level = shown<pellimor::Nora>(h, "Nora");
    if (!level) return false;
    if (!h.runUntil([&] { return dogStands(h, *level); }, "the dog standing", 900)) return false;
    // Spit, drink, spit, drink, spit: three wettings. Each tap sets him going; he stands again after.
    for (const char* hotSpot : {"Pes", "Voda", "Pes", "Voda", "Pes"}) {
        h.tap(hotSpot);
        EXPECT_NE(level->animPes->currentFrame(), kDogStands) << hotSpot;
        if (!h.runUntil([&] { return dogStands(h, *level); },
                        std::string("the dog standing after ") + hotSpot))
            return false;
    }
    EXPECT_EQ(level->nZaliti, 3);
    EXPECT_TRUE(level->sprKost->visible());
    EXPECT_TRUE(isOn(h, "Kost"));
    if (!h.runUntil([&] { return isOn(h, "Jezevec"); }, "the badger awake", 900)) return false;
    h.drag("Kost", "Jezevec", DropRule::RaisedByPicture);
    EXPECT_EQ(level->animJezevec->currentFrame(), 7);
    EXPECT_FALSE(isOn(h, "Kost"));
    EXPECT_FALSE(level->sprKost->visible());
    h.tap("Tabak");
    EXPECT_EQ(level->animTabak->currentFrame(), 2);
    h.tap("Tabak");
    EXPECT_EQ(level->animPes->currentFrame(), 6);
    if (!h.runUntilLabel("PesOdchod")) return false;
    EXPECT_EQ(level->animTabak->currentFrame(), 3);
    return runUntilExit(h, "Nora", "PesOdchod");
}

} // namespace leveltest::route
