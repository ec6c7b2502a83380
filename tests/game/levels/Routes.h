#pragma once
// The moves that play a level from its entry to one of its exits, on the demo archive, shared by
// the level's own playthrough and the whole game played start to end.
//
// Each function starts with its level shown (its scene made, its fade-in ended), in the state the
// route before it leaves: the game state the earlier levels wrote, entered with the marker below.
// It plays the level with touches and frames only (no state set by hand, no label sent in place of
// a movie) until the level asks for its exit: true once the fade to black towards the next level
// has been recorded, without waiting for the next level. It never depends on how many frames ran
// before it (wait for labels and hot spots, not for frame counts). On a failure the test fails with
// `Harness::report()` and the function returns false, so wrap a call in ASSERT_TRUE.
//
// The route, level (entry marker) -> next level (the marker the exit sets):
#include "game/levels/LevelHarness.h"

namespace leveltest::route {

// The title after start-up or after the end: waits for its tap -> Intro ("Logo").
bool logoToIntro(Harness& h);
// Intro ("Logo") -> Poklop ("Intro").
bool introToPoklop(Harness& h);

// Poklop ("Intro"), fresh: the gnome freed, down the hatch -> Snekoun ("Poklop").
bool poklopToSnekoun(Harness& h);
// Snekoun ("Poklop") -> Poklop ("Snekoun").
bool snekounToPoklop(Harness& h);
// Poklop ("Snekoun"): up the rocket's ladder -> Sopouch ("Poklop").
bool poklopToSopouch(Harness& h);
// Sopouch ("Poklop") -> Kompotarna ("Sopouch").
bool sopouchToKompotarna(Harness& h);

// Kompotarna ("Sopouch"), its state fresh -> Strojovna ("Kompotarna").
bool kompotarnaToStrojovna(Harness& h);
// Strojovna ("Kompotarna"), first visit -> Kompotarna ("Strojovna").
bool strojovnaToKompotarna(Harness& h);
// Kompotarna ("Strojovna") -> Kanalizace ("Lednicka").
bool kompotarnaToKanalizace(Harness& h);
// Kanalizace ("Lednicka") -> Strojovna ("Kanalizace").
bool kanalizaceToStrojovna(Harness& h);
// Strojovna ("Kanalizace"): the screws, the motor -> Kanalizace ("Strojovna").
bool strojovnaToKanalizace(Harness& h);
// Kanalizace ("Strojovna") -> Kompotarna ("Kanal").
bool kanalizaceToKompotarna(Harness& h);
// Kompotarna ("Kanal") -> Strojovna ("Kompotarna"), the second time.
bool kompotarnaBackToStrojovna(Harness& h);
// Strojovna ("Kompotarna"), second visit: the ladder, the pear room -> Budoar ("Strojovna").
bool strojovnaToBudoar(Harness& h);
// Budoar ("Strojovna") -> Poklop ("Budoar").
bool budoarToPoklop(Harness& h);
// Poklop ("Budoar"): the departure run -> Planina ("Poklop").
bool poklopToPlanina(Harness& h);

// Planina ("Poklop") -> Les ("Planina").
bool planinaToLes(Harness& h);
// Les ("Planina") -> Nora ("Les").
bool lesToNora(Harness& h);
// Nora ("Les") -> Les ("Nora").
bool noraToLes(Harness& h);
// Les ("Nora") -> Majak ("Les"), Majak's state fresh.
bool lesToMajak(Harness& h);
// Majak ("Les") -> Tuleni ("Majak").
bool majakToTuleni(Harness& h);
// Tuleni ("Majak"): away by the balloon -> Majak ("TuleniBalon").
bool tuleniToMajak(Harness& h);
// Majak ("TuleniBalon") -> Konec ("Majak").
bool majakToKonec(Harness& h);
// Konec ("Majak"): to the credits -> Logo ("Konec").
bool konecToLogo(Harness& h);

} // namespace leveltest::route
