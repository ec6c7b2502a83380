#pragma once
// What every game test world starts from: a headless runtime on a virtual clock, and everything the
// game writes while the world lives: the log lines, the debug traces and the errors caught at
// dispatch boundaries. A world that ends with an error it was not told to expect fails the test it
// ran in, so a test cannot pass over an error thrown in a frame it did not look at.
#include "platform/runtime/HeadlessRuntime.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class TestWorld {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool unstampLog = false; // log lines without their "[LOG][<ms>]" stamp
        int runLimit = 600;      // runUntil's frames when the test names none
    };

    platform::HeadlessRuntime rt;
    std::vector<std::string> logLines;   // through log
    std::vector<std::string> traceLines; // the debug console and the debug traces
    std::vector<std::string> lines;      // log and debug console, in the order written
    std::vector<std::string> errors;     // reported at dispatch boundaries
    // Called with every log and console line before it is recorded (tests move the clock here).
    std::function<void(const std::string&)> onLine;

    explicit TestWorld(Options options);
    TestWorld() : TestWorld(Options{}) {}
    virtual ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // Declares that errors holding `text` are part of the test: they do not fail it, and the world
    // fails the test when none arrived by its end.
    void expectError(std::string text);

    // One frame; the worlds whose frames move the clock differently override it.
    virtual void frame() { rt.step(); }
    void frames(int n);
    // Frames until `done` holds; false when it did not within `limit` frames (the world's own limit
    // when negative).
    bool runUntil(const std::function<bool()>& done, int limit = -1);

    std::size_t countLog(const std::string& text) const { return count(logLines, text); }
    std::size_t countTrace(const std::string& text) const { return count(traceLines, text); }
    std::size_t countLines(const std::string& text) const { return count(lines, text); }
    bool sawLine(const std::string& text) const { return countLines(text) != 0; }
    // A log line exactly as given.
    bool sawLog(const std::string& line) const;

    // The errors, the latest lines of each kind and the framework's fatal error, for failure messages.
    std::string dump(std::size_t n = 30) const;

    static std::string unstamped(std::string_view line);

private:
    static std::size_t count(const std::vector<std::string>& from, const std::string& text);
    void logLine(std::string_view line);
    void traceLine(std::string_view line);
    void checkErrors() const;

    Options mOptions;
    std::vector<std::string> mExpectedErrors;
};

} // namespace testsupport
