#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pellimor {

// The program's options, as given on its command line.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fullScreen = false;
    std::uint64_t frames = 0; // quit after this many frames; 0 runs until quit
    int windowWidth = 1280;
    int windowHeight = 800;
    std::optional<std::uint64_t> seed;
    std::filesystem::path appStorage;   // empty: the platform's default
    std::filesystem::path externalRoot; // empty: <application storage>/external
    std::filesystem::path screenshot;   // write the last frame here as PNG at exit
    std::filesystem::path archive;      // the expansion archive the stand-in download copies from

    static constexpr int kMaxWindowSide = 16384;
    // The exit code for an unknown option or a bad value.
    static constexpr int kUsageError = 2;

    struct Result;
    // Reads the arguments after the program name. Options take their value as the next argument or
    // after '=' ("--frames 60", "--frames=60"); a later option overrides an earlier one.
    static Result parse(std::span<const std::string_view> args);
    static Result parse(int argc, const char* const* argv);
    static std::string usage();
};

struct CommandLine::Result {
    CommandLine options;
    std::string error; // the message for the user when the arguments were not understood
    bool ok() const { return error.empty(); }
};

} // namespace pellimor
