#pragma once
#include "platform/display/TextField.h"

#include <cstdio>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace pellimor {

// The work behind `log`: the console line, the on-screen debug text and the file log (switched
// off). Debug traces, the bare lines some classes write, go through trace() to a console of their
// own, without stamp and not on the on-screen text.
class Debug {
public:
    using Sink = std::function<void(std::string_view line)>;
    static constexpr int kMaxScreenLines = 50;
    static constexpr const char* kFileLogName = "K4-debug.log";

    // The on-screen text, null until first asked for.
    static std::shared_ptr<platform::TextField> debugText;
    // The open file log; never opened while the file log is switched off.
    static std::FILE* debugFileStream;

    static void staticLogMessage(std::string_view message = {});
    // The on-screen text, made on the first call: 400 x 100 at (55, 0), red, left and top, empty,
    // not touchable.
    static std::shared_ptr<platform::TextField> getMainTextInstance();
    static void clear();
    // Opens the file log when it is switched on (it is not): the file under the application
    // storage directory, replaced once per run.
    static void enableFileLog();
    // A bare debug trace.
    static void trace(std::string_view message);

    // --- outputs (tests capture them; the defaults write stdout for the log, stderr for traces) ---
    static void setConsoleSink(Sink sink);
    static void setTraceSink(Sink sink);
    // The switch of the file log and where it lives (the shell gives the application storage).
    static void setFileLogSwitchedOn(bool on) { sFileLogSwitchedOn = on; }
    static void setFileLogDirectory(std::string directory) { sFileLogDirectory = std::move(directory); }
    // Back to the state at start (closes the file log); for tests.
    static void reset();

private:
    static long long millisecondsSinceStart();
    static void writeFileLine(std::string_view stampAndMessage);

    static Sink sConsole;
    static Sink sTrace;
    static std::deque<std::string> sScreenLines;
    static bool sFileLogSwitchedOn;
    static bool sFileLogOpened;
    static std::string sFileLogDirectory;
};

} // namespace pellimor
