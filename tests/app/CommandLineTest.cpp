/*
 * Checks the command line parser by giving it argument lists without the program's name and
 * reading the result, which is either ok() with the options filled in or an error text. The tests
 * go from the defaults, through options written as "--name value" and as "--name=value", to
 * refused input and the usage text. Paths are compared as plain text, so they need not exist.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <vector>

using pellimor::CommandLine;

namespace {
// Taking a vector lets a test pass a braced list of literals. The views must stay valid during the
// call, which literals do.
CommandLine::Result parse(std::vector<std::string_view> args) {
    return CommandLine::parse(args);
}
} // namespace

TEST(CommandLine, DefaultsWithoutArguments) {
    auto r = parse({});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_FALSE(r.options.headless);
    // "--frames 0" is refused further down, so a count of 0 can only mean that the option was not
    // given.
    EXPECT_EQ(r.options.frames, 0u);
    EXPECT_EQ(r.options.windowWidth, 1280);
    EXPECT_EQ(r.options.windowHeight, 800);
    EXPECT_FALSE(r.options.seed.has_value());
    EXPECT_TRUE(r.options.appStorage.empty());
}

TEST(CommandLine, EveryOptionWithItsValue) {
    auto r = parse({"--headless", "--frames", "60", "--window", "1024x768", "--fullscreen",
                    "--seed=18446744073709551615", "--app-storage", "/tmp/a b", "--external-root=/sd",
                    "--archive", "/dl/main.obb", "--screenshot=out.png", "--help", "--version"});
    ASSERT_TRUE(r.ok()) << r.error;
    const CommandLine& o = r.options;
    EXPECT_TRUE(o.headless && o.fullScreen && o.help && o.version);
    EXPECT_EQ(o.frames, 60u);
    EXPECT_EQ(o.windowWidth, 1024);
    EXPECT_EQ(o.windowHeight, 768);
    // This is 2^64 - 1, the largest 64-bit value: the seed has to be read over the full unsigned
    // range.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.appStorage, "/tmp/a b");
    EXPECT_EQ(o.externalRoot, "/sd");
    EXPECT_EQ(o.archive, "/dl/main.obb");
    EXPECT_EQ(o.screenshot, "out.png");
    EXPECT_EQ(parse({"--frames", "5", "--frames=7"}).options.frames, 7u); // the later one holds
}

TEST(CommandLine, UnknownOptionsAndBadValuesAreUsageErrors) {
    struct Case {
        std::vector<std::string_view> args;
        const char* message;
    };
    // Static, because the cases hold only a view of this string and a pointer into the next.
    static const std::string longFrames = "--frames=" + std::string(200, '9');
    // Of the 200 digits, 60 are echoed and three dots stand for the rest.
    static const std::string cutFrames = "not '" + std::string(60, '9') + "...' (see --help)";
    // A message is the part to be found in the error, so most cases leave out the program's prefix
    // that the first one spells out. The long row of nines does not fit 64 bits and must be
    // refused, not wrapped; "800x99999" shows that a window side has an upper bound.
    const std::vector<Case> cases = {
        {{"--bogus"}, "pellimor2: unknown option '--bogus' (see --help)"},
        {{"-x"}, "unknown option '-x'"},
        // An echoed argument is cut to a readable length with its control bytes escaped.
        {{"--a\x1b[2J\n"}, "unknown option '--a\\x1B[2J\\x0A'"},
        {{longFrames}, cutFrames.c_str()},
        {{"level"}, "unexpected argument 'level'"},
        {{"--frames"}, "--frames needs a number of frames"},
        {{"--frames", "0"}, "--frames needs a whole number above 0, not '0'"},
        {{"--frames", "-3"}, "not '-3'"},
        {{"--frames", "12abc"}, "not '12abc'"},
        {{"--frames", "99999999999999999999999"}, "not '99999999999999999999999'"},
        {{"--window", "800"}, "--window needs WIDTHxHEIGHT"},
        {{"--window", "0x600"}, "not '0x600'"},
        {{"--window", "800x99999"}, "not '800x99999'"},
        {{"--window", "x600"}, "not 'x600'"},
        {{"--seed", "abc"}, "--seed needs a whole number"},
        {{"--seed"}, "--seed needs a number"},
        {{"--app-storage"}, "--app-storage needs a directory"},
        {{"--external-root="}, "--external-root needs a directory"},
        {{"--headless=1"}, "--headless takes no value"},
        {{"--archive"}, "--archive needs a file"},
        {{"--screenshot="}, "--screenshot needs a file"},
    };
    for (const Case& c : cases) {
        auto r = parse(c.args);
        EXPECT_FALSE(r.ok()) << c.message;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
    EXPECT_EQ(CommandLine::kUsageError, 2);
}

TEST(CommandLine, UsageNamesEveryOption) {
    const std::string u = CommandLine::usage();
    // An option that takes a value is looked up together with its placeholder, so a change to
    // either fails here.
    for (const char* opt : {"--help", "--version", "--headless", "--frames N", "--window WxH", "--fullscreen",
                            "--seed N", "--app-storage DIR", "--external-root DIR", "--archive FILE",
                            "--screenshot FILE"})
        EXPECT_NE(u.find(opt), std::string::npos) << opt;
}
