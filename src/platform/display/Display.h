#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class Framework;
class SdlGlContext;
class GpuContext;
class NativeCursors;
class Overlay;
class Runtime;
class SdlPointerInput;

// The visual half of the platform, made and wired in one call: the GPU context (OpenGL ES in a
// window, or the null renderer), the framework and the overlay as the runtime's frame clients,
// native cursors, and SDL pointer input. The framework is made stopped.
class Display {
public:
    struct Options {
        // The recording null renderer instead of the GPU (no pixels; tests and tools).
        bool nullRenderer = false;
        // A window made by the runtime (with SDL_WINDOW_OPENGL); null: a hidden window of our
        // own the size of the native stage, on SDL's offscreen driver when there is no display.
        SDL_Window* window = nullptr;
        // Keep a copy of every frame, for writeScreenshotPng at exit.
        bool captureFrames = false;
    };

    static std::unique_ptr<Display> create(Runtime& runtime, const Options& options, std::string& error);
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    GpuContext& gpu() { return *mGpu; }
    Framework& framework() { return *mFramework; }
    Overlay& overlay() { return *mOverlay; }
    NativeCursors& cursors() { return *mCursors; }
    // Feeds SDL mouse and finger events to the framework's touches.
    SdlPointerInput& pointerInput() { return *mPointer; }
    // The GL context, null with the null renderer.
    SdlGlContext* glContext() const { return mGl; }

    // Writes the last drawn frame as PNG.
    bool writeScreenshotPng(const std::string& path, std::string& error) const;

private:
    explicit Display(Runtime& runtime);
    Runtime& mRuntime;
    SdlGlContext* mGl = nullptr;
    std::unique_ptr<GpuContext> mGpu;
    std::unique_ptr<Framework> mFramework;
    std::unique_ptr<Overlay> mOverlay;
    std::unique_ptr<NativeCursors> mCursors;
    std::unique_ptr<SdlPointerInput> mPointer;
    bool mOwnWindow = false;
};

} // namespace platform
