// The expansion archive: where it lies, and the store's download of it when it is missing.
#include "Main.h"
#include "MainSupport.h"

#include "com/brackenfold/AndroidPermissions.h"
#include "com/brackenfold/GoogleExtension.h"
#include "com/brackenfold/StoreKey.h"
#include "com/brackenfold/events/ExpansionProgressEvent.h"
#include "com/brackenfold/events/ExpansionStateEvent.h"
#include "com/brackenfold/events/ExpansionStatusEvent.h"
#include "core/Assets.h"
#include "log.h"
#include "platform/display/TextField.h"

#include <charconv>
#include <cstdint>
#include <exception>
#include <system_error>

namespace pellimor {

using maindetail::boolText;

namespace {

// A package name is dot-separated identifiers: letters, digits and underscores, no segment empty
// or starting with a digit. Anything else would let the native side steer the archive's path.
bool isPlainPackageName(std::string_view name) {
    if (name.empty() || name.size() > 255) return false;
    bool segmentStart = true;
    for (char c : name) {
        if (c == '.') {
            if (segmentStart) return false;
            segmentStart = true;
            continue;
        }
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && !segmentStart)) return false;
        segmentStart = false;
    }
    return !segmentStart;
}

// The integer a progress part begins with (an optional sign, then digits); 0 when it does not
// begin with a number. Values beyond 64 bits stop at the nearest bound.
std::int64_t leadingInteger(std::string_view text) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (begin != end && *begin == '+') ++begin;
    std::int64_t value = 0;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec == std::errc::result_out_of_range)
        return begin != end && *begin == '-' ? INT64_MIN : INT64_MAX;
    return result.ec == std::errc() ? value : 0;
}

// Texts of the downloader's states; null leaves the shown text.
const char* downloadStateText(std::int32_t state) {
    switch (state) {
    case ExpansionStateEvent::STATE_CONNECTING:
        return "Connecting";
    case ExpansionStateEvent::STATE_PAUSED_NETWORK_UNAVAILABLE:
        return "Network unavailable";
    case ExpansionStateEvent::STATE_PAUSED_BY_REQUEST:
    case ExpansionStateEvent::STATE_PAUSED_WIFI_DISABLED_NEED_CELLULAR_PERMISSION:
    case ExpansionStateEvent::STATE_PAUSED_NEED_CELLULAR_PERMISSION:
    case ExpansionStateEvent::STATE_PAUSED_ROAMING:
        return "Paused";
    case ExpansionStateEvent::STATE_PAUSED_WIFI_DISABLED:
    case ExpansionStateEvent::STATE_PAUSED_NEED_WIFI:
        return "Need Wi-Fi";
    case ExpansionStateEvent::STATE_PAUSED_NETWORK_SETUP_FAILURE:
        return "Network setup failure";
    case ExpansionStateEvent::STATE_FAILED_FETCHING_URL:
        return "Failed fetching URL";
    case ExpansionStateEvent::STATE_FAILED_SDCARD_FULL:
        return "SD Card full!";
    default:
        return nullptr;
    }
}

constexpr platform::ListenerId kStatusHandlerId{&Main::GPMainOBB, 1};
constexpr platform::ListenerId kStateHandlerId{&Main::GPMainOBB, 2};
constexpr platform::ListenerId kProgressHandlerId{&Main::GPMainOBB, 3};

} // namespace

