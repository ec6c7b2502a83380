#include "Main.h"

#include "NumberText.h"
#include "Pellimor2.h"
#include "States.h"
#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/AndroidPermissions.h"
#include "com/brackenfold/GoogleExtension.h"
#include "com/brackenfold/StoreKey.h"
#include "com/brackenfold/events/ExpansionProgressEvent.h"
#include "com/brackenfold/events/ExpansionStateEvent.h"
#include "com/brackenfold/events/ExpansionStatusEvent.h"
#include "com/brackenfold/events/PlayGamesEvent.h"
#include "com/brackenfold/events/StateChangedEvent.h"
#include "core/Assets.h"
#include "core/Global.h"
#include "display/TimelineShape2.h"
#include "embedded/EmbeddedArt.h"
#include "gui/Menu.h"
#include "log.h"
#include "platform/audio/Mixer.h"
#include "platform/display/Framework.h"
#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/gpu/GpuContext.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/LocalStore.h"
#include "platform/overlay/Overlay.h"
#include "platform/runtime/Runtime.h"
#include "scenes/Scene.h"
#include "trace.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <exception>
#include <system_error>

namespace pellimor {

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

std::string boolText(bool v) {
    return v ? "true" : "false";
}

// The figure's children: picture, position, and the alpha at build.
struct HoubaPart {
    const char* picture;
    double x, y;
};
constexpr std::array<HoubaPart, 11> kHoubaParts{{
    {"_0A", 133, 88}, // the bar's background
    {"_0B", 133, 88}, // the bar's fill, shown through the mask
    {"_0B", 133, 88}, // the fill's mask, scaled horizontally by the progress
    {"_1", 38, 59},   // frames 1 to 8
    {"_2", 38, 51},
    {"_3", 34, 44},
    {"_4", 27, 51},
    {"_5", 30, 50},
    {"_6", 36, 61},
    {"_7", 38, 50},
    {"_8", 34, 53},
}};
constexpr int kFirstFrame = 3;
constexpr int kLastFrame = 10;
constexpr int kMaskIndex = 2;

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

double Main::mScaleFactor = 1;
bool Main::bHoubaPaused = false;
bool Main::GPSigning = false;
std::optional<std::filesystem::path> Main::GPMainOBB;

Main::Main(platform::Runtime& runtime) : Main(runtime, Services{}) {}

Main::Main(platform::Runtime& runtime, Services services)
    : mRuntime(runtime), mServices(std::move(services)), mPrevious(Global::main),
      mEnterFrame(platform::Event::ENTER_FRAME) {
    Global::main = this;
    runtime.nativeStage().addEventListener(platform::Event::ENTER_FRAME, this, &Main::onNativeEnterFrame);
}

Main::~Main() {
    platform::NativeStage& ns = mRuntime.nativeStage();
    ns.removeEventListener(platform::Event::ENTER_FRAME, this, &Main::onNativeEnterFrame);
    ns.removeEventListener(platform::Event::RESIZE, this, &Main::onResize);
    if (mSprite) mSprite->removeFromParent(false);
    if (Global::main == this) Global::main = mPrevious;
}

Main* Main::current() {
    return Global::main;
}

void Main::resetForTests() {
    GPMainOBB.reset();
    bHoubaPaused = false;
    GPSigning = false;
    mScaleFactor = 1;
}

platform::NativeStage& Main::stage() {
    return mRuntime.nativeStage();
}

platform::LocalStore Main::GPSO() {
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) throw std::logic_error("no runtime for the login store");
    return platform::LocalStore("login", rt->directories());
}

void Main::onNativeEnterFrame(platform::Event&) {
    mEnterFrame.resetPropagation();
    dispatchEvent(mEnterFrame);
}

// ------------------------------------------------------------------------------------------------
// The road to the first scene

void Main::addedToStage() {
    if (mSprite) return;
    mSprite = std::make_shared<platform::Sprite>();
    if (mServices.overlay) mServices.overlay->root().addChild(mSprite);
    preinit();
}

void Main::preinit() {
    platform::NativeStage& ns = stage();
    // The native stage is always aligned to the top left and unscaled: its units are pixels.
    ns.setFrameRate(60);
    try {
        AndroidCommon::instance().keepAwake(true);
    } catch (const std::exception& e) {
        log(e.what());
    }
    mScaleFactor = ns.contentScaleFactor();
    trace("contentsScaleFactor: " + numberText(mScaleFactor));
    // The audio output plays as media playback; the desktop's device has no other mode.
    LoaderIntro = std::make_shared<platform::Sprite>();
    addEventListener(platform::Event::ENTER_FRAME, this, &Main::onUpdateHouba);
    init();
}

