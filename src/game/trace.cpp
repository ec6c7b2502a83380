/*
 * Hands each line to one program-wide sink, or writes it to stdout.
 */
#include "trace.h"

#include <cstdio>

namespace pellimor {

namespace {
TraceSink& sink() {
    // Created on first use, so static initialisers elsewhere can already trace.
    static TraceSink s;
    return s;
}
} // namespace

void trace(std::string_view line) {
    if (const TraceSink& s = sink()) {
        s(std::string(line));
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void setTraceSink(TraceSink s) {
    sink() = std::move(s);
}

} // namespace pellimor
