#pragma once
#include "platform/events/EventDispatcher.h"
#include "platform/gpu/RenderBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CompletionQueue;
class GpuResource;
class Painter;

// The GPU context of the display framework: the backend, the programs registered by name (per
// context: a new context forgets them), the live GPU resources, the notice of a new context with
// listener priorities, and the frame (clear, draw, capture, present).
//
// A loss and a new context can be simulated on every backend with loseContext() and
// createContext(). While lost, driverInfo() reads "Disposed" and GPU work raises
// MissingContextError. When a new context exists, the listeners run by priority, higher first and
// in order of registration within one priority; the framework's own restore of the textures it
// owns is a listener of priority 0 registered first.
class GpuContext {
public:
    using Handle = RenderBackend::Handle;
    static constexpr int kFrameworkRestorePriority = 0;

    explicit GpuContext(std::unique_ptr<RenderBackend> backend, CompletionQueue* completions = nullptr);
    ~GpuContext();
    GpuContext(const GpuContext&) = delete;
    GpuContext& operator=(const GpuContext&) = delete;

    RenderBackend& backend() { return *mBackend; }
    const RenderBackend& backend() const { return *mBackend; }
    Painter& painter() { return *mPainter; }

    bool hasContext() const { return !mLost && mBackend->hasContext(); }
    // The driver's description, or "Disposed" while the context is lost.
    std::string driverInfo() const;
    // Counts contexts: grows by one with every new context.
    std::uint64_t generation() const { return mGeneration; }
    // Raises MissingContextError while no context exists.
    void require() const;

    void loseContext();
    // Makes a new context and sends the notice; false when the backend could make none.
    bool createContext();
    void addContextListener(ListenerId id, int priority, std::function<void()> listener);
    void removeContextListener(ListenerId id);

    // --- programs by name (GLSL ES 3.00, see RenderBackend for the conventions) ---
    bool hasProgram(std::string_view name) const;
    // Compiles and registers, replacing a program of that name. Raises std::runtime_error with the
    // compiler's reason on failure, MissingContextError without a context.
    void registerProgram(std::string_view name, const std::string& vertexSource,
                         const std::string& fragmentSource);
    void deleteProgram(std::string_view name);
    Handle programHandle(std::string_view name) const; // 0 when unknown
    // Changes whenever a program is registered or deleted and with every loss, and no two contexts
    // share a value: a handle looked up by name stays right while this stays the same.
    std::uint64_t programsVersion() const { return mProgramsVersion; }

    // Where asynchronous completions go; the current runtime's queue when none was given.
    CompletionQueue* completions() const;
    void setCompletions(CompletionQueue* queue) { mCompletions = queue; }

    // --- frames ---
    // Clears the drawable once per frame (later calls in the same frame do nothing).
    void beginFrame(float r, float g, float b);
    bool frameBegun() const { return mFrameBegun; }
    // Finishes the painter's batch, keeps a copy of the picture when capturing, and presents.
    void endFrame();
    // Keeps a copy of every finished frame, for a screenshot at exit.
    void setFrameCapture(bool on) { mCapture = on; }
    bool hasCapturedFrame() const { return mCapturedWidth > 0; }
    // Writes the last captured frame as PNG.
    bool writeScreenshotPng(const std::string& path, std::string& error) const;
    // The drawn picture now, as RGBA rows from the top; false when the backend draws no pixels.
    bool readPixels(int x, int y, int width, int height, std::vector<std::uint8_t>& rgba);
    int drawableWidth() const { return mBackend->drawableWidth(); }
    int drawableHeight() const { return mBackend->drawableHeight(); }

private:
    friend class GpuResource;
    void track(GpuResource* r);
    void untrack(GpuResource* r);
    void restoreResources();

    struct Program {
        std::string name;
        Handle handle;
    };
    struct Listener {
        ListenerId id;
        int priority;
        std::uint64_t order;
        std::function<void()> fn;
    };

    std::unique_ptr<RenderBackend> mBackend;
    std::unique_ptr<Painter> mPainter;
    CompletionQueue* mCompletions;
    std::vector<GpuResource*> mResources;
    std::vector<Program> mPrograms;
    std::vector<Listener> mListeners;
    std::uint64_t mListenerOrder = 0;
    std::uint64_t mGeneration = 1;
    std::uint64_t mProgramsVersion;
    bool mLost = false;
    bool mFrameBegun = false;
    bool mCapture = false;
    std::vector<std::uint8_t> mCaptured;
    int mCapturedWidth = 0, mCapturedHeight = 0;
};

} // namespace platform