void Main::init() {
    platform::NativeStage& ns = stage();
    if (static_cast<double>(ns.stageWidth()) / ns.stageHeight() < 1.6) Global::sFullHD = false;
    addLoadedLogo();
    ns.addEventListener(platform::Event::RESIZE, this, &Main::onResize);
    // The runtime offers no game controllers.
    log("[GameInput] supported: false devices: 0");
    Global::main = this;
    addEventListener(platform::Event::ENTER_FRAME, this, &Main::initRenderer);
}

void Main::initRenderer(platform::Event&) {
    removeEventListener(platform::Event::ENTER_FRAME, this, &Main::initRenderer);
    twTime = 0;
    // Touches arrive as individual points and the framework restores a lost context itself; it
    // runs at full resolution, without GPU error checks and without anti-aliasing.
    mRenderer = mServices.framework;
    if (!mRenderer) {
        log("[MAIN] no display framework");
        return;
    }
    mRenderer->start();
    updateViewport(stage().stageWidth(), stage().stageHeight());
    // The framework reports its root once it has its GPU context, after this frame.
    mRuntime.post([this, alive = std::weak_ptr<void>(mAlive)] {
        if (!alive.expired()) createRoot();
    });
    try {
        listenTo(AndroidCommon::instance(), StateChangedEvent::ON_STATE_CHANGED, &Main::onStateChanged);
    } catch (const std::exception& e) {
        log(e.what());
    }
}

void Main::createRoot() {
    if (mRoot || !mRenderer) return;
    platform::GpuContext& gpu = mRenderer->gpu();
    if (!gpu.hasContext()) {
        gpu.addContextListener(platform::ListenerId{this, 1}, -1,
                               [this, alive = std::weak_ptr<void>(mAlive)] {
                                   if (alive.expired()) return;
                                   mRenderer->gpu().removeContextListener(platform::ListenerId{this, 1});
                                   createRoot();
                               });
        return;
    }
    mRoot = std::make_shared<Pellimor2>();
    mRenderer->stage().addChild(mRoot);
    onRootCreated();
}

void Main::onRootCreated() {
    mRoot->onAddedToStage();
}

void Main::onReadyToStart() {
    bool contextLost = false;
    platform::Framework* framework = mRenderer ? mRenderer : platform::Framework::current();
    if (framework) {
        const std::string driver = framework->gpu().driverInfo();
        contextLost = driver.empty() || driver == "Disposed";
    }
    const bool ready = !GPSigning && Assets::hasInstance() && Assets::instance().isNotPreloading() &&
                       Assets::isFileLoaded("Univerzal") && !contextLost;
    if (!ready) {
        trace("GP: not yet ready to start!");
        return;
    }
    // The shape program exists before the first scene is made.
    TimelineShape2::registerPrograms();
    ++mStartsAllowed;
    if (LoaderIntro && twTime == 0) {
        twDuration = kFadeOutMs;
        twTime = mRuntime.runTimeMs() + kFadeOutMs;
        addEventListener(platform::Event::ENTER_FRAME, this, &Main::onRemoveIntro);
    }
}

void Main::onStartGame(platform::Event&) {
    removeEventListener(platform::Event::ENTER_FRAME, this, &Main::onStartGame);
    trace("onStartGame");
    if (const auto& root = Global::instance().pellimorRoot) root->startGame();
}

// ------------------------------------------------------------------------------------------------
// Loader screen

std::span<const std::uint8_t> Main::builtInPicture(std::string_view name) {
    return embeddedPicture(name);
}

std::shared_ptr<platform::DisplayObject> Main::loaderPicture(std::string_view name) {
    const std::span<const std::uint8_t> bytes =
        mServices.pictures ? mServices.pictures(name) : builtInPicture(name);
    if (!bytes.empty() && mServices.overlay) {
        try {
            return mServices.overlay->imageFromBytes(bytes.data(), bytes.size());
        } catch (const std::exception& e) {
            log(std::string("[MAIN] loader picture ") + std::string(name) + ": " + e.what());
        }
    }
    return std::make_shared<platform::Sprite>();
}

void Main::addLoadedLogo() {
    if (LoaderIntro && mSprite && !LoaderIntro->parent()) mSprite->addChildAt(LoaderIntro, 0);
    if (!LoaderHouba) addEventListener(platform::Event::ENTER_FRAME, this, &Main::onUpdateHouba);
}

bool Main::isLoaderFigureShown() const {
    return LoaderHouba || hasEventListener(platform::Event::ENTER_FRAME,
                                           platform::ListenerId::of(this, &Main::onUpdateHouba));
}

