/*
 * Ties the life of a GPU context to everything that depends on it. Resources enter and leave a
 * list through the GpuResource base class, and a loss walks that list to drop handles, while a new
 * context walks it again, from a listener, to restore them. Programs are found by name, and a
 * version number drawn from one process-wide counter tells when a looked-up handle has gone stale.
 * A frame runs from beginFrame() through the painter's batches to endFrame(), which flushes,
 * optionally captures, and presents.
 */
#include "platform/gpu/GpuContext.h"

#include "platform/gpu/GpuResource.h"
#include "platform/gpu/MissingContextError.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Picture.h"
#include "platform/runtime/CompletionQueue.h"
#include "platform/runtime/Diagnostics.h"
#include "platform/runtime/Runtime.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {
// Counts changes to the program lists of every context, so that versions are never shared.
std::uint64_t gProgramChanges = 0;
} // namespace

// A null context is allowed: the resource is then in no list and hears of no loss or restore.
GpuResource::GpuResource(GpuContext* context) : mContext(context) {
    if (mContext) mContext->track(this);
}

// Runs after the derived destructor, so a derived class frees its GPU storage there, as
// IndexBuffer does, while mContext is still set.
GpuResource::~GpuResource() {
    if (mContext) mContext->untrack(this);
}

// Each context starts on a number of its own. If the first context gets 1 and a second gets 2,
// registering a new name in the first moves it to 3, so equal versions imply the same context and
// the same program list.
GpuContext::GpuContext(std::unique_ptr<RenderBackend> backend, CompletionQueue* completions)
    : mBackend(std::move(backend)), mCompletions(completions), mProgramsVersion(++gProgramChanges) {
    if (!mBackend) throw std::invalid_argument("GpuContext needs a backend");
    mPainter = std::make_unique<Painter>(*this);
    // The framework's own restore: runs first among the listeners of its priority.
    addContextListener(ListenerId{this, 1}, kFrameworkRestorePriority, [this] { restoreResources(); });
}

GpuContext::~GpuContext() {
    // The painter was built on *this, so it goes first, while the backend and the resource list
    // still stand.
    mPainter.reset();
    for (GpuResource* r : mResources) {
        r->contextLost(); // the backend goes with this object: nothing may be freed later
        // Detaches the resource, so that its own destructor later does not call untrack() on a
        // dead context.
        r->mContext = nullptr;
    }
    mResources.clear();
}

void GpuContext::track(GpuResource* r) {
    r->mSlot = mResources.size();
    mResources.push_back(r);
}

// Removes in constant time by moving the last entry into the gap: taking B out of [A, B, C, D]
// leaves [A, D, C], with D's slot set to 1. The list therefore does not keep creation order. A
// resource that is not at its recorded slot is left alone, which makes a second call harmless.
void GpuContext::untrack(GpuResource* r) {
    std::size_t slot = r->mSlot;
    if (slot >= mResources.size() || mResources[slot] != r) return;
    mResources[slot] = mResources.back();
    mResources[slot]->mSlot = slot;
    mResources.pop_back();
}

std::string GpuContext::driverInfo() const {
    if (!hasContext()) return "Disposed";
    return mBackend->driverInfo();
}

void GpuContext::require() const {
    if (!hasContext()) throw MissingContextError();
}

// Looked up on every call and not stored, so without a given queue the result follows the current
// runtime; null when there is neither.
CompletionQueue* GpuContext::completions() const {
    if (mCompletions) return mCompletions;
    if (Runtime* rt = Runtime::current()) return &rt->completions();
    return nullptr;
}

void GpuContext::loseContext() {
    if (mLost) return;
    // Set before anything is told of the loss: hasContext() is already false when the handlers
    // run, so a dispose() called from one skips the backend and only clears its handle.
    mLost = true;
    mBackend->loseContext();
    // The handles died with the context, so the list is emptied without destroyProgram(). Whoever
    // registered programs has to register them again, usually from a context listener.
    mPrograms.clear();
    mProgramsVersion = ++gProgramChanges;
    // Copy: a resource may untrack others from its handler.
    std::vector<GpuResource*> resources = mResources;
    for (GpuResource* r : resources)
        r->contextLost();
    mPainter->contextLost();
    mFrameBegun = false;
}

bool GpuContext::createContext() {
    if (!mLost) return true;
    if (!mBackend->createContext()) return false;
    // Cleared before the notice, because listeners register programs and create buffers, and both
    // throw while the context counts as lost.
    mLost = false;
    ++mGeneration;
    // The notice, by priority; listeners added or removed while it runs take effect next time.
    std::vector<Listener> listeners = mListeners;
    // With priorities 0, 10 and 0 added in that order, the second runs first, then the first, then
    // the third.
    std::stable_sort(listeners.begin(), listeners.end(), [](const Listener& a, const Listener& b) {
        return a.priority != b.priority ? a.priority > b.priority : a.order < b.order;
    });
    for (auto& l : listeners) {
        // Compares the order number, which is not reused, and not the id: a listener removed and
        // added again under the same id during the notice counts as new and waits for the next
        // one.
        bool stillThere = std::any_of(mListeners.begin(), mListeners.end(),
                                      [&](const Listener& m) { return m.order == l.order; });
        if (stillThere) guarded("context3DCreate", l.fn);
        if (mLost) break; // lost again while the notice ran
    }
    return true;
}

