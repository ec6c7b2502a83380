/*
 * Formats caught errors as single lines and passes them to one process-wide sink, or to stderr
 * when none is set.
 */
#include "platform/runtime/Diagnostics.h"

#include <cstdio>
#include <mutex>

namespace platform::diagnostics {

namespace {
// Function-local statics are built at first use, so errors can be reported even during static
// initialisation elsewhere.
std::mutex& sinkMutex() {
    static std::mutex m;
    return m;
}
Sink& sink() {
    static Sink s;
    return s;
}
} // namespace

void setErrorSink(Sink s) {
    std::lock_guard lock(sinkMutex());
    sink() = std::move(s);
}

void reportError(std::string_view where, std::string_view what) {
    std::string line = "[ERROR] ";
    line += where;
    line += ": ";
    line += what;
    // Called as a copy outside the lock, so a sink may itself report an error or install another
    // sink.
    Sink s;
    {
        std::lock_guard lock(sinkMutex());
        s = sink();
    }
    if (s) {
        s(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
        std::fflush(stderr);
    }
}

void reportException(std::string_view where, std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const std::exception& e) {
        reportError(where, e.what());
    } catch (...) {
        reportError(where, "unknown exception");
    }
}

} // namespace platform::diagnostics
