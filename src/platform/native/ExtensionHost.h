#pragma once
#include "platform/native/ExtensionContext.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class CompletionQueue;

// What stands behind the native extensions: the desktop stand-in (DesktopExtensionHost) or the
// scripted host of the tests (ScriptedExtensionHost). The host of a process is the last one
// constructed and not yet destroyed (current()), whatever order the hosts are destroyed in; ExtensionContext::createExtensionContext opens
// contexts through it. A host outlives nothing it made: its destructor disposes every context it
// opened, so a facade that still holds one gets none for every call. The completion queue (the
// runtime's) must outlive the host.
class ExtensionHost {
public:
    explicit ExtensionHost(CompletionQueue& queue);
    virtual ~ExtensionHost();
    ExtensionHost(const ExtensionHost&) = delete;
    ExtensionHost& operator=(const ExtensionHost&) = delete;

    static ExtensionHost* current();
    // The device's manufacturer text as the current host reports it; empty without a host.
    static std::string deviceManufacturer();

    // A new context for the extension, or null when this host has none of that identifier.
    std::shared_ptr<ExtensionContext> createContext(std::string_view extensionId,
                                                    std::string_view contextType);

    virtual std::string manufacturer() const = 0;

protected:
    // The derived host's part of createContext: null for an extension it does not have; otherwise
    // a context made with makeContext.
    virtual std::shared_ptr<ExtensionContext> openContext(std::string_view extensionId,
                                                          std::string_view contextType) = 0;
    std::shared_ptr<ExtensionContext> makeContext(std::string_view extensionId, std::string_view contextType,
                                                  ExtensionContext::CallHandler handler);
    // The live contexts this host opened, oldest first.
    std::vector<std::shared_ptr<ExtensionContext>> liveContexts() const;
    // Disposes every context this host opened. Derived destructors call it first, so that no call
    // handler or dispose hook runs against a half-destroyed host.
    void disposeContexts();

    CompletionQueue& queue() { return mQueue; }

private:
    CompletionQueue& mQueue;
    std::vector<std::weak_ptr<ExtensionContext>> mContexts;
    // The stack of live hosts, oldest first; the newest is current().
    ExtensionHost* mPrevious = nullptr;
    ExtensionHost* mNext = nullptr;
};

} // namespace platform
