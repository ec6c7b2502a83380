#pragma once
// What the route files wait for (hot spots switched on, labels, a level's exit fade as the level
// graph names it), and for their tests the check of that exit and the state each visit of the
// route leaves. A route's steps report their moments (a label come, a touch made) to an optional
// look, where a level's own test checks the state at that moment; the whole route passes none.
#include "game/levels/LevelHarness.h"

#include "states/StatesKompotarna.h"
#include "states/StatesMajak.h"
#include "states/StatesTuleni.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace leveltest::route {

// Called with the name of each moment a step reaches, in order.
using Moment = std::function<void(std::string_view moment)>;

// Fails the test with `what` and the harness's report; false.
bool fail(Harness& h, const std::string& what);
// Whether the hot spot is registered and switched on.
bool isOn(Harness& h, const std::string& hotSpot);
// Frames until the hot spot is on.
bool runUntilOn(Harness& h, const std::string& hotSpot, int frameCap = 600);
// Frames until a label not seen before the call comes; then the moment of the label's name.
bool runUntilLabelAt(Harness& h, const std::string& label, const Moment& at, int frameCap = 600);
// A tap on the hot spot once it is on; then the moment of its name.
bool tapWhenOn(Harness& h, const std::string& hotSpot, const Moment& at, int frameCap = 600);
// Frames until the fade to black of the exit of `level` at `label` (the time, target and marker
// the level graph gives) has been recorded since the fade that led into this visit of `level`.
bool runUntilExit(Harness& h, std::string_view level, std::string_view label, int frameCap = 900);

// Checks that the latest fade is the exit of `level` at `label` as the level graph gives it.
void expectExit(const Harness& h, std::string_view level, std::string_view label);

// ---- a visit of the route in its level's own test
// What the visits before leave that the levels read and write: the save slots (the highest
// unlocked, the one to resume), the puzzle state the kitchen's three levels share, and the one the
// lighthouse and the seals share.
struct RouteState {
    std::int32_t maxLevel;
    std::int32_t resumeLevel;
    pellimor::StatesKompotarna kompotarna;
    pellimor::StatesMajak majak{};
    pellimor::StatesTuleni tuleni{};

    bool operator==(const RouteState&) const = default;
};
void setRouteState(const RouteState& state);
// The state the game holds now.
RouteState currentRouteState();
std::ostream& operator<<(std::ostream& out, const RouteState& state);

// The state as the route leaves it after each visit that changes it, in the route's order.
// The title and the intro: the intro's chapter (slot 0).
inline constexpr RouteState kAfterTheIntro{0, 0, {}};
// The hub's fresh visit: its chapter (slot 1).
inline constexpr RouteState kAfterTheFreshHub{1, 1, {}};
// Snekoun: its chapter (slot 2).
inline constexpr RouteState kAfterSnekoun{2, 2, {}};
// The hub's ladder marks the hub's chapter again: slot 1 to resume.
inline constexpr RouteState kAfterTheLadder{2, 1, {}};
// Poklop, Snekoun and Sopouch have marked their chapters (slot 3); none touches the puzzle state.
inline constexpr RouteState kBeforeTheFall{3, 3, {}};
// The fridge room's fall in: its chapter (slot 4), the splitter in the socket, the hatch open.
inline constexpr RouteState kAfterTheFall{4, 4, {.poklop = true, .rozdvojka = 2}};
// The engine room's first visit: the battery taken. The fridge room's second visit, down its
// hatch, changes nothing.
inline constexpr RouteState kAfterTheBattery{4, 4, {.poklop = true, .rozdvojka = 2, .baterka = true}};
// The lit sewer: its chapter (slot 5), the water closed, its own hatch open.
inline constexpr RouteState kAfterTheLitSewer{
    5, 5, {.poklop = true, .rozdvojka = 2, .baterka = true, .vodaZavrena = true, .poklop2 = true}};
// The engine room's motor: the alien repairs it. The sewer walked through from the engine room
// changes nothing.
inline constexpr RouteState kAfterTheMotor{
    5, 5,
    {.poklop = true, .rozdvojka = 2, .baterka = true, .vodaZavrena = true, .poklop2 = true, .ufonOpravuje = true}};
// The fridge room up from the sewer: its chapter again, slot 4 to resume.
inline constexpr RouteState kBackThroughTheFridgeRoom{5, 4, kAfterTheMotor.kompotarna};
// The pear room: the alien's repair is over.
inline constexpr RouteState kAfterThePearRoom{5, 4, kAfterTheLitSewer.kompotarna};
// The boudoir: its chapter (slot 6). The hub's departure run marks none.
inline constexpr RouteState kAfterBudoar{6, 6, kAfterThePearRoom.kompotarna};
// The plain: its chapter (slot 7). From here on no level touches the kitchen's puzzle state.
inline constexpr RouteState kAfterThePlain{7, 7, kAfterBudoar.kompotarna};
// The forest's first visit: its chapter (slot 8).
inline constexpr RouteState kAfterTheForest{8, 8, kAfterBudoar.kompotarna};
// The burrow: its chapter (slot 9).
inline constexpr RouteState kAfterTheBurrow{9, 9, kAfterBudoar.kompotarna};
// The forest's second visit: its chapter again, slot 8 to resume with slot 9 still unlocked.
inline constexpr RouteState kAfterTheForestsSecondVisit{9, 8, kAfterBudoar.kompotarna};
// The lighthouse fresh (its state and the seals' start over): its chapter (slot 10), its balloon
// taken along to the seals.
inline constexpr RouteState kAfterTheLighthouseOut{10, 10, kAfterBudoar.kompotarna, {.balonek = 3}};
// The seals: their chapter (slot 11) at the fitting, the pitchfork down by the barrel, the balloon
// filled and handed over with no gas wasted.
inline constexpr RouteState kAfterTheSeals{11, 11, kAfterBudoar.kompotarna, {.balonek = 3}, {.vidle = 2}};
// The lighthouse with the full balloon, no chapter: the balloon emptied into the pump, the ship
// refuelled by one of its three charges, the coffee drunk, the kettle back on the fire after the
// pour.
inline constexpr RouteState kAfterTheFlight{
    11, 11, kAfterBudoar.kompotarna,
    {.balonek = 1, .natankoval = true, .napity = true, .nasaty = 2, .konev = 3}, kAfterTheSeals.tuleni};
// The ending: its resume slot (12), which no menu slot shows.
inline constexpr RouteState kAfterTheEnding{11, 12, kAfterBudoar.kompotarna, kAfterTheFlight.majak,
                                            kAfterTheFlight.tuleni};

struct Visit {
    const char* marker;   // the entry marker
    void (*prepare)();    // the state the visits before leave
    bool (*play)(Harness&);
    const char* exitLabel;
    const char* next;       // the level the exit leads to
    const char* nextMarker; // the marker it finds
    RouteState atExit;
    std::vector<std::string> chapterMarks;
};
// Enters `level` for the visit, plays it, and checks its exit: the fade as the level graph gives
// it, the exit's label, the state written, the chapter marks, the next level shown with its marker.
void playVisit(Harness& h, const std::string& level, const Visit& visit);

} // namespace leveltest::route
