// The forest's two visits: from the plain the bell for the magpie and her pipe for the little man,
// who opens the burrow for the dog; from the burrow the dog's tobacco for the little man's smoke,
// which sends the firefly off and lets the gnome and the dog go on to the lighthouse.
#include "game/levels/RouteSupport.h"
#include "game/levels/Routes.h"

#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "scenes/Les.h"

namespace leveltest::route {

bool lesToNora(Harness& h) {
    const std::shared_ptr<pellimor::Les> level = shown<pellimor::Les>(h, "Les");
    if (!level) return false;
    // The dog comes to a stand by the roots.
    if (!h.runUntil([&] { return level->animPesD->currentFrame() == 3 && isOn(h, "Pes"); },
                    "the dog standing", 900))
        return false;
    h.drag("Rolnicka1", "Vetev", DropRule::RaisedByPicture);
    EXPECT_EQ(level->animRolNaVetvi, level->animRol1);
    if (!h.runUntilLabel("StrakaRolnicka")) return false;
    EXPECT_FALSE(level->animRolNaVetvi);
    if (!h.runUntilLabel("FajfkaDole")) return false;
    EXPECT_TRUE(isOn(h, "Fajfka"));
    EXPECT_FALSE(level->animFaja->isPlaying());
    h.drag("Fajfka", "Muzik", DropRule::RaisedByPicture);
    EXPECT_EQ(level->animMuzik->currentFrame(), 2);
    EXPECT_FALSE(level->animFaja->visible());
    EXPECT_FALSE(isOn(h, "Fajfka"));
    EXPECT_FALSE(isOn(h, "Muzik"));
    EXPECT_TRUE(isOn(h, "Nora"));
    EXPECT_FALSE(level->dragHolder());
    h.tap("Nora");
    EXPECT_EQ(level->animPesD->currentFrame(), 4);
    EXPECT_FALSE(isOn(h, "Pes"));
    EXPECT_FALSE(isOn(h, "Nora"));
    if (!h.runUntilLabel("PsikDKoren")) return false;
    EXPECT_EQ(level->animPesNora->currentFrame(), 2);
    return runUntilExit(h, "Les", "KorenVchazi");
}

bool lesToMajak(Harness& h) {
    const std::shared_ptr<pellimor::Les> level = shown<pellimor::Les>(h, "Les");
    if (!level) return false;
    // The dog lets the tobacco fall; once it lies still it goes to the little man.
    if (!h.runUntil([&] { return isOn(h, "Tabak"); }, "the tobacco let fall")) return false;
    EXPECT_EQ(level->animPesD->currentFrame(), 6);
    EXPECT_FALSE(isOn(h, "Pes"));
    if (!h.runUntil([&] { return !level->animTabakZem->isPlaying(); }, "the tobacco landed")) return false;
    const std::size_t labels = h.record.labels.size();
    h.drag("Tabak", "Muzik", DropRule::RaisedByPicture);
    EXPECT_EQ(level->animMuzik->currentFrame(), 3);
    EXPECT_FALSE(level->animTabakZem->visible());
    EXPECT_FALSE(isOn(h, "Tabak"));
    EXPECT_FALSE(isOn(h, "Muzik"));
    EXPECT_FALSE(level->bLampLoop);
    // The lantern opens and the little man lights his pipe, in either order as the lantern's last
    // loop ends.
    if (!h.runUntil([&] { return labelSince(h, labels, "Rozevre") && labelSince(h, labels, "Kouri"); },
                    "the lantern open and the little man smoking"))
        return false;
    EXPECT_FALSE(isOn(h, "Lampion"));
    EXPECT_EQ(level->animMuzik->currentFrame(), 4);
    EXPECT_TRUE(level->animMuzik->touchable());
    if (!h.runUntilLabel("KouriLoop")) return false;
    EXPECT_EQ(level->animMuzik->currentFrame(), 4) << "he smokes on until the firefly goes";
    // The firefly, out of the opened lantern, is sent off by a tap.
    if (!h.runUntil([&] { return isOn(h, "Svetlucha"); }, "the firefly")) return false;
    const std::size_t sounds = h.record.sounds.size();
    h.tap("Svetlucha");
    EXPECT_TRUE(level->bOdlet);
    EXPECT_TRUE(soundSince(h, sounds, "Les/SvetluskaOdlet"));
    if (!h.runUntilLabel("KouriLoop")) return false;
    EXPECT_EQ(level->animMuzik->currentFrame(), 5);
    if (!h.runUntilLabel("Odchod")) return false;
    EXPECT_EQ(level->animSkret->currentFrame(), 4);
    EXPECT_EQ(level->animPesD->currentFrame(), 7);
    return runUntilExit(h, "Les", "SkretOdchazi");
}

} // namespace leveltest::route
