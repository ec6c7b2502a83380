#pragma once
// The desktop stand-in for the device's native extensions.
// Does: answers the game's three extensions (common, permissions, games) under the ids the
//   executable gives: keep-awake, resource strings, toasts, a Yes/No box, window state changes,
//   permissions always held, the external root and package name, the expansion archive's status,
//   and a "download" that copies a given archive into place frame by frame.
// Leaves out: every store service (sign-in, achievements, saved-game snapshots answer as
//   unavailable), a real download (the download key is ignored), runtime permission prompts, the
//   device's volume keys and other system events.
#include "platform/native/ExtensionHost.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class ArchiveCopy;
class Runtime;

// What the desktop stand-in needs from the rest of the application. Every function may be left
// empty: the defaults are SDL's (screen saver, message box) and stdout (log); without a toast sink a
// toast is only logged.
struct DesktopExtensionSettings {
    // The root of "external storage": getExternalStorageDirectory answers it, and the expansion
    // archive's place lies under it.
    std::filesystem::path externalRoot;
    // The archive the expansion download copies into place (the command line's --archive); none:
    // the download fails at once.
    std::optional<std::filesystem::path> archiveSource;
    // The device's manufacturer text.
    std::string manufacturer = "Linux";
    // The application as the store knows it, filled in by the executable: the package name (the
    // expansion archive's folder and name carry it), the ids the three extensions answer to (an
    // empty id: that extension is missing), the main version code the archive's name carries until
    // getExpansionStatus names another, and the title of the message box.
    std::string packageName;
    std::string commonExtension;
    std::string permissionsExtension;
    std::string gamesExtension;
    std::int32_t expansionVersion = 0;
    std::string dialogTitle;
    // Shows a toast text for a number of seconds (the overlay).
    std::function<void(const std::string& text, double seconds)> toast;
    // A modal Yes/No question; true for Yes. Closing it without choosing counts as No.
    std::function<bool(const std::string& title, const std::string& message)> messageBox;
    // Keeps the screen on (true) or lets the screen saver run again (false).
    std::function<void(bool keepAwake)> screenSaver;
    // One line for the debug console.
    std::function<void(const std::string& line)> log;
    // Bytes the expansion download copies per frame.
    std::size_t copyChunkBytes = std::size_t(4) << 20;
};

// The three native extensions as a desktop player gets them, under the ids the settings give.
// - the common extension: keep-awake through the screen saver; resource strings from a
//   built-in English table (an unknown id answers the id); toasts logged as "[TOAST] " + text and
//   shown for 2 s; a modal Yes/No box (one at a time) answered by "onAlertDialog" "yes"/"no"; the
//   window minimised or hidden sends "onStateChanged" "STOPPED", restored or shown "RESUMED".
// - the permissions extension: every permission is held; a request answers each name
//   granted; the details screen "opens" at once ("onAppDetailsActivityStarted").
// - the games extension: the external root and the package name; no game services
//   (sign-in answers a failure, a snapshot cannot be opened, nothing is stored or reported); the
//   expansion status by whether the archive is at its place; the download copies the --archive file
//   there (states 3, 4, progress "done;total;Downloading", then 5), or fails with state 16 and a log
//   line without one. The download key is ignored: never logged, never stored.
// Status levels carry no paths, names or keys.
class DesktopExtensionHost : public ExtensionHost {
public:
    static constexpr double TOAST_SECONDS = 2.0;

    // The runtime gives the completion queue and the native stage; it must outlive the host.
    DesktopExtensionHost(Runtime& runtime, DesktopExtensionSettings settings);
    ~DesktopExtensionHost() override;

    std::string manufacturer() const override { return mSettings.manufacturer; }

    // Where the main expansion archive of a version lies:
    // <external root>/Android/obb/<package>/main.<version>.<package>.obb
    std::filesystem::path expansionPath(std::int32_t mainVersion) const;
    bool isDownloading() const { return mDownload != nullptr; }

    // The English texts of the resource ids; an unknown id answers the id itself.
    static std::string resourceString(std::string_view id);

protected:
    std::shared_ptr<ExtensionContext> openContext(std::string_view extensionId,
                                                  std::string_view contextType) override;

private:
    struct Download;
    ExtensionValue callCommon(ExtensionContext& c, std::string_view fn, std::span<const ExtensionValue> args);
    ExtensionValue callPermissions(ExtensionContext& c, std::string_view fn,
                                   std::span<const ExtensionValue> args);
    ExtensionValue callGoogle(ExtensionContext& c, std::string_view fn, std::span<const ExtensionValue> args);
    ExtensionValue unknownFunction(const ExtensionContext& c, std::string_view fn);
    void listenToWindow(const std::shared_ptr<ExtensionContext>& context);
    void startDownload(ExtensionContext& context);
    static void copyStep(std::weak_ptr<Download> download);
    void log(const std::string& line) const;

    Runtime& mRuntime;
    DesktopExtensionSettings mSettings;
    std::shared_ptr<Download> mDownload;
    std::uintptr_t mNextListener = 1;
    bool mDialogOpen = false;
};

} // namespace platform
