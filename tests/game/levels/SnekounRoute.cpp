// The boiler room, played from the hub's rocket back to the hub.
#include "game/levels/SnekounRoute.h"

#include "core/FrameClock.h"
#include "display/TimelineMovie.h"
#include "game/levels/Routes.h"
#include "platform/animation/Juggler.h"
#include "scenes/Snekoun.h"

#include <cmath>

namespace leveltest::route {

namespace {

using pellimor::Snekoun;

// A wait on the level, failing while it is not shown.
Step untilLevel(const std::string& what, bool (*done)(const Snekoun&)) {
    return until(what, [done](Harness& h) {
        const std::shared_ptr<Snekoun> level = h.level<Snekoun>();
        return level && done(*level);
    });
}

Step settled() {
    return {"the scroll settled", [](Harness& h) {
                const std::shared_ptr<Snekoun> level = h.level<Snekoun>();
                return level && snekounSettle(h, *level);
            }};
}

Step scroll(const std::string& name, double fromX, double dx) {
    return {name, [fromX, dx](Harness& h) {
                snekounDragPicture(h, fromX, dx);
                return true;
            }};
}

bool gnomeStands(const Snekoun& level) {
    return !level.animSkret->isPlaying();
}

} // namespace

bool snekounSliding() {
    return Snekoun::sSlideTween && pellimor::frameClock().contains(Snekoun::sSlideTween.get());
}

bool snekounSettle(Harness& h, const Snekoun& level) {
    return h.runUntil(
        [&] { return !snekounSliding() && std::abs(level._layerScene->pivotX() - level.sideScroll) < 0.5; },
        "the scroll to settle", 900);
}

void snekounDragPicture(Harness& h, double fromX, double dx) {
    const double y = 360;
    h.pressAt(platform::Point{fromX, y});
    h.moveTo(platform::Point{fromX + dx, y}, 6);
    h.release();
}

Steps snekounSteps() {
    return {
        // Into the boiler room: the cover opens.
        tap("P0"),
        label("Kryt0"),
        untilLevel("the cover faded out", [](const Snekoun& l) { return l.objKryt->alpha() == 0; }),
        // The third plug falls; the gnome takes it to the hole while the big creature's trunk is out.
        tap("Spunt3"),
        label("Spunt3"),
        untilLevel("the gnome stands", gnomeStands),
        tap("Spunt"),
        label("BereSpunt"),
        label("Kryt1"),
        settled(),
        untilLevel("the gnome at the hole", gnomeStands),
        label("Dira1"),
        tap("Dira"),
        label("SpuntDira"),
        label("Ucpany"),
        label("Kryt0"),
        // Two strokes of the pump send the water into the boiler.
        settled(),
        scroll("scroll to the pump", 200, 900),
        settled(),
        tap("Pumpa"),
        label("Pump"),
        untilLevel("the stroke ended", [](const Snekoun& l) { return !l.animPumpa->isPlaying(); }),
        tap("Pumpa"),
        label("Pump"),
        untilLevel("the stroke ended", [](const Snekoun& l) { return !l.animPumpa->isPlaying(); }),
        label("VodaVKotli"),
        label("Vytok"),
        // The poppy head jumps while a chimney flap is open: its seeds fall into the boiler.
        scroll("scroll to the snail", 1000, -900),
        settled(),
        tap("Op1"),
        label("Op2"),
        tap("Op2"),
        tap("Kladka1"),
        label("Komin1"),
        label("Mak1"),
        label("VKotli"),
        label("Op1"),
        // The burner cooks the brew; the tap draws it; the snail drinks it and falls asleep.
        settled(),
        tap("Horak"),
        label("Zahorel"),
        label("Bublal"),
        tap("Kohoutek"),
        label("Opiat"),
        label("Vytek"),
        label("TestKad"),
        label("Spi"),
        // The hammer, and out.
        settled(),
        tap("Kladivo"),
        label("BereKladivo"),
        label("Odchod"),
        exitBy("Snekoun", "Odchod"),
    };
}

bool snekounToPoklop(Harness& h) {
    return play(h, snekounSteps());
}

} // namespace leveltest::route
