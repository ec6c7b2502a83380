// The sewer's routes: lit, from the fridge room's hatch through the waters, the hatch, the dials and
// the wheel to the engine room; from the engine room watched through to the fridge room.
#include "game/levels/KanalizaceRoute.h"

#include "display/TimelineMovie.h"
#include "game/levels/Routes.h"
#include "scenes/Kanalizace.h"

namespace leveltest::route {

namespace kanalizace {

namespace {

std::shared_ptr<pellimor::Kanalizace> sewer(Harness& h) {
    return h.level<pellimor::Kanalizace>();
}

pellimor::TimelineMovie* dialOf(pellimor::Kanalizace& level, const std::string& name) {
    if (name == "KA") return level.animKA.get();
    if (name == "KB") return level.animKB.get();
    if (name == "KC") return level.animKC.get();
    return nullptr;
}

// The dial's turn: its first child, playing from a tap to the turn's report.
bool turning(const pellimor::TimelineMovie& dial) {
    const auto* turn = dial.numChildren() > 0 ? dynamic_cast<const pellimor::TimelineMovie*>(dial.childAt(0)) : nullptr;
    return turn && turn->isPlaying();
}

} // namespace

bool turnDialTo(Harness& h, const std::string& dial, int setting) {
    const auto level = sewer(h);
    pellimor::TimelineMovie* movie = level ? dialOf(*level, dial) : nullptr;
    if (!movie) return fail(h, "no dial " + dial);
    // A dial has six settings: at most five turns reach any of them.
    for (int turns = 0; movie->currentFrame() != setting && turns < 6; ++turns) {
        if (!tapWhenOn(h, dial, {})) return false;
        if (!h.runUntil([&] { return !turning(*movie); }, dial + " turned")) return false;
    }
    if (movie->currentFrame() != setting) return fail(h, dial + " never shows " + std::to_string(setting));
    return true;
}

bool throughTheLitSewer(Harness& h, const Moment& at) {
    const auto level = sewer(h);
    if (!level) return fail(h, "the sewer is not shown");
    if (!runUntilOn(h, "Splach")) return false;
    if (at) at("Skret1");
    // The open water drains, not for good, and shows the tap, which closes it.
    if (!tapWhenOn(h, "Splach", at) || !runUntilLabelAt(h, "KohHubOn", at) || !tapWhenOn(h, "Kohout1", at))
        return false;
    // The next flow report switches water A to its closed variant; the lever comes to rest.
    if (!h.runUntil([&] { return level->animVodaA && level->animVodaA->currentFrame() == 2; }, "water A closed", 900) ||
        !h.runUntil([&] { return !level->animSplach->isPlaying(); }, "the lever at rest"))
        return false;
    if (at) at("water closed");
    // The closed water drains for good and shows the second tap, which opens the hatch.
    h.tap("Splach");
    if (at) at("drain");
    if (!runUntilLabelAt(h, "Voda2", at) || !tapWhenOn(h, "Kohout2", at) || !runUntilLabelAt(h, "PoklopOn", at))
        return false;
    // Through the hatch down to the dials; the code lets the wheel pass and water B go.
    if (!tapWhenOn(h, "Poklop", at) || !runUntilLabelAt(h, "Skret2", at)) return false;
    if (!turnDialTo(h, "KA", pellimor::Kanalizace::kCodeA) || !turnDialTo(h, "KB", pellimor::Kanalizace::kCodeB) ||
        !turnDialTo(h, "KC", pellimor::Kanalizace::kCodeC))
        return false;
    if (at) at("dials");
    if (!tapWhenOn(h, "Kolo", at) || !runUntilLabelAt(h, "KoloEnd", at) || !runUntilLabelAt(h, "SpuntNahore", at))
        return false;
    return tapWhenOn(h, "P2", at) && runUntilExit(h, "Kanalizace", "OdchodStrojovna", 1800);
}

} // namespace kanalizace

// Down the fridge room's hatch with the battery from the engine room: the lit sewer.
bool kanalizaceToStrojovna(Harness& h) {
    return kanalizace::throughTheLitSewer(h);
}

// Down from the engine room: the gnome walks through on his own to the fridge room.
bool kanalizaceToKompotarna(Harness& h) {
    return runUntilExit(h, "Kanalizace", "OdchodLednicka", 3600);
}

} // namespace leveltest::route
