/*
 * Puts an OpenGL ES 3.0 context on an SDL window, either one made here or one handed in, and swaps
 * its frames. Both ways set the GL attributes before SDL makes the context, because SDL reads them
 * at that moment, and then share makeContext. Destroying and remaking the context keeps the
 * window; in between, makeCurrent and swap do nothing.
 */
#include "platform/gpu/SdlGlContext.h"

#include <SDL.h>

namespace platform {

void SdlGlContext::setAttributes() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

std::uint32_t SdlGlContext::windowFlags() {
    return SDL_WINDOW_OPENGL;
}

bool SdlGlContext::initVideo(std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    // The second try replaces SDL's error text, so the first reason is saved here for a message
    // that names both.
    std::string first = SDL_GetError();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    error = "no video driver: " + first + "; offscreen: " + SDL_GetError();
    return false;
}

namespace {
// Holds one reference to SDL's GL library for the run, so that the driver is not unloaded and
// loaded again with every window (and stays loaded for leak reports to name it).
void keepGlLibrary() {
    static bool kept = false;
    // SDL counts loads, so a reference that is never given back keeps the library in memory. After
    // a failed load the next call tries again.
    if (!kept) kept = SDL_GL_LoadLibrary(nullptr) == 0;
}
} // namespace

SdlGlContext::SdlGlContext(SDL_Window* window, bool ownsWindow) : mWindow(window), mOwnsWindow(ownsWindow) {}

std::unique_ptr<SdlGlContext> SdlGlContext::createWindow(const Options& options, std::string& error) {
    // The video subsystem started here stays up for the run (SDL_Quit at exit ends it).
    if (!initVideo(error)) return nullptr;
    setAttributes();
    Uint32 flags = SDL_WINDOW_OPENGL | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    keepGlLibrary();
    SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                     options.width > 0 ? options.width : 1,
                                     options.height > 0 ? options.height : 1, flags);
    if (!w) {
        error = std::string("cannot make a window: ") + SDL_GetError();
        return nullptr;
    }
    // The object owns the window from here on, so when makeContext fails its destructor also
    // destroys the window.
    std::unique_ptr<SdlGlContext> c(new SdlGlContext(w, true));
    if (!c->makeContext(error)) return nullptr;
    return c;
}

std::unique_ptr<SdlGlContext> SdlGlContext::attach(SDL_Window* window, std::string& error) {
    if (!window) {
        error = "no window";
        return nullptr;
    }
    setAttributes();
    keepGlLibrary();
    // Without ownership a failure below leaves the caller's window alone.
    std::unique_ptr<SdlGlContext> c(new SdlGlContext(window, false));
    if (!c->makeContext(error)) return nullptr;
    return c;
}

SdlGlContext::~SdlGlContext() {
    // The context goes first because unbinding it still needs the window.
    destroyContext();
    if (mOwnsWindow && mWindow) SDL_DestroyWindow(mWindow);
}

void SdlGlContext::destroyContext() {
    if (!mContext) return;
    SDL_GL_MakeCurrent(mWindow, nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(mContext));
    mContext = nullptr;
}

bool SdlGlContext::makeContext(std::string& error) {
    if (mContext) return true;
    // SDL holds these attributes globally, not per window, so other code may have changed them
    // since the window was made.
    setAttributes();
    SDL_GLContext c = SDL_GL_CreateContext(mWindow);
    if (!c) {
        error = std::string("cannot make an OpenGL ES 3.0 context: ") + SDL_GetError();
        return false;
    }
    mContext = c;
    SDL_GL_MakeCurrent(mWindow, c);
    // Applies to the current context, so it must follow SDL_GL_MakeCurrent and be repeated for a
    // new context. Zero means swaps do not wait for the display's refresh.
    SDL_GL_SetSwapInterval(0);
    return true;
}

void SdlGlContext::makeCurrent() {
    if (mContext) SDL_GL_MakeCurrent(mWindow, static_cast<SDL_GLContext>(mContext));
}

void SdlGlContext::swap() {
    if (mContext) SDL_GL_SwapWindow(mWindow);
}

void SdlGlContext::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(mWindow, &width, &height);
    if (width <= 0 || height <= 0) SDL_GetWindowSize(mWindow, &width, &height);
}

void SdlGlContext::setWindowSize(int width, int height) {
    SDL_SetWindowSize(mWindow, width, height);
}

} // namespace platform
