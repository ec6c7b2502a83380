/*
 * Checks how the event classes turn the text payload of a status message into typed values. Most
 * tests walk a table of payloads and expected values, build the event from each payload and quote
 * that payload on failure, so the failing row is easy to find. The volume rules are checked on the
 * static parser, without an event. One test also listens on the trace sink, a global hook that has
 * to be emptied again before its captured locals go away.
 */
#include "com/brackenfold/events/ExpansionStateEvent.h"
#include "com/brackenfold/events/ExpansionStatusEvent.h"
#include "com/brackenfold/events/RequestPermissionsResultEvent.h"
#include "com/brackenfold/events/VolumeEvent.h"
#include "trace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

using namespace pellimor;

// Pieces are taken two at a time, and only the exact flag "1" means true. Two blanks in a row
// produce an empty piece that shifts the pairing, a last name without a flag counts as false, and
// a repeated name keeps its last flag.
TEST(RequestPermissionsResultEvent, PairsOfNameAndFlagSplitAtEveryBlank) {
    using Results = std::map<std::string, bool, std::less<>>;
    const struct {
        const char* level;
        Results expected;
    } cases[] = {
        {"android.permission.READ_EXTERNAL_STORAGE 1", {{"android.permission.READ_EXTERNAL_STORAGE", true}}},
        {"a 1 b 0", {{"a", true}, {"b", false}}},
        {"a 1 lone", {{"a", true}, {"lone", false}}},
        {"a  1", {{"a", false}, {"1", false}}}, // the flag of a is the empty piece; "1" becomes a name
        {"", {{"", false}}},
        {"a 0 a 1", {{"a", true}}},
        {"a 1 a 0", {{"a", false}}},
        {"a true b 01", {{"a", false}, {"b", false}}},
    };
    for (const auto& c : cases) {
        RequestPermissionsResultEvent e(RequestPermissionsResultEvent::ON_REQUEST_PERMISSIONS_RESULT,
                                        c.level);
        EXPECT_EQ(e.results(), c.expected) << '"' << c.level << '"';
        EXPECT_EQ(e.type(), "onRequestPermissionsResult");
    }
}

// The text must split at commas into three pieces with "found" first, and each flag must be
// exactly "true". Two or four pieces leave both flags false.
TEST(ExpansionStatusEvent, FoundNeedsExactlyThreePiecesComparedAsTheyAre) {
    const struct {
        const char* level;
        bool main, patch;
    } cases[] = {
        {"missing", false, false},          {"found,true,false", true, false},
        {"found,false,true", false, true},  {"found,true,true", true, true},
        {"found,true", false, false},       {"found,true,true,true", false, false},
        {"found,TRUE,false", false, false}, {"found, true,true", false, true}, // nothing is trimmed
        {"lost,true,true", false, false},   {"", false, false},
        {"Missing", false, false},
    };
    for (const auto& c : cases) {
        ExpansionStatusEvent e(ExpansionStatusEvent::EXPANSION_STATUS, c.level);
        EXPECT_EQ(e.main, c.main) << '"' << c.level << '"';
        EXPECT_EQ(e.patch, c.patch) << '"' << c.level << '"';
    }
}

TEST(ExpansionStatusEvent, WritesItsLevelToTheDebugConsole) {
    std::vector<std::string> lines;
    setTraceSink([&](const std::string& l) { lines.push_back(l); });
    ExpansionStatusEvent e(ExpansionStatusEvent::EXPANSION_STATUS, "found,true,false");
    // The sink refers to the local vector, so it is emptied before that vector is destroyed.
    setTraceSink({});
    EXPECT_EQ(lines, (std::vector<std::string>{"ExpansionStatusEvent... found,true,false"}));
}

// Leading blanks and a sign are accepted, and reading stops at the first character that is no
// digit: "0x10" gives 0 because it stops at the x. No digits give 0, and values beyond 32 bits are
// clamped to the nearest limit.
TEST(ExpansionStateEvent, TakesTheLeadingInteger) {
    const struct {
        const char* level;
        std::int32_t state;
    } cases[] = {
        {"5", 5},
        {"19", 19},
        {"  12", 12},
        {"\t4", 4},
        {"4abc", 4},
        {"", 0},
        {"x5", 0},
        {"-3", -3},
        {"+7", 7},
        {"-", 0},
        {"0x10", 0},
        {"3 4", 3},
        {"99999999999", std::numeric_limits<std::int32_t>::max()},
        {"-99999999999", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        ExpansionStateEvent e(ExpansionStateEvent::EXPANSION_STATE, c.level);
        EXPECT_EQ(e.state, c.state) << '"' << c.level << '"';
    }
    // The state arrives as a number, so the constants must keep these values.
    EXPECT_EQ(ExpansionStateEvent::STATE_COMPLETED, 5);
    EXPECT_EQ(ExpansionStateEvent::STATE_PAUSED_SDCARD_UNAVAILABLE, 14);
    EXPECT_EQ(ExpansionStateEvent::STATE_FAILED_FETCHING_URL, 16);
    EXPECT_EQ(ExpansionStateEvent::STATE_FAILED, 19);
}

// Unlike the state, the whole text must be a number once outer blanks are removed: "0.5x" is NaN,
// not 0.5. Empty or blank text gives 0.
TEST(VolumeEvent, ReadsADecimalRealNumber) {
    const struct {
        const char* level;
        double volume; // NaN: no number
    } cases[] = {
        {"0.5", 0.5},        {" 0.25 ", 0.25}, {"1", 1},     {"-1.5", -1.5}, {"+2", 2},     {".5", 0.5},
        {"5.", 5},           {"1e-1", 0.1},    {"", 0},      {"   ", 0},     {"loud", NAN}, {"1.2.3", NAN},
        {"0.5x", NAN},       {"inf", NAN},     {"nan", NAN}, {"0x10", NAN},  {"1e", NAN},   {".", NAN},
        {"1e999", INFINITY},
    };
    for (const auto& c : cases) {
        const double v = VolumeEvent::parseVolume(c.level);
        // NaN compares unequal even to itself, so those rows need their own check.
        if (std::isnan(c.volume))
            EXPECT_TRUE(std::isnan(v)) << '"' << c.level << "\" gave " << v;
        else
            EXPECT_DOUBLE_EQ(v, c.volume) << '"' << c.level << '"';
    }
}
