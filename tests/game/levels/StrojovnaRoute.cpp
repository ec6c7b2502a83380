// The engine room's routes: from the fridge room the battery and the walk back, or the ladder, the
// pear room and the vessel; from the sewer the coin, the robot's keys, the screws and the motor.
#include "game/levels/StrojovnaRoute.h"

#include "display/TimelineMovie.h"
#include "game/levels/Routes.h"
#include "scenes/Strojovna.h"

namespace leveltest::route {

namespace strojovna {

namespace {

std::shared_ptr<pellimor::Strojovna> room(Harness& h) {
    return h.level<pellimor::Strojovna>();
}

} // namespace

bool takeTheBattery(Harness& h, const Moment& at) {
    return tapWhenOn(h, "Baterka", at) && runUntilLabelAt(h, "VzalBaterku", at) &&
           runUntilLabelAt(h, "SkretA", at);
}

bool walkBack(Harness& h, const Moment& at) {
    return tapWhenOn(h, "P0", at) && runUntilExit(h, "Strojovna", "OdchodLednicka");
}

bool climbToThePearRoom(Harness& h, const Moment& at) {
    if (!tapWhenOn(h, "Zebrik", at) || !runUntilLabelAt(h, "OdchodKompot", at, 900)) return false;
    if (!h.runUntil([&] { return room(h) && room(h)->sprSceneHruskarna != nullptr; }, "the pear room"))
        return false;
    if (at) at("pear room");
    return runUntilLabelAt(h, "SkretHrusky", at);
}

bool closeTheFlow(Harness& h) {
    if (!tapWhenOn(h, "Paka1", {})) return false;
    return h.runUntil(
        [&] {
            const auto r = room(h);
            return r && !r->pearsFlowing() && r->animPadaji && !r->animPadaji->isPlaying();
        },
        "the flow of pears closed and the pears stopped");
}

bool emptyTheRightVessel(Harness& h) {
    // Eight pears at most; a drag that takes none shows in the count.
    for (int guard = 0; room(h) && room(h)->pearsInRightVessel() > 0 && guard < 8; ++guard)
        h.drag("NadobaR", "NadobaL", DropRule::RaisedUnscaled);
    return h.runUntil([&] { return room(h) && room(h)->pearsInRightVessel() == 0; }, "the right vessel empty", 1);
}

bool intoTheVessel(Harness& h, const Moment& at) {
    if (!tapWhenOn(h, "NadobaR", at) || !runUntilLabelAt(h, "SkretDoNadoby", at)) return false;
    if (!h.runUntil([&] { return room(h) && room(h)->sprSceneHruskarna == nullptr; }, "the engine room back"))
        return false;
    if (at) at("engine room");
    return runUntilExit(h, "Strojovna", "OdchodBudoar", 1800);
}

bool coinIn(Harness& h) {
    return tapWhenOn(h, "Mince", {}) && h.runUntilLabel("Mince1") &&
           h.runUntil([&] { return room(h) && room(h)->coinIn(); }, "the coin in", 1);
}

bool robotOut(Harness& h, const std::string& button) {
    return tapWhenOn(h, button, {}) && h.runUntilLabel("Robot") && runUntilOn(h, "Klic", 1);
}

bool turnScrew(Harness& h, const std::string& dropTarget) {
    h.drag("Klic", dropTarget, DropRule::Bare);
    return h.runUntilLabel("SroubPada");
}

bool openMotor(Harness& h) {
    if (!coinIn(h) || !robotOut(h, "Tlac1")) return false;
    for (const char* target : {"Sroub1B", "Sroub2B", "Sroub3B"})
        if (!turnScrew(h, target)) return false;
    // Button 1 again sends the robot back; the coin out and in lights the LED again for button 2.
    h.tap("Tlac1");
    if (!h.runUntilLabel("RobotZpet") || !tapWhenOn(h, "MinceVen", {}) || !h.runUntilLabel("MinceVenku")) return false;
    return coinIn(h) && robotOut(h, "Tlac2") && turnScrew(h, "Sroub4B") && runUntilOn(h, "M1");
}

bool startTheMotor(Harness& h, const Moment& at) {
    return tapWhenOn(h, "M1", at) && runUntilExit(h, "Strojovna", "OdchodKanal", 1800);
}

} // namespace strojovna

// The first visit from the fridge room, the alien not yet repairing: the battery for the sewer's
// light, then back.
bool strojovnaToKompotarna(Harness& h) {
    return strojovna::takeTheBattery(h) && strojovna::walkBack(h);
}

// Up from the sewer: the screws, the motor; the level leaves with the alien repairing it.
bool strojovnaToKanalizace(Harness& h) {
    return strojovna::openMotor(h) && strojovna::startTheMotor(h);
}

// From the fridge room while the alien repairs: the ladder, the pear room, the vessel, out.
bool strojovnaToBudoar(Harness& h) {
    return strojovna::climbToThePearRoom(h) && strojovna::closeTheFlow(h) && strojovna::emptyTheRightVessel(h) &&
           strojovna::intoTheVessel(h);
}

} // namespace leveltest::route