void Main::removeLoaderHouba() {
    if (!LoaderHouba) return;
    removeEventListener(platform::Event::ENTER_FRAME, this, &Main::onUpdateHouba);
    LoaderHouba->removeFromParent(false);
    LoaderHouba->removeChildren();
    LoaderHouba.reset();
}

void Main::buildHouba() {
    LoaderHouba = std::make_shared<platform::Sprite>();
    for (std::size_t i = 0; i < kHoubaParts.size(); ++i) {
        std::shared_ptr<platform::DisplayObject> part = loaderPicture(kHoubaParts[i].picture);
        part->setX(kHoubaParts[i].x);
        part->setY(kHoubaParts[i].y);
        if (static_cast<int>(i) > kFirstFrame) part->setAlpha(0);
        LoaderHouba->addChild(part);
    }
    const std::shared_ptr<platform::DisplayObject>& mask = LoaderHouba->getChildAt(kMaskIndex);
    mask->setScaleX(0);
    LoaderHouba->getChildAt(1)->setMask(mask);
    houbaBmp = kFirstFrame;
    // Frame 1 stands its full time before the first step.
    houbaTime = mRuntime.runTimeMs() + kHoubaFrameMs;
    if (mSprite) mSprite->addChild(LoaderHouba);
    layoutLoader();
    if (downloadTextField && mSprite) mSprite->addChild(downloadTextField);
}

void Main::layoutLoader() {
    if (!LoaderHouba) return;
    const platform::NativeStage& ns = stage();
    const double s = ns.stageWidth() / kLayoutWidth;
    LoaderHouba->setScale(s);
    LoaderHouba->setX(0);
    LoaderHouba->setY(0);
    const double w = LoaderHouba->width();
    const double h = LoaderHouba->height();
    LoaderHouba->setX(ns.stageWidth() - w - 60 * s);
    LoaderHouba->setY(ns.stageHeight() - h - 60 * s);
    if (downloadTextField) {
        downloadTextField->setScale(s);
        downloadTextField->setX(LoaderHouba->x() + w - 270 * s);
        downloadTextField->setY(LoaderHouba->y() + h + 30 * s);
    }
}

void Main::onUpdateHouba(platform::Event&) {
    if (!LoaderHouba) buildHouba();
    const double now = mRuntime.runTimeMs();
    if (bHoubaPaused || now <= houbaTime) return;
    LoaderHouba->getChildAt(houbaBmp)->setAlpha(0);
    houbaBmp = houbaBmp >= kLastFrame ? kFirstFrame : houbaBmp + 1;
    LoaderHouba->getChildAt(houbaBmp)->setAlpha(1);
    houbaTime = now + kHoubaFrameMs;
}

void Main::setCoverLogoProgress(double value) {
    // A negative value would mirror the mask, a NaN leave it undefined.
    mCoverLogoProgress = std::isnan(value) ? 0.1 : std::clamp(value + 0.1, 0.0, 1.0);
    if (!LoaderHouba || LoaderHouba->numChildren() < 3) return;
    LoaderHouba->getChildAt(kMaskIndex)->setScaleX(mCoverLogoProgress);
}

void Main::initDownloadText(const std::optional<std::string>& text) {
    log("initDownloadText " + text.value_or("null") + " " + (LoaderHouba ? "[object Sprite]" : "null"));
    if (!downloadTextField) {
        downloadTextField = std::make_shared<platform::TextField>(300, 30, text.value_or("connecting"),
                                                                  "sans", 24, 0xFFFFFF, true);
        downloadTextField->setHAlign(platform::HAlign::Right);
        downloadTextField->setAlpha(0.6);
        downloadTextField->setTouchable(false);
        if (LoaderHouba && mSprite) {
            layoutLoader();
            mSprite->addChild(downloadTextField);
            trace("addChild(downloadTextField);");
        }
        return;
    }
    if (text) downloadTextField->setText(*text);
}

void Main::onRemoveIntro(platform::Event&) {
    const double a = (twTime - mRuntime.runTimeMs()) / twDuration;
    if (LoaderIntro) LoaderIntro->setAlpha(a);
    if (LoaderHouba) LoaderHouba->setAlpha(a);
    if (a > 0) return;
    twTime = 0;
    removeEventListener(platform::Event::ENTER_FRAME, this, &Main::onRemoveIntro);
    removeEventListener(platform::Event::ENTER_FRAME, this, &Main::onUpdateHouba);
    if (LoaderIntro) LoaderIntro->removeFromParent(false);
    if (LoaderHouba) LoaderHouba->removeFromParent(false);
    LoaderIntro.reset();
    LoaderHouba.reset();
    addEventListener(platform::Event::ENTER_FRAME, this, &Main::onStartGame);
}

// ------------------------------------------------------------------------------------------------
// Expansion archive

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

