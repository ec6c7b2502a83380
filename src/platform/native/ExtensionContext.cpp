/*
 * Carries calls to an extension straight through its handler and brings status messages back
 * through the completion queue. A message travels as a queued task that holds the context weakly
 * and re-posts itself until its delay has run out, then becomes a StatusEvent for the listeners.
 * The disposed flag is tested at sending and again at each hop, so disposing also stops messages
 * already under way.
 */
#include "platform/native/ExtensionContext.h"

#include "platform/native/ExtensionHost.h"
#include "platform/runtime/CompletionQueue.h"

namespace platform {

std::shared_ptr<ExtensionContext> ExtensionContext::createExtensionContext(std::string_view extensionId,
                                                                           std::string_view contextType) {
    ExtensionHost* host = ExtensionHost::current();
    return host ? host->createContext(extensionId, contextType) : nullptr;
}

ExtensionContext::ExtensionContext(std::string extensionId, std::string contextType, CompletionQueue& queue,
                                   CallHandler handler)
    : mExtensionId(std::move(extensionId)), mContextType(std::move(contextType)), mQueue(&queue),
      mHandler(std::move(handler)) {}

ExtensionContext::~ExtensionContext() {
    dispose();
}

ExtensionValue ExtensionContext::call(std::string_view function, std::span<const ExtensionValue> args) {
    if (mDisposed || !mHandler) return {};
    // The handler may let go of this context (or dispose it) while it runs: both stay alive until
    // it returns.
    std::shared_ptr<EventDispatcher> keepAlive = weak_from_this().lock();
    // The copy is what runs: dispose clears mHandler, which would otherwise destroy the function
    // object in the middle of its own call.
    CallHandler handler = mHandler;
    return handler(*this, function, args);
}

void ExtensionContext::sendStatus(std::string code, std::string level, unsigned delayFrames) {
    if (mDisposed) return;
    // Held weakly, so a waiting message does not keep alive a context its owner has let go.
    // shared_from_this needs a context owned by a shared pointer.
    std::weak_ptr<ExtensionContext> self = std::static_pointer_cast<ExtensionContext>(shared_from_this());
    // The first hop goes through this context's queue; later hops re-post from the task itself.
    mQueue->post([self, code = std::move(code), level = std::move(level), delayFrames]() mutable {
        schedule(std::move(self), std::move(code), std::move(level), delayFrames);
    });
}

void ExtensionContext::schedule(std::weak_ptr<ExtensionContext> context, std::string code, std::string level,
                                unsigned framesLeft) {
    std::shared_ptr<ExtensionContext> c = context.lock();
    if (!c || c->mDisposed) return;
    // With a delay of 2 the hops see 2, 1 and 0, so delivery comes at the third completion step.
    // The locked pointer keeps the context alive while its listeners run.
    if (framesLeft == 0) {
        c->deliver(code, level);
        return;
    }
    // A task posted during a drain runs at the next frame's completion step.
    c->mQueue->post([context = std::move(context), code = std::move(code), level = std::move(level),
                     framesLeft]() mutable {
        schedule(std::move(context), std::move(code), std::move(level), framesLeft - 1);
    });
}

void ExtensionContext::deliver(const std::string& code, const std::string& level) {
    StatusEvent event(code, level);
    dispatchEvent(event);
}

void ExtensionContext::dispose() {
    if (mDisposed) return;
    // Set before the hook runs, so a hook that calls dispose again returns at once, and one that
    // sends a status has it dropped.
    mDisposed = true;
    mHandler = nullptr;
    if (auto hook = std::move(mDisposeHook)) {
        mDisposeHook = nullptr;
        hook();
    }
}

} // namespace platform
