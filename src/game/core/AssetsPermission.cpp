// The storage-permission question asked when the archive exists but cannot be opened.
#include "core/Assets.h"

#include "Main.h"
#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/AndroidPermissions.h"
#include "com/brackenfold/events/AppDetailsActivityStartedEvent.h"
#include "com/brackenfold/events/RequestPermissionsResultEvent.h"
#include "core/AssetsSupport.h"
#include "log.h"
#include "trace.h"

namespace pellimor {

using namespace assetsdetail;

namespace {
// The address of a static member serves as a constant owner key, and the numbers 3 and 4 keep the
// two listeners apart. Removal must use the same id as adding.
constexpr platform::ListenerId kPermissionResultId{&Assets::sAssetsPacksToPreload, 3};
constexpr platform::ListenerId kAppDetailsId{&Assets::sAssetsPacksToPreload, 4};
} // namespace

// True means the user has been asked and loading waits for the answer; false means the permission
// is already there, so the archive failed to open for another reason.
bool Assets::onStoragePermissionMissing() {
    AndroidPermissions& permissions = AndroidPermissions::instance();
    const bool granted = permissions.checkPermission(STORAGE_PERMISSION);
    trace(std::string("PERMISION READ: ") + (granted ? "true" : "false"));
    if (granted) return false;
    // The listener is added before the request, so the answer cannot arrive unheard.
    permissions.addEventListener(RequestPermissionsResultEvent::ON_REQUEST_PERMISSIONS_RESULT,
                                 kPermissionResultId, [](platform::Event& e) {
                                     onRequestPermissionsResult(
                                         static_cast<RequestPermissionsResultEvent&>(e));
                                 });
    permissions.requestPermissions({STORAGE_PERMISSION});
    Main::bHoubaPaused = true;
    return true;
}

void Assets::onRequestPermissionsResult(RequestPermissionsResultEvent& event) {
    const auto& results = event.results();
    // The event's own answer is only logged; the decision below rests on a new checkPermission
    // call.
    auto answer = results.find(std::string_view(STORAGE_PERMISSION));
    log(std::string("event.results['android.permission.READ_EXTERNAL_STORAGE'] = ") +
        (answer == results.end() ? "undefined"
         : answer->second        ? "true"
                                 : "false"));
    AndroidPermissions& permissions = AndroidPermissions::instance();
    if (permissions.checkPermission(STORAGE_PERMISSION)) {
        // The listener goes only once the permission is granted. After a refusal it stays, because
        // a repeated request reports back to this same handler.
        permissions.removeEventListener(RequestPermissionsResultEvent::ON_REQUEST_PERMISSIONS_RESULT,
                                        kPermissionResultId);
        // Takes up the preload that waited for the permission, then ends the pause set in
        // onStoragePermissionMissing.
        instance().preloadFiles();
        Main::bHoubaPaused = false;
        return;
    }
    const bool rationale = permissions.shouldShowRequestPermissionRationale(STORAGE_PERMISSION);
    log(std::string("shouldShowRequestPermissionRationale for STORAGE: ") + (rationale ? "true" : "false"));
    // While Android still advises a rationale it can show the question again, so it is asked at
    // once, and this may repeat with each refusal.
    if (rationale) {
        permissions.requestPermissions({STORAGE_PERMISSION});
        return;
    }
    // Android will not advise a rationale here, so the app's details page is opened instead, where
    // the user can grant the permission by hand. The listener is again added first.
    permissions.addEventListener(AppDetailsActivityStartedEvent::ON_APP_DETAILS_ACTIVITY_STARTED,
                                 kAppDetailsId, [](platform::Event& e) {
                                     onAppDetailsActivityStarted(
                                         static_cast<AppDetailsActivityStartedEvent&>(e));
                                 });
    const bool opened = permissions.startInstalledAppDetails(
        AndroidCommon::instance().getResourceString("storagePermission"));
    log(std::string("startInstalledAppDetails: ") + (opened ? "true" : "false"));
}

void Assets::onAppDetailsActivityStarted(AppDetailsActivityStartedEvent&) {
    log("onAppDetailsActivityStarted");
    // Once the details page has started, the app asks to exit with code 0 and does not wait for a
    // grant in this run.
    runtime().requestExit(0);
}

} // namespace pellimor
