#include "Main.h"

#include "NumberText.h"
#include "Pellimor2.h"
#include "States.h"
#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/events/StateChangedEvent.h"
#include "core/Assets.h"
#include "core/Global.h"
#include "display/TimelineShape2.h"
#include "log.h"
#include "platform/audio/Mixer.h"
#include "platform/display/Framework.h"
#include "platform/display/Sprite.h"
#include "platform/gpu/GpuContext.h"
#include "platform/io/LocalStore.h"
#include "platform/overlay/Overlay.h"
#include "platform/runtime/Runtime.h"
#include "scenes/Scene.h"
#include "trace.h"

#include <exception>

namespace pellimor {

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
        trace("_focusZoom: " + numberText(scene->focusZoom()));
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
