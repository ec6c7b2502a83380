/*
 * Waits on the harness for hot spots, labels and exit fades, and compares what a visit leaves with
 * what is expected. The waits return false on failure so that callers can stop, while the checks
 * report through gtest. An exit is looked up in the level graph by level and label, both for
 * waiting and for checking. playVisit ties these together: it enters, plays, checks the exit and
 * the static game state, and only then runs on to the next level.
 */
#include "game/levels/RouteSteps.h"

#include "States.h"
#include "scenes/LevelGraph.h"

#include <gtest/gtest.h>

#include <string>

namespace leveltest::route {

// Returns false so that a caller can report and give up in one statement.
bool fail(Harness& h, const std::string& what) {
    ADD_FAILURE() << what << "\n" << h.report();
    return false;
}

// A name with no registered sensor counts as off, so waiting for a hot spot that is not made yet
// is allowed.
bool isOn(Harness& h, const std::string& hotSpot) {
    const std::shared_ptr<pellimor::ISensor> sensor = h.sensor(hotSpot);
    return sensor && sensor->enabled();
}

bool runUntilOn(Harness& h, const std::string& hotSpot, int frameCap) {
    return h.runUntil([&] { return isOn(h, hotSpot); }, "the hot spot " + hotSpot + " on", frameCap);
}

bool runUntilLabelAt(Harness& h, const std::string& label, const Moment& at, int frameCap) {
    if (!h.runUntilLabel(label, frameCap)) return false;
    if (at) at(label);
    return true;
}

// The moment comes after the tap, so the look sees the state the touch has left.
bool tapWhenOn(Harness& h, const std::string& hotSpot, const Moment& at, int frameCap) {
    if (!runUntilOn(h, hotSpot, frameCap)) return false;
    h.tap(hotSpot);
    if (at) at(hotSpot);
    return true;
}

bool runUntilExit(Harness& h, std::string_view level, std::string_view label, int frameCap) {
    const pellimor::LevelExit* exit = pellimor::LevelGraph::find(level, label);
    if (!exit) {
        return fail(h, std::string(level) + " has no exit at " + std::string(label));
    }
    // Worked out once, with the resume slot as it is at the call; a change of resumeLevel during
    // the wait does not move the target.
    const std::string target(pellimor::LevelGraph::targetOf(*exit, pellimor::States::resumeLevel));
    // Only a fade after the one that led into this visit: a level that leaves on its own may have
    // done so before the call.
    std::size_t from = 0;
    // Walks back to the latest fade to black towards this level. If that is at index 0 and the
    // exit's fade at index 2, `from` becomes 1 and the exit is found even when recorded before the
    // call. With no such fade, `from` stays 0 and the whole record counts.
    for (std::size_t i = h.record.fades.size(); i-- > 0;) {
        const Record::Fade& fade = h.record.fades[i];
        if (fade.toBlack && fade.scene == level) {
            from = i + 1;
            break;
        }
    }
    return h.runUntil(
        [&] {
            // Each poll scans again from the same index, as the record grows while frames run.
            for (std::size_t i = from; i < h.record.fades.size(); ++i) {
                const Record::Fade& fade = h.record.fades[i];
                if (fade.toBlack && fade.time == exit->time && fade.scene == target && fade.marker == exit->marker)
                    return true;
            }
            return false;
        },
        "the exit " + std::string(level) + " " + std::string(label) + " to " + target, frameCap);
}

// Unlike runUntilExit this waits for nothing and also checks whether the exit stops the ambience,
// so it must run before another fade is recorded.
void expectExit(const Harness& h, std::string_view level, std::string_view label) {
    const pellimor::LevelExit* exit = pellimor::LevelGraph::find(level, label);
    ASSERT_TRUE(exit) << level << " has no exit at " << label;
    const std::string_view target = pellimor::LevelGraph::targetOf(*exit, pellimor::States::resumeLevel);
    h.expectExitFade(exit->time, std::string(target), std::string(exit->marker),
                     pellimor::LevelGraph::stopsAmbience(*exit, target));
}

// Overwrites all five statics, so none of them carries over from an earlier visit.
void setRouteState(const RouteState& state) {
    pellimor::States::maxLevel = state.maxLevel;
    pellimor::States::resumeLevel = state.resumeLevel;
    pellimor::States::Kompotarna = state.kompotarna;
    pellimor::States::Majak = state.majak;
    pellimor::States::Tuleni = state.tuleni;
}

// The values must stay in the order of RouteState's members: maxLevel and resumeLevel have the
// same type, and swapping them would still compile.
RouteState currentRouteState() {
    return {pellimor::States::maxLevel, pellimor::States::resumeLevel, pellimor::States::Kompotarna,
            pellimor::States::Majak, pellimor::States::Tuleni};
}

// Lets gtest print both sides when a state comparison fails; a field left out here would differ
// without showing.
std::ostream& operator<<(std::ostream& out, const RouteState& s) {
    const pellimor::StatesKompotarna& k = s.kompotarna;
    return out << "{slots up to " << s.maxLevel << ", resume " << s.resumeLevel << ", kitchen {poklop "
               << k.poklop << ", rozdvojka " << k.rozdvojka << ", baterka " << k.baterka << ", vodaZavrena "
               << k.vodaZavrena << ", poklop2 " << k.poklop2 << ", ufonOpravuje " << k.ufonOpravuje
               << "}, lighthouse {balonek " << s.majak.balonek << ", natankoval " << s.majak.natankoval
               << ", napity " << s.majak.napity << ", nasaty " << s.majak.nasaty << ", konev "
               << s.majak.konev << "}, seals {balonek " << s.tuleni.balonek << ", vidle " << s.tuleni.vidle
               << ", fukNavic " << s.tuleni.fukNavic << "}}";
}

void playVisit(Harness& h, const std::string& level, const Visit& visit) {
    SCOPED_TRACE(level + " (\"" + visit.marker + "\") to " + visit.next);
    ASSERT_TRUE(h.enter(level, visit.marker, visit.prepare)) << h.report();
    ASSERT_TRUE(visit.play(h));
    // An ASSERT inside expectExit leaves only that function, so the checks below still run.
    expectExit(h, level, visit.exitLabel);
    EXPECT_TRUE(h.record.hasLabel(visit.exitLabel));
    // Compared before the run to the next level, which could write the state itself.
    EXPECT_EQ(currentRouteState(), visit.atExit);
    // The whole list is compared, so an extra, repeated or misplaced mark fails as well.
    EXPECT_EQ(h.record.chapterMarks, visit.chapterMarks);
    ASSERT_TRUE(h.runUntilLevel(visit.next)) << h.report();
    EXPECT_EQ(h.global().lastScenePosition, visit.nextMarker);
}

} // namespace leveltest::route