std::optional<std::filesystem::path> Main::getGPMainOBB() {
    if (GPMainOBB) return GPMainOBB;
    GoogleExtension& google = GoogleExtension::instance();
    const std::optional<std::string> package = google.getPackageName();
    if (!package || !isPlainPackageName(*package)) {
        log("[MAIN] package name refused: " + package.value_or(std::string()));
        return std::nullopt;
    }
    const std::filesystem::path external = google.getExternalStorageDirectory();
    if (external.empty()) {
        log("[MAIN] no external storage directory");
        return std::nullopt;
    }
    const std::filesystem::path file =
        external / "Android" / "obb" / *package /
        ("main." + std::to_string(kMainExpansionVersion) + "." + *package + ".obb");
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        GPMainOBB = file;
        return GPMainOBB;
    }
    if (Main* m = current()) m->initDownloadText("expansion file missing");
    if (!google.hasEventListener(ExpansionStatusEvent::EXPANSION_STATUS))
        google.addEventListener(
            ExpansionStatusEvent::EXPANSION_STATUS, kStatusHandlerId,
            [](platform::Event& e) { expansionFilesStatusHandler(static_cast<ExpansionStatusEvent&>(e)); });
    try {
        google.getExpansionStatus(kMainExpansionVersion);
    } catch (const std::exception& e) {
        log(std::string("beginHandler getStatus E!!!!! ") + e.what());
    }
    return std::nullopt;
}

void Main::expansionFilesStatusHandler(ExpansionStatusEvent& event) {
    log("Status:  main: " + boolText(event.main) + " patch: " + boolText(event.patch));
    GoogleExtension& google = GoogleExtension::instance();
    google.removeEventListener(ExpansionStatusEvent::EXPANSION_STATUS, kStatusHandlerId);
    // The main file reported present while it is not at its place: nothing retries.
    if (event.main) return;
    log("start dl");
    google.addEventListener(
        ExpansionProgressEvent::EXPANSION_PROGRESS, kProgressHandlerId,
        [](platform::Event& e) { expansionFilesProgressHandler(static_cast<ExpansionProgressEvent&>(e)); });
    google.addEventListener(ExpansionStateEvent::EXPANSION_STATE, kStateHandlerId, [](platform::Event& e) {
        expansionFilesStateHandler(static_cast<ExpansionStateEvent&>(e));
    });
    bool writable = false;
    try {
        writable =
            AndroidPermissions::instance().checkPermission("android.permission.WRITE_EXTERNAL_STORAGE");
    } catch (const std::exception& e) {
        log(e.what());
    }
    log("PERMISION WRITE: " + boolText(writable));
    if (Main* m = current()) m->initDownloadText();
    google.startExpansionDownload(std::string(storeDownloadKey()));
}

void Main::expansionFilesStateHandler(ExpansionStateEvent& event) {
    log("expansionFilesStateHandler info.state:" + std::to_string(event.state));
    Main* m = current();
    // The text may be gone (the download completed before): only the figure's rule applies then.
    if (const char* text = downloadStateText(event.state); text && m && m->downloadTextField)
        m->downloadTextField->setText(text);
    if (event.state == ExpansionStateEvent::STATE_COMPLETED) {
        log("EXPANSION DOWNLOAD COMPLETED");
        GoogleExtension& google = GoogleExtension::instance();
        google.removeEventListener(ExpansionProgressEvent::EXPANSION_PROGRESS, kProgressHandlerId);
        google.removeEventListener(ExpansionStateEvent::EXPANSION_STATE, kStateHandlerId);
        if (m && m->downloadTextField) {
            m->downloadTextField->removeFromParent(false);
            m->downloadTextField.reset();
        }
        Assets::instance().preloadFiles();
        return;
    }
    if (event.state < ExpansionStateEvent::STATE_COMPLETED)
        bHoubaPaused = false;
    else
        bHoubaPaused = true;
}

void Main::expansionFilesProgressHandler(ExpansionProgressEvent& event) {
    const std::string_view status = event.status;
    const std::size_t first = status.find(';');
    if (first == std::string_view::npos) return;
    const std::size_t second = status.find(';', first + 1);
    if (second == std::string_view::npos || status.find(';', second + 1) != std::string_view::npos) return;
    const std::int64_t done = leadingInteger(status.substr(0, first));
    const std::int64_t total = leadingInteger(status.substr(first + 1, second - first - 1));
    const std::string_view text = status.substr(second + 1);
    Main* m = current();
    if (!m) return;
    if (m->downloadTextField && !text.empty()) m->downloadTextField->setText(text);
    if (total > 0) m->setCoverLogoProgress(static_cast<double>(done) / static_cast<double>(total));
}

} // namespace pellimor
