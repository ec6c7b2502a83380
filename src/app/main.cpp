// The executable: command line, platform start, the game.
#include "app/CommandLine.h"
#include "platform/runtime/SdlRuntime.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <random>

int main(int argc, char** argv) {
    const pellimor::CommandLine::Result parsed = pellimor::CommandLine::parse(argc, argv);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return pellimor::CommandLine::kUsageError;
    }
    const pellimor::CommandLine& options = parsed.options;
    if (options.help) {
        std::fputs(pellimor::CommandLine::usage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("pellimor2 %s\n", PELLIMOR_VERSION);
        return 0;
    }

    try {
        platform::SdlRuntime::Options ro;
        ro.width = options.windowWidth;
        ro.height = options.windowHeight;
        ro.fullScreen = options.fullScreen;
        ro.headless = options.headless;
        platform::SdlRuntime runtime(ro);
        runtime.random().seed(options.seed ? *options.seed : std::random_device{}());
        if (!options.appStorage.empty()) runtime.directories().setApplicationStorage(options.appStorage);
        if (!options.externalRoot.empty()) runtime.directories().setExternalRoot(options.externalRoot);
        return runtime.run(options.frames);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pellimor2: %s\n", e.what());
        if (!options.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            std::fprintf(stderr, "pellimor2: no display found; --headless runs without one\n");
        return 1;
    }
}
