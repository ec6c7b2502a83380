/*
 * Records what the game reports while a test runs and judges the errors when the world ends. The
 * constructor installs sinks that route output into the line and error vectors; the destructor
 * detaches them and then compares the errors with those announced through expectError. In between,
 * frames and runUntil advance the world through the virtual frame(), so derived worlds keep their
 * own clock. The counting helpers and dump() read the same vectors.
 */
#include "TestWorld.h"

#include "display/Debug.h"
#include "platform/display/Framework.h"
#include "platform/runtime/Diagnostics.h"
#include "trace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace testsupport {

TestWorld::TestWorld(Options options) : rt(options.width, options.height), mOptions(options) {
    // Each sink captures this, so the world must stay at one address and has to clear them before
    // it dies.
    pellimor::setTraceSink([this](const std::string& l) { traceLine(l); });
    pellimor::Debug::setConsoleSink([this](std::string_view l) { logLine(l); });
    pellimor::Debug::setTraceSink([this](std::string_view l) { traceLine(l); });
    platform::diagnostics::setErrorSink([this](const std::string& l) { errors.push_back(l); });
}

TestWorld::~TestWorld() {
    pellimor::setTraceSink({});
    pellimor::Debug::setConsoleSink(nullptr);
    pellimor::Debug::setTraceSink(nullptr);
    platform::diagnostics::setErrorSink({});
    // The framework has gone with the world that made it; the failure text does without it.
    rt.setFramework(nullptr);
    // Runs last, while rt and the vectors still exist; members of a derived world are already
    // destroyed here, so dump() must not depend on them.
    checkErrors();
}

void TestWorld::logLine(std::string_view line) {
    const std::string text(line);
    if (onLine) onLine(text);
    lines.push_back(text);
    // Only logLines loses the stamp; lines keeps the full text, so an exact search has to suit the
    // vector it reads.
    logLines.push_back(mOptions.unstampLog ? unstamped(line) : text);
}

void TestWorld::traceLine(std::string_view line) {
    const std::string text(line);
    if (onLine) onLine(text);
    lines.push_back(text);
    traceLines.push_back(text);
}

void TestWorld::expectError(std::string text) {
    mExpectedErrors.push_back(std::move(text));
}

// Matching is by substring in both directions: one expected text can cover several errors, and one
// error can satisfy several texts. ADD_FAILURE does not stop the loops, so each mismatch is
// reported.
void TestWorld::checkErrors() const {
    const auto holds = [](const std::string& error, const std::string& text) {
        return error.find(text) != std::string::npos;
    };
    for (const std::string& error : errors)
        if (std::none_of(mExpectedErrors.begin(), mExpectedErrors.end(),
                         [&](const std::string& text) { return holds(error, text); }))
            ADD_FAILURE() << "the world ended with an error no test expected: " << error << "\n" << dump();
    for (const std::string& text : mExpectedErrors)
        if (std::none_of(errors.begin(), errors.end(),
                         [&](const std::string& error) { return holds(error, text); }))
            ADD_FAILURE() << "an error holding \"" << text << "\" was expected and never reported\n"
                          << dump();
}

void TestWorld::frames(int n) {
    for (int i = 0; i < n; ++i)
        frame();
}

// Tests done before each frame and once after the last, so a limit of 2 gives up to three tests
// and two frames, and a limit of 0 tests once without running a frame.
bool TestWorld::runUntil(const std::function<bool()>& done, int limit) {
    if (limit < 0) limit = mOptions.runLimit;
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        frame();
    }
    return done();
}

bool TestWorld::sawLog(const std::string& line) const {
    return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
}

// Counts lines holding the text, not occurrences; an empty text matches each line.
std::size_t TestWorld::count(const std::vector<std::string>& from, const std::string& text) {
    return static_cast<std::size_t>(std::count_if(
        from.begin(), from.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

std::string TestWorld::dump(std::size_t n) const {
    std::string out;
    for (const auto& e : errors)
        out += "error: " + e + "\n";
    // Starts at the last n lines: 50 lines with n = 30 begin at index 20. The comparison keeps the
    // unsigned subtraction from wrapping when there are fewer.
    for (std::size_t i = logLines.size() > n ? logLines.size() - n : 0; i < logLines.size(); ++i)
        out += "log: " + logLines[i] + "\n";
    for (std::size_t i = traceLines.size() > n ? traceLines.size() - n : 0; i < traceLines.size(); ++i)
        out += "trace: " + traceLines[i] + "\n";
    if (const auto* framework = dynamic_cast<const platform::Framework*>(rt.framework());
        framework && framework->hasFatalError())
        out += "fatal: " + framework->fatalErrorText() + "\n";
    return out;
}

std::string TestWorld::unstamped(std::string_view line) {
    // "[LOG][<ms>] message" or "[LOG][<ms>][TAG] message": keep what follows the stamp.
    const std::size_t close = line.find(']', 5);
    if (line.rfind("[LOG][", 0) != 0 || close == std::string_view::npos) return std::string(line);
    std::string_view rest = line.substr(close + 1);
    if (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
    return std::string(rest);
}

} // namespace testsupport
