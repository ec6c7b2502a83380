// The hub's three visits: fresh from the intro, back from Snekoun, and the departure run.
#include "game/levels/PoklopRoute.h"

#include "display/TimelineMovie.h"
#include "game/levels/Routes.h"
#include "scenes/Poklop.h"

namespace leveltest::route {

namespace {

using pellimor::Poklop;

// The hub's frames of the gnome that the route waits for.
constexpr int kGnomeStanding = 1;
constexpr int kGnomeInTheHatch = 5;

// The departure run lasts about half a minute between its labels.
constexpr int kFrames30s = 1800;

// Looks the hub up anew on each call. Without a hub or its animSkret the result is 0, which equals
// neither constant above: a wait for a given frame goes on, while a wait for the gnome to leave a
// frame ends.
int gnomeFrame(Harness& h) {
    const std::shared_ptr<Poklop> hub = h.level<Poklop>();
    return hub && hub->animSkret ? hub->animSkret->currentFrame() : 0;
}

} // namespace

Steps poklopFreeTheGnome() {
    return {
        until("the creeper catches the gnome",
              [](Harness& h) {
                  const std::shared_ptr<Poklop> hub = h.level<Poklop>();
                  return hub && hub->bSkretLapeny;
              }),
        drag("Msice", "Slahoun", DropRule::RaisedByPicture),
        label("Pusteny"),
        tap("P0"),
        label("URobota"),
    };
}

// The tap step does not wait, so Robot must already be on when this list starts;
// poklopFreeTheGnome has to be played first.
Steps poklopDownTheHatch() {
    return {
        // clang-format off
        tap("Robot"),
        label("Budicek"),
        label("Poklop0"),
        label("OdchodSnekoun"),
        exitBy("Poklop", "OdchodSnekoun"),
        // clang-format on
    };
}

// Both conditions of the second wait must hold in the same poll, since the tap after it fails at
// once when Kokpit is off.
Steps poklopUpTheLadder() {
    return {
        until("the gnome out of the hatch", [](Harness& h) { return gnomeFrame(h) != kGnomeInTheHatch; }),
        until("the gnome by the robot and the cockpit open",
              [](Harness& h) { return gnomeFrame(h) == kGnomeStanding && isOn(h, "Kokpit"); }),
        tap("Kokpit"),
        label("OdchodZebrik"),
        exitBy("Poklop", "OdchodZebrik"),
    };
}

// Label waits without kFrames30s keep the default cap of 600 frames; the long stretches get 1800.
Steps poklopDepartureRun() {
    return {
        label("Budicek"),
        label("Usnul"),
        label("Odlet"),
        until("the cut to space",
              [](Harness& h) {
                  // A missing hub does not count as the cut: the hub must still be there with
                  // hubShown() false.
                  const std::shared_ptr<Poklop> hub = h.level<Poklop>();
                  return hub && !hub->hubShown();
              }),
        label("HvezdyLet", kFrames30s),
        label("ZChorose", kFrames30s),
        until("the flight shot", [](Harness& h) { return h.global().lastScenePosition == "Let"; }),
        label("Zastaveni", kFrames30s),
        label("Pad", kFrames30s),
        until("the approach", [](Harness& h) { return h.global().lastScenePosition == "Planetka"; }),
        until(
            "the zoom back at the end of the fade-in",
            [](Harness& h) {
                // Capped at 60 frames, a tenth of the default, so a zoom that comes back late
                // fails the step.
                const std::shared_ptr<Poklop> hub = h.level<Poklop>();
                return hub && hub->zoomEnabled();
            },
            60),
        label("Planina", kFrames30s),
        exitBy("Poklop", "Planina"),
    };
}

// When the first list fails, && keeps the second from being played.
bool poklopToSnekoun(Harness& h) {
    return play(h, poklopFreeTheGnome()) && play(h, poklopDownTheHatch());
}

bool poklopToSopouch(Harness& h) {
    return play(h, poklopUpTheLadder());
}

bool poklopToPlanina(Harness& h) {
    return play(h, poklopDepartureRun());
}

} // namespace leveltest::route
