#pragma once
#include "platform/events/EventDispatcher.h"
#include "platform/native/ExtensionValue.h"
#include "platform/native/StatusEvent.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class CompletionQueue;

// The connection to one native extension. Calls are synchronous, by function name, with typed
// arguments and a typed result. The extension answers later through status messages, which the
// context dispatches as StatusEvent ("status") on the game thread at the frame's completion step:
// in the order sent, never inside the call that caused them, also while the runtime is paused.
//
// Contexts are made by an ExtensionHost and are always owned by shared pointers. A disposed context
// (its owner let it go, or its host went away) answers every call with none and drops its status
// messages. Use from the game thread only.
class ExtensionContext : public EventDispatcher {
public:
    using CallHandler = std::function<ExtensionValue(ExtensionContext&, std::string_view function,
                                                     std::span<const ExtensionValue>)>;

    // Opens a context through the current host (ExtensionHost::current()); null when there is no
    // host or the host has no extension of that identifier.
    static std::shared_ptr<ExtensionContext> createExtensionContext(std::string_view extensionId,
                                                                    std::string_view contextType);

    // For hosts: `queue` is where status messages wait for the completion step, `handler` answers calls.
    ExtensionContext(std::string extensionId, std::string contextType, CompletionQueue& queue,
                     CallHandler handler);
    ~ExtensionContext() override;

    const std::string& extensionId() const { return mExtensionId; }
    const std::string& contextType() const { return mContextType; }

    ExtensionValue call(std::string_view function, std::span<const ExtensionValue> args);
    ExtensionValue call(std::string_view function, std::initializer_list<ExtensionValue> args = {}) {
        return call(function, std::span<const ExtensionValue>(args.begin(), args.size()));
    }

    // The extension's side: queues a status message. It is dispatched at the completion step of the
    // frame after `delayFrames` further frames (0: the next completion step).
    void sendStatus(std::string code, std::string level, unsigned delayFrames = 0);

    // Cuts the connection: later calls answer none, queued and later status messages are dropped.
    // Runs the dispose hook once.
    void dispose();
    bool isDisposed() const { return mDisposed; }
    // What the host undoes when the context goes (listeners it placed for this context, say).
    void setDisposeHook(std::function<void()> hook) { mDisposeHook = std::move(hook); }

private:
    void deliver(const std::string& code, const std::string& level);
    static void schedule(std::weak_ptr<ExtensionContext> context, std::string code, std::string level,
                         unsigned framesLeft);

    std::string mExtensionId;
    std::string mContextType;
    CompletionQueue* mQueue;
    CallHandler mHandler;
    std::function<void()> mDisposeHook;
    bool mDisposed = false;
};

} // namespace platform
