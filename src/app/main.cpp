// The executable: command line, platform start (runtime, display, audio, native services), the game.
#include "Main.h"
#include "app/CommandLine.h"
#include "app/Identity.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/SdlAudioOutput.h"
#include "platform/display/Display.h"
#include "platform/display/Framework.h"
#include "platform/display/SdlPointerInput.h"
#include "platform/gpu/SdlGlContext.h"
#include "platform/native/DesktopExtensionHost.h"
#include "platform/overlay/OverlayToast.h"
#include "platform/runtime/SdlRuntime.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <random>

namespace {

// Builds the parts in order of dependence and returns the exit code. Later objects hold references
// or pointers to earlier ones, and locals are destroyed in reverse, so the order of the
// declarations matters.
int runGame(const pellimor::CommandLine& options) {
    platform::SdlRuntime::Options ro;
    ro.width = options.windowWidth;
    ro.height = options.windowHeight;
    ro.fullScreen = options.fullScreen;
    ro.headless = options.headless;
    pellimor::Identity::apply(ro);
    // SDL wants the window flags and GL attributes before the window is created, so both go into
    // the options ahead of the runtime's constructor.
    ro.windowFlags |= platform::SdlGlContext::windowFlags();
    ro.beforeWindow = platform::SdlGlContext::setAttributes;
    platform::SdlRuntime runtime(ro);
    // Tests whether a seed was given, not its value, so "--seed 0" is honoured.
    runtime.random().seed(options.seed ? *options.seed : std::random_device{}());
    pellimor::Identity::apply(runtime.directories());
    // Both directories are settled here because the external root is read below for the native
    // services.
    if (!options.appStorage.empty()) runtime.directories().setApplicationStorage(options.appStorage);
    if (!options.externalRoot.empty()) runtime.directories().setExternalRoot(options.externalRoot);

    platform::Display::Options dopt;
    dopt.window = runtime.window();
    // Frames are captured only when a screenshot was asked for, the one case in which
    // writeScreenshotPng is called at the end.
    dopt.captureFrames = !options.screenshot.empty();
    std::string error;
    std::unique_ptr<platform::Display> display = platform::Display::create(runtime, dopt, error);
    if (!display) {
        std::fprintf(stderr, "pellimor2: %s\n", error.c_str());
        return 1;
    }
    runtime.addEventHook([&](const SDL_Event& e) { return display->pointerInput().handle(e); });

    platform::Mixer mixer(runtime.completions(), std::make_unique<platform::SdlAudioOutput>());

    platform::OverlayToast toast(runtime, display->overlay());
    platform::DesktopExtensionSettings native;
    pellimor::Identity::apply(native);
    native.externalRoot = runtime.directories().externalRoot();
    if (!options.archive.empty()) native.archiveSource = options.archive;
    // Captures toast by reference; toast is declared before host and so outlives it.
    native.toast = [&](const std::string& text, double seconds) { toast.show(text, seconds); };
    platform::DesktopExtensionHost host(runtime, native);

    // The game: Main on the runtime's own display list, the framework left to it.
    pellimor::Main::Services services;
    // Plain pointers into display, which must outlive game.
    services.overlay = &display->overlay();
    services.framework = &display->framework();
    pellimor::Main game(runtime, services);
    game.addedToStage();

    int rc = runtime.run(options.frames);
    // A run that ended on the fatal-error screen failed, whatever ended it.
    if (rc == 0 && display->framework().hasFatalError()) rc = 1;
    // The last frame is written even after a failed run. A failed write turns 0 into 1 but keeps
    // an rc that already tells of a failure.
    if (!options.screenshot.empty() && !display->writeScreenshotPng(options.screenshot.string(), error)) {
        std::fprintf(stderr, "pellimor2: screenshot: %s\n", error.c_str());
        return rc == 0 ? 1 : rc;
    }
    return rc;
}

} // namespace

// Usage errors are handled before --help and --version, so "--help --bogus" prints the error and
// returns 2. With both options given, --help wins.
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
    // Catches what the start or the run throws; the locals of runGame are already destroyed when
    // the message is printed.
    try {
        return runGame(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pellimor2: %s\n", e.what());
        // The hint depends only on the environment, not on which exception came: it is added when
        // neither variable is set and --headless wasn't given.
        if (!options.headless && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            std::fprintf(stderr, "pellimor2: no display found; --headless runs without one\n");
        return 1;
    }
}
