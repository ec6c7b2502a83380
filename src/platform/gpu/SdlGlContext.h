#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

// An OpenGL ES 3.0 context in an SDL window: its own window (hidden for headless and offscreen
// runs), or a window that the runtime made. Without a display SDL's "offscreen" video driver
// (EGL on Mesa) serves. The context can be destroyed and made again to simulate a GPU loss.
class SdlGlContext {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool hidden = true;
        std::string title;
    };

    // The SDL attributes of an ES 3.0 context; set them before making a window that will get one.
    static void setAttributes();
    // The window flags a window needs to get a context (SDL_WINDOW_OPENGL).
    static std::uint32_t windowFlags();
    // Starts SDL's video subsystem when nothing did, falling back to the "offscreen" driver when
    // the default one finds no display. False with a reason.
    static bool initVideo(std::string& error);
    // A window of its own with a context.
    static std::unique_ptr<SdlGlContext> createWindow(const Options& options, std::string& error);
    // A context on a window made with SDL_WINDOW_OPENGL by someone else, who keeps it.
    static std::unique_ptr<SdlGlContext> attach(SDL_Window* window, std::string& error);

    ~SdlGlContext();
    SdlGlContext(const SdlGlContext&) = delete;
    SdlGlContext& operator=(const SdlGlContext&) = delete;

    SDL_Window* window() const { return mWindow; }
    bool hasContext() const { return mContext != nullptr; }
    // Destroys the context: every GL object made on it is gone.
    void destroyContext();
    // Makes a new context (after destroyContext) and makes it current.
    bool makeContext(std::string& error);
    void makeCurrent();
    void swap();
    void drawableSize(int& width, int& height) const;
    // Resizes the window, in window units (only a window of its own is ever resized by us).
    void setWindowSize(int width, int height);

private:
    SdlGlContext(SDL_Window* window, bool ownsWindow);

    SDL_Window* mWindow;
    void* mContext = nullptr;
    bool mOwnsWindow;
};

} // namespace platform