// A second listener with a known id is ignored, and the first keeps its priority and function. To
// change either, remove the id first.
void GpuContext::addContextListener(ListenerId id, int priority, std::function<void()> listener) {
    for (auto& l : mListeners)
        if (l.id == id) return;
    mListeners.push_back(Listener{id, priority, mListenerOrder++, std::move(listener)});
}

void GpuContext::removeContextListener(ListenerId id) {
    std::erase_if(mListeners, [&](const Listener& l) { return l.id == id; });
}

void GpuContext::restoreResources() {
    // Walks a copy, since a restore may create or destroy resources and so change mResources.
    // Those created meanwhile are not visited in this pass.
    std::vector<GpuResource*> resources = mResources;
    // The check compares addresses only; going through r->mSlot would read an object that may
    // already be destroyed.
    for (GpuResource* r : resources) {
        // A resource destroyed by an earlier one's restore is no longer tracked.
        if (std::find(mResources.begin(), mResources.end(), r) == mResources.end()) continue;
        r->contextRestored();
    }
}

bool GpuContext::hasProgram(std::string_view name) const {
    return programHandle(name) != 0;
}

GpuContext::Handle GpuContext::programHandle(std::string_view name) const {
    for (auto& p : mPrograms)
        if (p.name == name) return p.handle;
    return 0;
}

void GpuContext::registerProgram(std::string_view name, const std::string& vertexSource,
                                 const std::string& fragmentSource) {
    require();
    std::string error;
    // Compiled before the old program is touched, so a failed compile leaves the previous one of
    // that name registered and usable.
    Handle h = mBackend->createProgram(vertexSource, fragmentSource, error);
    if (h == 0) throw std::runtime_error("Program \"" + std::string(name) + "\" failed: " + error);
    deleteProgram(name);
    mPrograms.push_back(Program{std::string(name), h});
    mProgramsVersion = ++gProgramChanges;
}

void GpuContext::deleteProgram(std::string_view name) {
    for (auto it = mPrograms.begin(); it != mPrograms.end(); ++it) {
        if (it->name == name) {
            // The painter hears of it while the handle is still valid; only then is the program
            // destroyed.
            mPainter->programDeleted(it->handle);
            if (hasContext()) mBackend->destroyProgram(it->handle);
            mPrograms.erase(it);
            mProgramsVersion = ++gProgramChanges;
            // Names are unique because registerProgram() deletes first, so one match is enough;
            // the erase has also invalidated `it`.
            return;
        }
    }
}

void GpuContext::beginFrame(float r, float g, float b) {
    if (mFrameBegun || !hasContext()) return;
    mFrameBegun = true;
    // GL limits a clear to the scissor box, so a scissor left from earlier drawing would leave
    // part of the drawable uncleared.
    mBackend->setScissor(false, 0, 0, 0, 0);
    mBackend->setViewport(0, 0, mBackend->drawableWidth(), mBackend->drawableHeight());
    mBackend->clear(r, g, b, 1.0f);
}

void GpuContext::endFrame() {
    if (!hasContext()) {
        mFrameBegun = false;
        return;
    }
    // A frame in which nobody cleared is still presented, as black.
    if (!mFrameBegun) beginFrame(0, 0, 0);
    // The batch has to reach the backend before the capture, and the capture has to come before
    // present(), after which GL no longer guarantees the contents of the back buffer.
    mPainter->flush();
    if (mCapture) {
        int w = mBackend->drawableWidth(), h = mBackend->drawableHeight();
        // The cast makes the whole product size_t. A 640 by 480 drawable takes 1,228,800 bytes.
        mCaptured.resize(static_cast<std::size_t>(w) * h * 4);
        if (mBackend->readPixels(0, 0, w, h, mCaptured.data())) {
            mCapturedWidth = w;
            mCapturedHeight = h;
        }
    }
    mBackend->present();
    mFrameBegun = false;
}

// Works from the copy in memory, so it needs no context and can run after a loss.
bool GpuContext::writeScreenshotPng(const std::string& path, std::string& error) const {
    if (mCapturedWidth <= 0) {
        error = "no frame was captured (the renderer draws no pixels, or no frame was drawn)";
        return false;
    }
    Picture pic;
    pic.width = mCapturedWidth;
    pic.height = mCapturedHeight;
    pic.rgba.assign(mCaptured.begin(),
                    mCaptured.begin() + static_cast<std::ptrdiff_t>(mCapturedWidth) * mCapturedHeight * 4);
    // The drawable is opaque; write it so.
    for (std::size_t i = 3; i < pic.rgba.size(); i += 4)
        pic.rgba[i] = 255;
    return pic.savePng(path, error);
}

bool GpuContext::readPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba) {
    if (!hasContext() || width <= 0 || height <= 0) return false;
    // Quads still waiting in the painter's batch would otherwise be absent from the pixels read.
    mPainter->flush();
    rgba.resize(static_cast<std::size_t>(width) * height * 4);
    return mBackend->readPixels(x, y, width, height, rgba.data());
}

} // namespace platform
