/*
 * Sends a log message to the console with a time stamp, to the file log when that is open, and to
 * the on-screen text when that has been made. All state is static and shared by every caller. The
 * file log opens only if its switch and directory are set before enableFileLog() is called. Traces
 * skip all of this and go to their own sink or stderr.
 */
#include "display/Debug.h"

#include "platform/runtime/Runtime.h"

#include <chrono>
#include <cmath>
#include <filesystem>

namespace pellimor {

std::shared_ptr<platform::TextField> Debug::debugText;
std::FILE* Debug::debugFileStream = nullptr;
Debug::Sink Debug::sConsole;
Debug::Sink Debug::sTrace;
std::deque<std::string> Debug::sScreenLines;
bool Debug::sFileLogSwitchedOn = false;
bool Debug::sFileLogOpened = false;
std::string Debug::sFileLogDirectory;

namespace {
// Start time for the stamps while no runtime exists; taken when the static objects are
// initialised.
const auto kProcessStart = std::chrono::steady_clock::now();

// A sink gets the line without a line end. The fallback stream gets one added and is flushed at
// once, so the line is out even if the program stops right after.
void writeLine(const Debug::Sink& sink, std::FILE* fallback, std::string_view line) {
    if (sink) {
        sink(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), fallback);
    std::fputc('\n', fallback);
    std::fflush(fallback);
}

// UTF-8 to ISO-8859-1; characters beyond it become '?'.
std::string toLatin1(std::string_view s) {
    // Example: the bytes C3 A9 give (0x03 << 6) | 0x29 = 0xE9, one output byte. E2 82 AC give
    // 0x20AC, which is above 0xFF and becomes a single '?'.
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        unsigned cp;
        int len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            out += '?';
            ++i;
            continue;
        }
        // A lead byte that asks for more bytes than are left gives one '?' and ends the
        // conversion.
        if (i + static_cast<std::size_t>(len) > s.size()) {
            out += '?';
            break;
        }
        bool valid = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out += valid && cp <= 0xFF ? static_cast<char>(cp) : '?';
        // After a broken sequence only the lead byte is skipped, so the next byte is examined
        // afresh: C3 41 gives "?A".
        i += valid ? static_cast<std::size_t>(len) : 1;
    }
    return out;
}
} // namespace

long long Debug::millisecondsSinceStart() {
    if (platform::Runtime* rt = platform::Runtime::current())
        return static_cast<long long>(std::floor(rt->runTimeMs()));
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 kProcessStart)
        .count();
}

void Debug::staticLogMessage(std::string_view message) {
    if (message.empty()) {
        clear();
        return;
    }
    std::string stamp = "[" + std::to_string(millisecondsSinceStart()) + "]";
    // A message with its own bracketed tag joins the stamp without a space: at 1234 ms "[A] b"
    // gives "[LOG][1234][A] b", while "b" gives "[LOG][1234] b".
    if (message.front() != '[') stamp += ' ';
    std::string line = "[LOG]" + stamp;
    line += message;
    writeLine(sConsole, stdout, line);
    if (debugFileStream) writeFileLine(stamp + std::string(message));
    if (debugText) {
        // Newest first; only the newest lines are kept, the text is never shown.
        sScreenLines.emplace_front(message);
        while (sScreenLines.size() > static_cast<std::size_t>(kMaxScreenLines))
            sScreenLines.pop_back();
        std::string text;
        for (const std::string& l : sScreenLines) {
            text += l;
            text += '\n';
        }
        debugText->setText(text);
    }
}

std::shared_ptr<platform::TextField> Debug::getMainTextInstance() {
    if (!debugText) {
        debugText = std::make_shared<platform::TextField>(400, 100, "", "mini", 10, 0xFF0000);
        debugText->setX(55);
        debugText->setY(0);
        debugText->setHAlign(platform::HAlign::Left);
        debugText->setVAlign(platform::VAlign::Top);
        debugText->setTouchable(false);
    }
    return debugText;
}

void Debug::clear() {
    // Makes the text if there is none, so setText below has a target. An empty log message
    // therefore also starts the collecting of screen lines.
    getMainTextInstance();
    sScreenLines.clear();
    debugText->setText("");
}

void Debug::enableFileLog() {
    if (!sFileLogSwitchedOn || sFileLogOpened || sFileLogDirectory.empty()) return;
    // Set before the file is opened, so a failed open is not tried again until reset().
    sFileLogOpened = true;
    std::filesystem::path path = std::filesystem::path(sFileLogDirectory) / kFileLogName;
    std::error_code ec;
    // With the error code, a file that does not exist yet raises no exception.
    std::filesystem::remove(path, ec);
    debugFileStream = std::fopen(path.string().c_str(), "ab");
}

void Debug::writeFileLine(std::string_view stampAndMessage) {
    // The caller must have checked that debugFileStream is open.
    std::string bytes = toLatin1(stampAndMessage);
    bytes += "\r\n";
    std::fwrite(bytes.data(), 1, bytes.size(), debugFileStream);
    std::fflush(debugFileStream);
}

void Debug::trace(std::string_view message) {
    writeLine(sTrace, stderr, message);
}

void Debug::setConsoleSink(Sink sink) {
    sConsole = std::move(sink);
}
void Debug::setTraceSink(Sink sink) {
    sTrace = std::move(sink);
}

void Debug::reset() {
    debugText.reset();
    sScreenLines.clear();
    if (debugFileStream) std::fclose(debugFileStream);
    debugFileStream = nullptr;
    sFileLogOpened = false;
    sFileLogSwitchedOn = false;
    sFileLogDirectory.clear();
    sConsole = nullptr;
    sTrace = nullptr;
}

} // namespace pellimor
