// The executable: command line, platform start, the game.
#include "platform/runtime/HeadlessRuntime.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    std::uint64_t frames = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--help") {
            std::printf("usage: pellimor2 [--headless] [--frames N] [--version]\n");
            return 0;
        } else if (a == "--version") {
            std::printf("pellimor2 %s\n", PELLIMOR_VERSION);
            return 0;
        } else if (a == "--headless") {
        } else if (a == "--frames" && i + 1 < argc) {
            frames = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::fprintf(stderr, "pellimor2: unknown option '%s' (see --help)\n", a.c_str());
            return 2;
        }
    }
    platform::HeadlessRuntime runtime;
    return runtime.run(frames == 0 ? 60 : frames);
}
