#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Where errors caught at a dispatch boundary (a listener, a timer, a clock object, a queued
// completion) go. Each boundary catches, reports here and goes on with the next callee.
// The default sink writes the line to stderr; tests and the game may install their own.
namespace diagnostics {
using Sink = std::function<void(const std::string& line)>;
void setErrorSink(Sink sink); // an empty sink restores the default
void reportError(std::string_view where, std::string_view what);
void reportException(std::string_view where, std::exception_ptr error);
} // namespace diagnostics

// Runs fn, reporting any exception it throws under `where`. Returns false when it threw.
template <class F> bool guarded(std::string_view where, F&& fn) {
    try {
        fn();
        return true;
    } catch (...) {
        diagnostics::reportException(where, std::current_exception());
        return false;
    }
}

} // namespace platform