// ------------------------------------------------------------------------------------------------
// Sign-in at start

void Main::GPSignIn(bool force) {
    GoogleExtension& google = GoogleExtension::instance();
    trace("GPSignIn-> IS SIGNED: " + boolText(google.isSignedIn()));
    platform::LocalStore login = GPSO();
    if (!force && !login.getBool("wantLogin")) return;
    login.setBool("wantLogin", true);
    if (!google.isGameHelperAvailable()) {
        AndroidCommon::instance().showToast(std::string("Play Games services unavailable!"));
        return;
    }
    listenTo(google, PlayGamesEvent::ON_SIGN_IN_SUCCESS, &Main::GPSonSignInSuccess);
    listenTo(google, PlayGamesEvent::ON_SIGN_IN_FAIL, &Main::GPSonSignInFail);
    if (!google.hasEventListener(PlayGamesEvent::ON_OPEN_SNAPSHOT_READY)) {
        listenTo(google, PlayGamesEvent::ON_OPEN_SNAPSHOT_READY, &Main::GPSonSnapshotOpen);
        listenTo(google, PlayGamesEvent::ON_OPEN_SNAPSHOT_FAILED, &Main::GPSonSnapshotOpen);
    }
    GPSigning = true;
    google.silentSignIn();
}

void Main::removeSignInHandlers() {
    GoogleExtension& google = GoogleExtension::instance();
    google.removeEventListener(PlayGamesEvent::ON_SIGN_IN_SUCCESS, this, &Main::GPSonSignInSuccess);
    google.removeEventListener(PlayGamesEvent::ON_SIGN_IN_FAIL, this, &Main::GPSonSignInFail);
}

void Main::GPSonSignInSuccess(PlayGamesEvent& event) {
    trace("GPSonSignInSuccess: " + event.type() + " GPSigning: " + boolText(GPSigning));
    GPSigning = false;
    onReadyToStart();
    removeSignInHandlers();
    GoogleExtension::instance().openSnapshot(Global::saveFileName);
}

void Main::GPSonSignInFail(PlayGamesEvent& event) {
    trace("GPSonSignInFail: " + event.type() + " " + event.value);
    GPSigning = false;
    onReadyToStart();
    if (event.value == "CANCEL") {
        try {
            const std::uint8_t one = 1;
            platform::atomicReplace(mRuntime.directories().applicationStorage() / ".noLogin",
                                    std::span<const std::uint8_t>(&one, 1));
        } catch (const std::exception& e) {
            log(std::string("[MAIN] .noLogin: ") + e.what());
        }
    } else {
        AndroidCommon& common = AndroidCommon::instance();
        common.showToast(common.getResourceString("loginFailed"));
    }
    removeSignInHandlers();
}

void Main::GPSonSnapshotOpen(PlayGamesEvent& event) {
    trace("GPSonSnapshotOpen: " + event.type() + " " + event.value + " GPSigning: " + boolText(GPSigning));
    // One rule for every reader of the cloud copy: the save record's answer only, its first number
    // merged into the menu's slots, or into maxLevel while there is no menu yet.
    Menu::onSnapshotAnswer(event);
}

// ------------------------------------------------------------------------------------------------
// Pause, resume, resize

void Main::onStateChanged(StateChangedEvent& event) {
    if (event.value() == "STOPPED")
        deactivate();
    else if (event.value() == "RESUMED")
        activate();
}

void Main::deactivate() {
    if (bPaused) return;
    log("DEACTIVATE");
    if (mRenderer) {
        Global::autosave();
        if (platform::Mixer* mixer = platform::Mixer::instance()) mixer->setVolume(0);
        mRuntime.pause();
    }
    bPaused = true;
}

void Main::activate() {
    if (!bPaused) return;
    trace("ACTIVATE");
    if (platform::Mixer* mixer = platform::Mixer::instance()) mixer->setVolume(States::masterVolume);
    mRuntime.resume();
    bPaused = false;
}

void Main::onResize(platform::Event& event) {
    if (const auto scene = std::dynamic_pointer_cast<Scene>(Global::currentScene))
        trace("_focusZoom: " + numberText(scene->_focusZoom));
    if (mRenderer) {
        updateViewport(stage().stageWidth(), stage().stageHeight());
        event.stopImmediatePropagation();
    }
    if (LoaderHouba) layoutLoader();
}

void Main::updateViewport(int width, int height) {
    if (!mRenderer) return;
    const double c = stage().contentScaleFactor();
    mRenderer->stage().setStageSize(width * c / mScaleFactor, height * c / mScaleFactor);
    mRenderer->setViewport(0, 0, width, height);
    Global::onResize();
}

} // namespace pellimor
