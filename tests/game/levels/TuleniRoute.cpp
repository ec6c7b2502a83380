// The seals with the lighthouse's empty balloon: fitted on the chimney, the stalk that makes the
// seal sneeze the pitchfork down, three shovels of food from the barrel, each eater's bubble caught
// by the pipe moved under it and pumped into the balloon, and the full balloon handed to the gnome,
// who carries it back to the lighthouse.
#include "game/levels/RouteSupport.h"
#include "game/levels/Routes.h"

#include "States.h"
#include "display/TimelineMovie.h"
#include "scenes/Tuleni.h"

#include <string>

namespace leveltest::route {

namespace {

using pellimor::States;
using pellimor::TimelineMovie;
using pellimor::Tuleni;

// The pipe's frames that stand under a bubble: bubble n at frame n + 1. Frame 1 stands under none.
constexpr int kPipeUnderFirstBubble = 2;
constexpr int kPipeUnderLastBubble = 4;
// A lever's frame while it moves the pipe; frame 1 is at rest.
constexpr int kLeverPulled = 3;
// The balloon's frame while it fills, through all three stages.
constexpr int kBalloonFilling = 4;

int frame(const std::shared_ptr<TimelineMovie>& movie) {
    return movie ? movie->currentFrame() : 0;
}

// One lever pull towards `target`, until the pipe rests at its next place, its travel idle, and the
// lever is back: a pull while the pipe still travels only rattles the lever.
bool pipeStep(Harness& h, Tuleni& level, int target) {
    const int from = frame(level.animTrubka);
    const bool right = from < target;
    h.tap(right ? "OvladacR" : "OvladacL");
    const std::shared_ptr<TimelineMovie>& lever = right ? level.animOvladacR : level.animOvladacL;
    EXPECT_EQ(frame(lever), kLeverPulled);
    return h.runUntil(
        [&] {
            const int at = frame(level.animTrubka);
            const auto* travel =
                level.animTrubka ? dynamic_cast<const TimelineMovie*>(level.animTrubka->childAt(0)) : nullptr;
            return at != from && at >= 1 && at <= kPipeUnderLastBubble && frame(lever) == 1 && travel &&
                   travel->currentFrame() == 1;
        },
        "the pipe moved on from " + std::to_string(from) + " and the lever back");
}

// The pipe under the bubble of that eater, by the levers.
bool pipeUnder(Harness& h, Tuleni& level, int eater) {
    const int target = kPipeUnderFirstBubble + eater - 1;
    for (int pulls = 0; frame(level.animTrubka) != target; ++pulls) {
        if (pulls == kPipeUnderLastBubble || !pipeStep(h, level, target)) {
            ADD_FAILURE() << "the pipe did not reach " << target << "\n" << h.report();
            return false;
        }
    }
    return true;
}

// One shovel of food at the barrel: the seal it goes to (never the one fed last) lets its bubble
// rise, the pipe is moved under it, and the caught bubble is pumped into the balloon up to `fill`.
bool shovelAndFill(Harness& h, Tuleni& level, const std::string& fill) {
    const int fedLast = level.posledniKrmeni;
    h.tap("VidleSud");
    EXPECT_EQ(frame(level.animSkret), 4);
    if (!h.runUntilLabel("Hnuj1")) return false;
    if (!h.runUntil([&] { return !level.bKrmeni && level.posledniKrmeni != fedLast; },
                    "a seal taking the food"))
        return false;
    if (!pipeUnder(h, level, level.posledniKrmeni)) return false;
    if (!h.runUntil([&] { return level.nasataBublina != nullptr; }, "a caught bubble")) return false;
    EXPECT_TRUE(isOn(h, "Pumpa"));
    h.tap("Pumpa");
    EXPECT_FALSE(isOn(h, "Pumpa"));
    if (!h.runUntilLabel("Tlacil")) return false;
    EXPECT_EQ(level.nasataBublina, nullptr);
    EXPECT_TRUE(isOn(h, "Pumpa"));
    if (!h.runUntil([&] { return level.balonekStav == fill; }, fill)) return false;
    EXPECT_EQ(frame(level.animBalonek), kBalloonFilling) << "each stage stops in the filling frame";
    return h.runUntil([&] { return level.skretPozice == Tuleni::pozSud && isOn(h, "VidleSud"); },
                      "the shovelling ends");
}

// The fitting on the chimney, with the chapter.
bool fitTheBalloon(Harness& h, Tuleni& level) {
    h.tap("Kominek");
    EXPECT_EQ(frame(level.animSkret), 2);
    EXPECT_EQ(level.skretPozice, Tuleni::pozNasazuje);
    if (!h.runUntilLabel("Nasazuje")) return false;
    EXPECT_EQ(States::Tuleni.balonek, 3);
    if (!h.runUntilLabel("Nasazeny")) return false;
    EXPECT_EQ(frame(level.animBalonek), 3);
    if (!h.runUntilLabel("Nasadil")) return false;
    EXPECT_EQ(level.skretPozice, Tuleni::pozStoji);
    return true;
}

// The stalk, the tickle, the sneeze and the pitchfork falling.
bool sneezeThePitchforkDown(Harness& h, Tuleni& level) {
    h.tap("Steblo");
    EXPECT_FALSE(level.animSteblo->visible());
    if (!h.runUntilLabel("DrziSteblo")) return false;
    EXPECT_EQ(level.skretPozice, Tuleni::pozSteblo);
    h.tap("Tulen");
    EXPECT_EQ(frame(level.animSkret), 7);
    if (!h.runUntilLabel("PodVidlakem")) return false;
    EXPECT_FALSE(level.animSkret->visible());
    EXPECT_EQ(frame(level.animSkret2), 2);
    if (!h.runUntilLabel("ResumeKych", 900) || !h.runUntilLabel("VidleDole")) return false;
    EXPECT_EQ(States::Tuleni.vidle, 2);
    EXPECT_EQ(frame(level.animVidle), 2);
    if (!h.runUntilLabel("Dosimral")) return false;
    EXPECT_TRUE(level.animSkret->visible());
    EXPECT_EQ(frame(level.animSkret2), 1);
    if (!h.runUntilLabel("VratilSteblo")) return false;
    EXPECT_TRUE(level.animSteblo->visible());
    EXPECT_EQ(level.skretPozice, Tuleni::pozStoji);
    EXPECT_TRUE(isOn(h, "VidleSud"));
    EXPECT_FALSE(isOn(h, "Vidle"));
    return true;
}

} // namespace

bool tuleniToMajak(Harness& h) {
    const std::shared_ptr<Tuleni> level = shown<Tuleni>(h, "Tuleni");
    if (!level) return false;
    if (!h.runUntil([&] { return level->skretPozice == Tuleni::pozStoji && isOn(h, "Kominek"); },
                    "the gnome standing by the bare chimney", 900))
        return false;
    EXPECT_EQ(frame(level->animBalonek), 1);
    EXPECT_EQ(frame(level->animVidle), 1);
    if (!fitTheBalloon(h, *level) || !sneezeThePitchforkDown(h, *level)) return false;
    // Up at the barrel for three shovels.
    h.tap("P1");
    if (!h.runUntilLabel("Sud")) return false;
    EXPECT_EQ(level->skretPozice, Tuleni::pozSud);
    for (const char* fill : {"f1", "f2", "f3"})
        if (!shovelAndFill(h, *level, fill)) return false;
    EXPECT_EQ(States::Tuleni.balonek, 6);
    EXPECT_EQ(States::Tuleni.fukNavic, 0);
    // The full balloon onto the gnome at the barrel: he takes it and leaves.
    EXPECT_TRUE(isOn(h, "Balonek"));
    const std::size_t sounds = h.record.sounds.size();
    h.drag("Balonek", "SkretSud", DropRule::Bare);
    EXPECT_TRUE(soundSince(h, sounds, "Tuleni/BalonSundani"));
    EXPECT_EQ(level->dragHolder(), nullptr);
    EXPECT_EQ(frame(level->animSkret), 9);
    EXPECT_EQ(frame(level->animBalonek), 1);
    EXPECT_TRUE(level->animVidle->visible());
    EXPECT_TRUE(level->balonekStav.empty());
    return runUntilExit(h, "Tuleni", "OdchodBal");
}

} // namespace leveltest::route
