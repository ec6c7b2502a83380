#pragma once
#include <cstdint>

namespace pellimor {

class TimelineReader;

// The work one build or one seek of a timeline object may make, the builds of the timelines it
// places included: so many opcodes read and so many objects requested. A damaged or hostile
// definition of a few bytes could otherwise nest and repeat its placements without end; past the
// budget the build stops with "<interpreter> <name> build past its budget of <n> objects" (or
// "... opcodes", "seek past ..."), as a nesting too deep does. Game content stays far below.
class TimelineBudget {
public:
    static constexpr std::uint32_t kMaxOpcodes = 1u << 22;
    static constexpr std::uint32_t kMaxObjects = 1u << 13;

    // Open for the length of one build or seek; the outermost one starts a new budget.
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    static void opcode(const TimelineReader& reader);
    static void object(const TimelineReader& reader);

private:
    static int sDepth;
    static std::uint32_t sOpcodes;
    static std::uint32_t sObjects;
};

} // namespace pellimor
