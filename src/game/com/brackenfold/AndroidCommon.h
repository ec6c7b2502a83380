#pragma once
#include "com/brackenfold/ExtensionFacade.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pellimor {

// The Android side that has nothing to do with the store: keep-awake, the application's resource
// strings, toasts, Yes/No dialogs and lifecycle changes.
// Events: "onAlertDialog" (AlertDialogEvent), "onStateChanged" (StateChangedEvent).
class AndroidCommon : public ExtensionFacade {
    struct SingletonEnforcer;

public:
    static constexpr std::string_view EXTENSION_ID = "com.brackenfold.AndroidCommon";

    explicit AndroidCommon(const SingletonEnforcer&);

    // The facade, made on first use, which then calls the native "init" once. Throws
    // "AndroidCommon extension is not supported on this platform." while the extension is missing
    // (every read tries again).
    static AndroidCommon& instance();
    // Drops the facade and its connection, so that the next instance() starts anew. Tests only.
    static void resetForTests();

    void keepAwake(bool state);
    std::optional<std::string> getResourceString(const std::string& id);
    bool showToast(const std::optional<std::string>& message, std::int32_t duration = 0);
    // The answer arrives later as "onAlertDialog".
    bool showAlertDialog(const std::optional<std::string>& title = std::nullopt,
                         const std::optional<std::string>& message = std::nullopt);

private:
    bool dispatchStatus(const std::string& code, const std::string& level) override;

    static std::shared_ptr<AndroidCommon> sInstance;
};

} // namespace pellimor
