/*
 * Copies the state that outlives a level between the game's statics and a plain value, and builds
 * the value expected at each stop of the route. The early stops are made from the two slots alone.
 * From the lighthouse on, each stop starts from the one before and changes just what its visit
 * leaves, so an edit to one of them carries into those built on it.
 */
#include "game/levels/SharedState.h"

namespace leveltest::route {

namespace {

// The save slots of the chapters (the menu's twelve and the ending's resume slot).
constexpr std::int32_t kSlotBudoar = 6;
constexpr std::int32_t kSlotPlanina = 7;
constexpr std::int32_t kSlotLes = 8;
constexpr std::int32_t kSlotNora = 9;
constexpr std::int32_t kSlotMajak = 10;
constexpr std::int32_t kSlotTuleni = 11;
constexpr std::int32_t kSlotKonec = 12;

// The puzzle states keep their default values here; stops that need more set it on the returned
// copy.
SharedState reached(std::int32_t maxLevel, std::int32_t resumeLevel) {
    SharedState state;
    state.maxLevel = maxLevel;
    state.resumeLevel = resumeLevel;
    return state;
}

} // namespace

SharedState SharedState::now() {
    SharedState state;
    state.maxLevel = pellimor::States::maxLevel;
    state.resumeLevel = pellimor::States::resumeLevel;
    state.majak = pellimor::States::Majak;
    state.tuleni = pellimor::States::Tuleni;
    return state;
}

void SharedState::apply() const {
    pellimor::States::maxLevel = maxLevel;
    pellimor::States::resumeLevel = resumeLevel;
    pellimor::States::Majak = majak;
    pellimor::States::Tuleni = tuleni;
}

// GoogleTest prints a failed comparison through this. The defaulted operator== picks up a new
// member by itself, this list does not.
std::ostream& operator<<(std::ostream& out, const SharedState& s) {
    return out << "{slots up to " << s.maxLevel << ", resume " << s.resumeLevel << ", lighthouse {balonek "
               << s.majak.balonek << ", natankoval " << s.majak.natankoval << ", napity " << s.majak.napity
               << ", nasaty " << s.majak.nasaty << ", konev " << s.majak.konev << "}, seals {balonek "
               << s.tuleni.balonek << ", vidle " << s.tuleni.vidle << ", fukNavic " << s.tuleni.fukNavic
               << "}}";
}

SharedState afterTheDepartureRun() {
    return reached(kSlotBudoar, kSlotBudoar);
}

SharedState afterThePlain() {
    return reached(kSlotPlanina, kSlotPlanina);
}

SharedState afterTheForest() {
    return reached(kSlotLes, kSlotLes);
}

SharedState afterTheBurrow() {
    return reached(kSlotNora, kSlotNora);
}

SharedState afterTheForestsSecondVisit() {
    return reached(kSlotNora, kSlotLes);
}

SharedState afterTheLighthouseOut() {
    SharedState state = reached(kSlotMajak, kSlotMajak);
    state.majak.balonek = 3; // taken along
    return state;
}

SharedState afterTheSeals() {
    SharedState state = afterTheLighthouseOut();
    // Both slots move to 11, while the balloon stays at the 3 set on the way out.
    state.maxLevel = state.resumeLevel = kSlotTuleni;
    state.tuleni.vidle = 2; // down by the barrel
    return state;
}

SharedState afterTheFlight() {
    SharedState state = afterTheSeals();
    state.majak.balonek = 1; // emptied into the pump
    state.majak.nasaty = 2;  // one of the three charges spent
    state.majak.natankoval = true;
    state.majak.napity = true; // the coffee the sailor drank
    state.majak.konev = 3;     // back on the fire after the pour
    return state;
}

SharedState afterTheEnding() {
    SharedState state = afterTheFlight();
    // maxLevel stays at 11, so the two slots differ from here: 11 unlocked, 12 to resume.
    state.resumeLevel = kSlotKonec;
    return state;
}

} // namespace leveltest::route
