#pragma once
#include "Main.h"
#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/AndroidPermissions.h"
#include "com/brackenfold/GoogleExtension.h"
#include "platform/io/Directories.h"
#include "platform/native/DesktopExtensionHost.h"
#include "platform/runtime/SdlRuntime.h"

#include <string>

namespace pellimor {

// Who the game is to the platform under it: its names on the desktop and in the store. The platform
// layer knows none of them; the executable (and a test that stands where it stands) hands them down.
struct Identity {
    // The maker's and the game's names: they place the application storage (SDL's preferences
    // path), and the game's name titles the window and the message box.
    static constexpr const char* kOrganisation = "Brackenfold";
    static constexpr const char* kApplication = "Pellimor 2";
    // The package name under which the store knows the game and files its expansion archive.
    static constexpr const char* kPackageName = "com.brackenfold.pellimor2";

    static void apply(platform::Directories& directories) {
        directories.setApplicationNames(kOrganisation, kApplication);
    }
    static void apply(platform::SdlRuntime::Options& runtime) { runtime.title = kApplication; }
    // The package, the ids of the game's three extensions, its main expansion version and the title.
    static void apply(platform::DesktopExtensionSettings& native) {
        native.packageName = kPackageName;
        native.commonExtension = std::string(AndroidCommon::EXTENSION_ID);
        native.permissionsExtension = std::string(AndroidPermissions::EXTENSION_ID);
        native.gamesExtension = std::string(GoogleExtension::EXTENSION_ID);
        native.expansionVersion = Main::kMainExpansionVersion;
        native.dialogTitle = kApplication;
    }
};

} // namespace pellimor
