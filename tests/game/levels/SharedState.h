#pragma once
// The game state that outlives a level on the way from the hub's departure to the title: the save
// slots the chapters unlocked, the resume slot, and the puzzle state of the lighthouse and the
// seals. Each named state below is what the route's visits up to that point really leave; a
// level's playthrough enters with it and checks that its exit leaves the next one.
//
// The kitchen's puzzle state (StatesKompotarna) is not part of it: no level from the plain to the
// end reads or writes it.
#include "States.h"

#include <cstdint>
#include <ostream>

namespace leveltest::route {

struct SharedState {
    std::int32_t maxLevel = -1;
    std::int32_t resumeLevel = 0;
    pellimor::StatesMajak majak;
    pellimor::StatesTuleni tuleni;

    // The state the game holds now.
    static SharedState now();
    // Writes it into the game's state (a level's `prepare`).
    void apply() const;
    bool operator==(const SharedState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SharedState& state);

// Entering the plain: the kitchen and the pear room done, the boudoir's chapter (slot 6) the last
// one reached; the hub's departure run marks none.
SharedState afterTheDepartureRun();
// Entering the forest from the plain: the plain's chapter (slot 7).
SharedState afterThePlain();
// Entering the burrow: the forest's chapter (slot 8).
SharedState afterTheForest();
// Entering the forest from the burrow: the burrow's chapter (slot 9).
SharedState afterTheBurrow();
// Entering the lighthouse fresh: the forest's chapter again, the resume slot back at 8 with slot 9
// still unlocked.
SharedState afterTheForestsSecondVisit();
// Entering the seals: the lighthouse's chapter (slot 10), its balloon taken along.
SharedState afterTheLighthouseOut();
// Entering the lighthouse with the full balloon: the seals' chapter (slot 11) at the fitting, the
// pitchfork down, the balloon handed over with no gas wasted.
SharedState afterTheSeals();
// Entering the ending: the balloon emptied into the pump, the ship refuelled with one charge, the
// coffee drunk; the lighthouse marks no chapter on this visit.
SharedState afterTheFlight();
// Entering the title from the ending: the ending's resume slot (12), which no menu slot shows.
SharedState afterTheEnding();

} // namespace leveltest::route
