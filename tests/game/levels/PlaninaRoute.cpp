// The plain from the departure run to the forest: the dog let out, the gnome off his parachute onto
// the swinging pole, his fall caught by the dog, and the waiting beetle that carries them off.
#include "game/levels/RouteSupport.h"
#include "game/levels/Routes.h"

#include "display/ISensor.h"
#include "display/TimelineMovie.h"
#include "scenes/Planina.h"

namespace leveltest::route {

bool planinaToLes(Harness& h) {
    const std::shared_ptr<pellimor::Planina> level = shown<pellimor::Planina>(h, "Planina");
    if (!level || !level->sensorKlikSkret) return false;
    // The dog may come out; the gnome comes down from his parachute to the pole and swings.
    h.tap("PesPadak");
    EXPECT_TRUE(level->bPesVen);
    EXPECT_FALSE(isOn(h, "PesPadak"));
    const std::size_t labels = h.record.labels.size();
    h.tap("KlikSkret");
    EXPECT_FALSE(level->sensorKlikSkret->displayObject().parent())
        << "the tap takes the gnome's hot spot off";
    // He swings on the pole until he falls inside the swing window, and the dog catches him. The dog
    // out by the pole while he still swings is sent to it by a tap on the pole; when the dog comes
    // out late, the gnome has fallen already.
    const auto fallen = [&] { return level->animSkret && !level->animSkret->visible(); };
    if (!h.runUntil([&] { return fallen() || (isOn(h, "Sloup") && labelSince(h, labels, "SloupHoup")); },
                    "the dog out and the gnome swinging, or his fall", 900))
        return false;
    if (!fallen()) h.tap("Sloup");
    if (!h.runUntil(fallen, "the gnome's fall", 900)) return false;
    EXPECT_FALSE(isOn(h, "Sloup"));
    if (!h.runUntil([&] { return level->bSkretDole; }, "the gnome down")) return false;
    if (!h.runUntil([&] { return level->bBroukCeka && isOn(h, "BroukCeka"); }, "the beetle waiting", 900))
        return false;
    h.tap("BroukCeka");
    EXPECT_EQ(level->animPes->currentFrame(), 4);
    EXPECT_EQ(level->animBroucek->currentFrame(), 3);
    return runUntilExit(h, "Planina", "Odchod");
}

} // namespace leveltest::route
