/*
 * Builds the rendering side in dependency order and registers it with the runtime. create() picks
 * a backend, puts the GPU context on it, then makes the framework and overlay that draw through
 * that context, and last the cursors and pointer input. The destructor first unhooks all this from
 * the runtime and then frees the parts in reverse. The runtime must outlive the display, which
 * keeps a reference to it.
 */
#include "platform/display/Display.h"

#include "platform/display/Framework.h"
#include "platform/display/NativeCursors.h"
#include "platform/display/NullCursorBackend.h"
#include "platform/display/SdlCursorBackend.h"
#include "platform/display/SdlPointerInput.h"
#include "platform/gpu/SdlGlContext.h"
#include "platform/gpu/GlesBackend.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/NullBackend.h"
#include "platform/overlay/Overlay.h"
#include "platform/runtime/Runtime.h"

namespace platform {

Display::Display(Runtime& runtime) : mRuntime(runtime) {}

std::unique_ptr<Display> Display::create(Runtime& runtime, const Options& options, std::string& error) {
    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<Display> d(new Display(runtime));
    NativeStage& ns = runtime.nativeStage();
    std::unique_ptr<RenderBackend> backend;
    if (options.nullRenderer) {
        backend = std::make_unique<NullBackend>(ns.stageWidth(), ns.stageHeight());
    } else {
        std::unique_ptr<SdlGlContext> gl;
        if (options.window) {
            gl = SdlGlContext::attach(options.window, error);
        } else {
            SdlGlContext::Options o;
            o.width = ns.stageWidth();
            o.height = ns.stageHeight();
            o.hidden = true;
            gl = SdlGlContext::createWindow(o, error);
            d->mOwnWindow = true;
        }
        if (!gl) return nullptr;
        // Taken before the move below empties gl; the backend owns the context from then on.
        d->mGl = gl.get();
        // A backend constructor that throws is turned into the same error string and null result
        // as the other failures. The early return destroys d while its parts are still null.
        try {
            backend = std::make_unique<GlesBackend>(std::move(gl));
        } catch (const std::exception& e) {
            error = e.what();
            return nullptr;
        }
    }
    d->mGpu = std::make_unique<GpuContext>(std::move(backend), &runtime.completions());
    d->mGpu->setFrameCapture(options.captureFrames);
    d->mFramework = std::make_unique<Framework>(runtime, *d->mGpu);
    d->mOverlay = std::make_unique<Overlay>(runtime, *d->mGpu);
    d->mFramework->setPresentsFrame(false); // the overlay draws last and ends the frame
    runtime.setFramework(d->mFramework.get());
    runtime.setOverlay(d->mOverlay.get());
    std::unique_ptr<CursorBackend> cursors;
    if (options.window)
        cursors = std::make_unique<SdlCursorBackend>();
    else
        cursors = std::make_unique<NullCursorBackend>();
    d->mCursors = std::make_unique<NativeCursors>(std::move(cursors), &runtime);
    // The null renderer has no GL context, so pointer input gets a null window there.
    d->mPointer = std::make_unique<SdlPointerInput>(*d->mFramework, d->mGl ? d->mGl->window() : nullptr);
    if (d->mOwnWindow && d->mGl) {
        // Our own window follows the native stage's size.
        Display* self = d.get();
        // The listener is registered under this object's address, which lets the destructor remove
        // it before the captured pointer goes stale.
        ns.addEventListener(Event::RESIZE, ListenerId{self}, [self](Event&) {
            NativeStage& s = self->mRuntime.nativeStage();
            self->mGl->setWindowSize(s.stageWidth(), s.stageHeight());
        });
    }
    return d;
}

Display::~Display() {
    mRuntime.nativeStage().removeEventListener(Event::RESIZE, ListenerId{this});
    // Cleared only while it is still ours, so a framework installed later by someone else stays in
    // place.
    if (mRuntime.framework() == mFramework.get()) mRuntime.setFramework(nullptr);
    mRuntime.setOverlay(nullptr);
    // Users go before what they use: pointer input refers to the framework, and the overlay and
    // framework both refer to the GPU context.
    mPointer.reset();
    mCursors.reset();
    mOverlay.reset();
    mFramework.reset();
    mGpu.reset();
}

bool Display::writeScreenshotPng(const std::string& path, std::string& error) const {
    return mGpu->writeScreenshotPng(path, error);
}

} // namespace platform
