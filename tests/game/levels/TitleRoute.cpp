// The title and the intro played as the player does: the title's tap once it waits for it, then
// the intro's shots, which cut by their own labels, and the kennel tap while the aliens pull.
#include "game/levels/Routes.h"

#include "display/ISensor.h"
#include "scenes/Intro.h"

#include <cstddef>
#include <string>

namespace leveltest::route {

namespace {

// Frames until a fade to black towards `next` is recorded among the fades from index `from` on.
bool untilFadeTowards(Harness& h, std::size_t from, const std::string& next, int frameCap) {
    return h.runUntil(
        [&] {
            for (std::size_t i = from; i < h.record.fades.size(); ++i)
                if (h.record.fades[i].toBlack && h.record.fades[i].scene == next) return true;
            return false;
        },
        "the fade to black towards " + next, frameCap);
}

bool enabled(Harness& h, const std::string& hotSpot) {
    const std::shared_ptr<pellimor::ISensor> s = h.sensor(hotSpot);
    return s && s->enabled();
}

} // namespace

bool logoToIntro(Harness& h) {
    // The title's animation stops at its label and waits; the tap plays it on to its exit, which
    // leads to the intro for a new game and after the end alike.
    if (!h.runUntil([&] { return enabled(h, "Logo"); }, "the title waiting for its tap", 900)) return false;
    const std::size_t fades = h.record.fades.size();
    h.tap("Logo");
    return untilFadeTowards(h, fades, "Intro", 600);
}

bool introToPoklop(Harness& h) {
    // The landing cuts to the kennel by itself; once the aliens pull, the kennel tap sends them on
    // and the house, the flight and the exit follow from the intro's own labels.
    if (!h.runUntil(
            [&] {
                const auto intro = h.level<pellimor::Intro>();
                return intro && intro->bTrha && enabled(h, "Bouda");
            },
            "the aliens pulling at the kennel", 1800))
        return false;
    const std::size_t fades = h.record.fades.size();
    h.tap("Bouda");
    return untilFadeTowards(h, fades, "Poklop", 2400);
}

} // namespace leveltest::route
