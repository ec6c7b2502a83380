#pragma once
#include "com/brackenfold/ExtensionFacade.h"
#include "platform/native/ExtensionBytes.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pellimor {

// The store's services: Play Games sign-in, achievements and saved-game snapshots, and the
// expansion archive (external storage, package name, status and download).
// Events: "ON_SIGN_IN_SUCCESS", "ON_SIGN_IN_FAIL", "ON_SIGN_OUT_SUCCESS", "openSnapshotReady",
// "openSnapshotFailed" (PlayGamesEvent); "EXPANSION_STATUS" (ExpansionStatusEvent);
// "EXPANSION_STATE" (ExpansionStateEvent); "EXPANSION_PROGRESS" (ExpansionProgressEvent);
// "volumeChanged" (VolumeEvent).
class GoogleExtension : public ExtensionFacade {
    struct SingletonEnforcer;

public:
    static constexpr std::string_view EXTENSION_ID = "com.brackenfold.GoogleExtension";

    explicit GoogleExtension(const SingletonEnforcer&);

    // As AndroidCommon::instance, with "GoogleExtension extension is not supported on this platform.".
    static GoogleExtension& instance();
    // Drops the facade and its connection. Tests only.
    static void resetForTests();

    // Whether the device's manufacturer text contains "Android" (case as it is). Touches neither
    // the facade nor the extension.
    static bool isSupported();

    // The native text as a path (an empty path when no text arrives).
    std::filesystem::path getExternalStorageDirectory();
    std::optional<std::string> getPackageName();
    bool isGameHelperAvailable();
    bool isSignedIn();
    // Answered by "ON_SIGN_IN_SUCCESS" or "ON_SIGN_IN_FAIL".
    void silentSignIn();
    void signIn();
    // Answered by "ON_SIGN_OUT_SUCCESS".
    void signOut();
    void reportAchievement(const std::string& id, double percent = 0);
    void showStandardAchievements();
    // Answered by "openSnapshotReady" or "openSnapshotFailed".
    void openSnapshot(const std::string& name);
    // The snapshot's contents with the position at the start, or none.
    std::optional<platform::ExtensionBytes> readSnapshot(const std::string& name);
    void writeSnapshot(const std::string& name, const platform::ExtensionBytes& data, double time);
    // Answered by "EXPANSION_STATUS".
    void getExpansionStatus(std::int32_t mainVersion = 1, std::int32_t patchVersion = 1);
    // Answered by "EXPANSION_STATE" and "EXPANSION_PROGRESS" messages.
    void startExpansionDownload(const std::string& key);

private:
    bool dispatchStatus(const std::string& code, const std::string& level) override;

    static std::shared_ptr<GoogleExtension> sInstance;
};

} // namespace pellimor
