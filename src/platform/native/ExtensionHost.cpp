/*
 * Keeps the live hosts in a linked stack whose newest member is the current one, and tracks the
 * contexts each host opened. createContext leaves the choice of extension to the derived
 * openContext and remembers the result weakly, so the callers own the contexts while the host can
 * still dispose them.
 */
#include "platform/native/ExtensionHost.h"

#include <algorithm>

namespace platform {

namespace {
ExtensionHost* gCurrent = nullptr;
}

ExtensionHost::ExtensionHost(CompletionQueue& queue) : mQueue(queue) {
    mPrevious = gCurrent;
    if (mPrevious) mPrevious->mNext = this;
    gCurrent = this;
}

ExtensionHost::~ExtensionHost() {
    // A derived destructor that has already disposed its contexts leaves an empty list, so this
    // second call does nothing.
    disposeContexts();
    // Hosts may go in any order: this one leaves the stack wherever it stands in it, so that
    // neither the current pointer nor a neighbour's link is left naming it.
    if (mPrevious) mPrevious->mNext = mNext;
    // With hosts A, B, C, destroying B links A to C and C stays current; destroying C, which has
    // no next, makes B current.
    if (mNext)
        mNext->mPrevious = mPrevious;
    else
        gCurrent = mPrevious;
}

ExtensionHost* ExtensionHost::current() {
    return gCurrent;
}

std::string ExtensionHost::deviceManufacturer() {
    return gCurrent ? gCurrent->manufacturer() : std::string();
}

std::shared_ptr<ExtensionContext> ExtensionHost::createContext(std::string_view extensionId,
                                                               std::string_view contextType) {
    // Entries of contexts already gone are dropped at each opening, so the list does not grow with
    // every context ever made.
    std::erase_if(mContexts, [](const std::weak_ptr<ExtensionContext>& c) { return c.expired(); });
    std::shared_ptr<ExtensionContext> context = openContext(extensionId, contextType);
    if (context) mContexts.push_back(context);
    return context;
}

std::shared_ptr<ExtensionContext> ExtensionHost::makeContext(std::string_view extensionId,
                                                             std::string_view contextType,
                                                             ExtensionContext::CallHandler handler) {
    return std::make_shared<ExtensionContext>(std::string(extensionId), std::string(contextType), mQueue,
                                              std::move(handler));
}

std::vector<std::shared_ptr<ExtensionContext>> ExtensionHost::liveContexts() const {
    std::vector<std::shared_ptr<ExtensionContext>> live;
    for (const auto& weak : mContexts)
        if (auto c = weak.lock(); c && !c->isDisposed()) live.push_back(std::move(c));
    return live;
}

void ExtensionHost::disposeContexts() {
    std::vector<std::weak_ptr<ExtensionContext>> contexts;
    // The list is emptied first, so a dispose hook that reaches back into this host cannot disturb
    // the loop.
    contexts.swap(mContexts);
    for (auto& weak : contexts)
        if (auto c = weak.lock()) c->dispose();
}

} // namespace platform
