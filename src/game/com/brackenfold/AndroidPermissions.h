#pragma once
#include "com/brackenfold/ExtensionFacade.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pellimor {

// Android's runtime permissions and the system's details screen of the application.
// Events: "onRequestPermissionsResult" (RequestPermissionsResultEvent), "onAppDetailsActivityStarted"
// (AppDetailsActivityStartedEvent).
class AndroidPermissions : public ExtensionFacade {
    struct SingletonEnforcer;

public:
    static constexpr std::string_view EXTENSION_ID = "com.brackenfold.AndroidPermissions";

    explicit AndroidPermissions(const SingletonEnforcer&);

    // As AndroidCommon::instance, with "AndroidPermissions extension is not supported on this platform.".
    static AndroidPermissions& instance();
    // Drops the facade and its connection. Tests only.
    static void resetForTests();

    bool checkPermission(const std::string& permission);
    bool shouldShowRequestPermissionRationale(const std::string& permission);
    // The answer arrives later as "onRequestPermissionsResult".
    bool requestPermissions(const std::vector<std::string>& permissions);
    // "onAppDetailsActivityStarted" follows once the screen has opened.
    bool startInstalledAppDetails(const std::optional<std::string>& message,
                                  const std::optional<std::string>& ok = std::nullopt);

private:
    bool dispatchStatus(const std::string& code, const std::string& level) override;

    static std::shared_ptr<AndroidPermissions> sInstance;
};

} // namespace pellimor
