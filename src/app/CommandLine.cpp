/*
 * Reads the argument list once from left to right and fills a CommandLine in the Result. Each
 * argument is split at its '=' where it has one, matched by name in a chain of branches, and its
 * value checked by the helpers above the class methods. The first argument that isn't understood
 * ends the reading with a message in error; options read before it stay in the result, so callers
 * check ok() before they use any.
 */
#include "app/CommandLine.h"

#include "platform/io/PrintableText.h"

#include <charconv>
#include <vector>

namespace pellimor {

namespace {
constexpr const char* kProgram = "pellimor2";

// Succeeds only when digits fill the whole text: "12x" stops from_chars before the end, and a
// number above 64 bits sets ec. The empty check must come first because front() needs a character.
// After a failure out may still have changed ("12x" leaves 12), so callers pass a local.
bool parseUnsigned(std::string_view text, std::uint64_t& out) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return false;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// Splits at the first x, so "1280x800" gives "1280" and "800", while "1x2x3" fails on "2x3". The
// range is checked on the 64-bit values before the casts to int, and w and h are written only once
// both sides have passed.
bool parseWindow(std::string_view text, int& w, int& h) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string_view::npos) return false;
    std::uint64_t a = 0, b = 0;
    if (!parseUnsigned(text.substr(0, x), a) || !parseUnsigned(text.substr(x + 1), b)) return false;
    if (a < 1 || b < 1 || a > CommandLine::kMaxWindowSide || b > CommandLine::kMaxWindowSide) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// An argument echoed in a message: cut to a readable length, control bytes escaped.
std::string quoted(std::string_view s) {
    return "'" + platform::printable(s, 60) + "'";
}
} // namespace

// Written by hand: the names and the default size repeat the branches of parse and the initial
// values of windowWidth and windowHeight, and must change together with them.
std::string CommandLine::usage() {
    return "usage: pellimor2 [options]\n"
           "\n"
           "  --help               print these options and exit\n"
           "  --version            print the version and exit\n"
           "  --headless           run without a screen (SDL's offscreen video driver)\n"
           "  --frames N           quit after N frames (N >= 1)\n"
           "  --window WxH         window size in pixels (default 1280x800)\n"
           "  --fullscreen         start in full screen\n"
           "  --seed N             seed of the random numbers (0 to 18446744073709551615)\n"
           "  --app-storage DIR    application storage directory (save file, stores)\n"
           "  --external-root DIR  external storage root, where the expansion archive is looked for\n"
           "                       (default: <application storage>/external)\n"
           "  --archive FILE       the expansion archive that the download copies into place\n"
           "                       when it is missing\n"
           "  --screenshot FILE    write the last frame as PNG at exit\n";
}

CommandLine::Result CommandLine::parse(int argc, const char* const* argv) {
    std::vector<std::string_view> args;
    // A null pointer becomes an empty argument, since a string_view can't be built from null. The
    // views point into argv; parse copies what it keeps.
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i] ? argv[i] : "");
    return parse(args);
}

CommandLine::Result CommandLine::parse(std::span<const std::string_view> args) {
    Result r;
    CommandLine& o = r.options;
    // Returns a copy of r, so that a branch can leave parse with the error set in one statement.
    auto fail = [&](std::string message) {
        r.error = std::string(kProgram) + ": " + message + " (see --help)";
        return r;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            // Only the first '=' splits: "--archive=a=b" has the value "a=b". "--frames=" has an
            // empty value, which differs from having none.
            const size_t eq = arg.find('=');
            if (eq != std::string_view::npos) {
                name = arg.substr(0, eq);
                inlineValue = arg.substr(eq + 1);
            }
        }
        auto flag = [&](bool& target) {
            // Even an empty inline value is refused, so "--help=" is an error.
            if (inlineValue) return false;
            target = true;
            return true;
        };
        // The value of an option that takes one, or nothing when it is missing.
        auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) return inlineValue;
            // Moves the loop's own index on, so the value isn't read again as an option; call this
            // once per option. The next argument is taken whatever it looks like: in "--frames
            // --help" the value is "--help", which then fails as a number.
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };

        // Reading goes on after --help and --version, so a bad argument behind them still makes
        // the whole line an error.
        if (name == "--help" || name == "--version" || name == "--headless" || name == "--fullscreen") {
            bool& target = name == "--help"       ? o.help
                           : name == "--version"  ? o.version
                           : name == "--headless" ? o.headless
                                                  : o.fullScreen;
            if (!flag(target)) return fail(std::string(name) + " takes no value");
        } else if (name == "--frames") {
            auto v = value();
            if (!v) return fail("--frames needs a number of frames");
            std::uint64_t n = 0;
            // Zero is refused because frames == 0 already means running until quit.
            if (!parseUnsigned(*v, n) || n == 0)
                return fail("--frames needs a whole number above 0, not " + quoted(*v));
            o.frames = n;
        } else if (name == "--window") {
            auto v = value();
            if (!v) return fail("--window needs a size WIDTHxHEIGHT");
            if (!parseWindow(*v, o.windowWidth, o.windowHeight))
                return fail("--window needs WIDTHxHEIGHT with both from 1 to " +
                            std::to_string(kMaxWindowSide) + ", not " + quoted(*v));
        } else if (name == "--seed") {
            auto v = value();
            if (!v) return fail("--seed needs a number");
            std::uint64_t n = 0;
            if (!parseUnsigned(*v, n))
                return fail("--seed needs a whole number from 0 to 18446744073709551615, not " + quoted(*v));
            // Zero is a valid seed here; the optional tells it apart from no seed given.
            o.seed = n;
        } else if (name == "--app-storage" || name == "--external-root") {
            auto v = value();
            // An empty path stands for the default, so an empty value is reported instead of
            // passing for an option that was never given.
            if (!v || v->empty()) return fail(std::string(name) + " needs a directory");
            (name == "--app-storage" ? o.appStorage : o.externalRoot) =
                std::filesystem::path(std::string(*v));
        } else if (name == "--archive" || name == "--screenshot") {
            auto v = value();
            if (!v || v->empty()) return fail(std::string(name) + " needs a file");
            (name == "--archive" ? o.archive : o.screenshot) = std::filesystem::path(std::string(*v));
        } else if (arg.starts_with("-")) {
            // Quotes the whole argument, with any "=value" part, rather than the name alone.
            return fail("unknown option " + quoted(arg));
        } else {
            return fail("unexpected argument " + quoted(arg));
        }
    }
    return r;
}

} // namespace pellimor
