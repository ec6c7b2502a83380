/*
 * Counts opcodes and objects in static counters that nested timelines share, and fails through the
 * reader once a limit is passed.
 */
#include "display/TimelineBudget.h"

#include "display/TimelineReader.h"

#include <string>

namespace pellimor {

int TimelineBudget::sDepth = 0;
std::uint32_t TimelineBudget::sOpcodes = 0;
std::uint32_t TimelineBudget::sObjects = 0;

namespace {
std::string pastBudget(const TimelineReader& reader, std::uint32_t limit, const char* what) {
    const char* work = reader.context() == TimelineReader::Context::Seek ? "seek" : "build";
    return std::string(work) + " past its budget of " + std::to_string(limit) + " " + what;
}
} // namespace

TimelineBudget::Scope::Scope() {
    // Only the step up from depth 0 clears the counters, so a nested build adds to the outermost
    // one's count.
    if (sDepth++ == 0) sOpcodes = sObjects = 0;
}

TimelineBudget::Scope::~Scope() {
    --sDepth;
}

void TimelineBudget::opcode(const TimelineReader& reader) {
    // Raised before the test: 4194304 opcodes pass, the next one fails.
    if (++sOpcodes > kMaxOpcodes) reader.failNamed(pastBudget(reader, kMaxOpcodes, "opcodes"));
}

void TimelineBudget::object(const TimelineReader& reader) {
    if (++sObjects > kMaxObjects) reader.failNamed(pastBudget(reader, kMaxObjects, "objects"));
}

} // namespace pellimor
