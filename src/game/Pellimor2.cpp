/*
 * Runs the game's root: the title start, level changes, key input and quitting. A level change
 * goes from loadLevel through one frame event to loadLevelAssets, then through the preload
 * callback to loadScene and showScene. Global::currentLevel carries the requested name between
 * these steps, while scene and Global::currentScene hold the result. Key handling depends on
 * whether Global::currentScene is set, and a confirmed quit sets bQuitting before the delayed exit
 * is scheduled.
 */
#include "Pellimor2.h"

#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/events/AlertDialogEvent.h"
#include "core/Assets.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/Debug.h"
#include "gui/Menu.h"
#include "log.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Transitions.h"
#include "platform/animation/Tween.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/TextField.h"
#include "platform/events/KeyboardEvent.h"
#include "platform/runtime/Runtime.h"
#include "scenes/LevelFactory.h"
#include "scenes/Scene.h"
#include "trace.h"

#include <exception>

namespace pellimor {

namespace {

// Null when no runtime is current, which can be the case when the root is destroyed late; callers
// test the result.
platform::NativeStage* nativeStage() {
    platform::Runtime* rt = platform::Runtime::current();
    return rt ? &rt->nativeStage() : nullptr;
}

} // namespace

bool Pellimor2::bStarted = false;
bool Pellimor2::bQuitting = false;

Pellimor2::~Pellimor2() {
    if (platform::NativeStage* ns = nativeStage())
        ns->removeEventListener(platform::KeyboardEvent::KEY_DOWN, this, &Pellimor2::onKey);
}

// The map is built on first use, so a registration made during static initialization finds it
// ready. std::less<> allows lookups by string_view without building a string.
std::map<std::string, Pellimor2::SceneFactory, std::less<>>& Pellimor2::scenes() {
    static std::map<std::string, SceneFactory, std::less<>> registry;
    return registry;
}

void Pellimor2::registerScene(std::string levelName, SceneFactory factory) {
    scenes()[std::move(levelName)] = std::move(factory);
}

bool Pellimor2::hasScene(std::string_view levelName) {
    return scenes().count(levelName) != 0;
}

// An empty factory is passed over here and LevelFactory is asked instead, although hasScene
// answers true for that name.
std::shared_ptr<Scene> Pellimor2::makeScene(std::string_view levelName) {
    if (const auto it = scenes().find(levelName); it != scenes().end() && it->second) return it->second();
    return LevelFactory::make(levelName);
}

void Pellimor2::resetForTests() {
    scenes().clear();
    bStarted = false;
    bQuitting = false;
}

// ------------------------------------------------------------------------------------------------
// Start

void Pellimor2::onAddedToStage() {
    Global& global = Global::instance();
    // sharedFromThis needs the root to be owned by a shared_ptr already, so this cannot move into
    // the constructor.
    global.pellimorRoot = std::static_pointer_cast<Pellimor2>(sharedFromThis());
    Global::currentLevel.clear();
    if (platform::NativeStage* ns = nativeStage())
        ns->addEventListener(platform::KeyboardEvent::KEY_DOWN, this, &Pellimor2::onKey);
    Debug::enableFileLog();
    const std::shared_ptr<platform::TextField>& text = Debug::getMainTextInstance();
    text->setVisible(false);
    text->setTouchable(false);
    addChild(text);
    // The framework draws no statistics display.
    addEventListener(platform::Event::ENTER_FRAME, this, &Pellimor2::init);
}

void Pellimor2::init(platform::EnterFrameEvent&) {
    // Removed first, so the packs are queued on one frame only and not on each one that follows.
    removeEventListener(platform::Event::ENTER_FRAME, this, &Pellimor2::init);
    log("Init start");
    Assets::addAssetFileToPreload("Univerzal");
    Assets::addAssetFileToPreload("Logo");
    // The callback does nothing: given at all, it has the loader call the start gate at the end.
    Assets::instance().preloadFiles([] {});
}

void Pellimor2::startGame() {
    // The flag is class-wide, so even a second root would not start the game again.
    if (bStarted) return;
    bStarted = true;
    // The scene's constructor starts its fade from black before the menu exists.
    std::shared_ptr<Scene> logo = makeScene("Logo");
    // The title does not pass through loadLevel, so its name is recorded by hand. Without it, the
    // next loadLevel would take the level for empty and skip unloading the title.
    Global::currentLevel = "Logo";
    showScene(logo);

    Global& global = Global::instance();
    auto menu = std::make_shared<Menu>();
    menu->addToTarget(*this, 1);
    // The fade runs from this alpha of 0 up to 1, so it must be set before the tween starts.
    menu->setAlpha(0);
    auto fadeIn = std::make_shared<platform::Tween>(static_cast<platform::DisplayObject*>(menu.get()), 1.5,
                                                    platform::Transitions::EASE_IN);
    fadeIn->animate(
        platform::TweenProperty::of<&platform::DisplayObject::alpha, &platform::DisplayObject::setAlpha>(
            static_cast<platform::DisplayObject*>(menu.get())),
        1);
    frameClock().add(fadeIn);
    global.guiMenu = menu;

    // Called after guiMenu is stored, so a scene that looks up the menu in onInit finds it.
    if (scene) scene->onInit();
    Global::onAssetsLoaded();
    log("onUniverzalAssetsLoaded");
    if (platform::Runtime* rt = platform::Runtime::current()) rt->gcHint();
}

// ------------------------------------------------------------------------------------------------
// Level switching

void Pellimor2::loadLevel(std::string_view id) {
    if (id == Global::currentLevel) return;
    // An empty name means nothing was loaded yet, so there is nothing to unload.
    if (!Global::currentLevel.empty()) {
        Global::instance().unloadScene();
        scene.reset();
        log("UNLOAD DONE");
    }
    // loadLevelAssets takes the name from here when it runs. If a second loadLevel comes before
    // that frame, the later name is the one loaded.
    Global::currentLevel = id;
    addEventListener(platform::Event::ENTER_FRAME, this, &Pellimor2::loadLevelAssets);
}

void Pellimor2::loadLevelAssets(platform::EnterFrameEvent&) {
    removeEventListener(platform::Event::ENTER_FRAME, this, &Pellimor2::loadLevelAssets);
    Assets::addAssetFileToPreload(Global::currentLevel);
    // The preload may finish after the root is gone; the weak pointer then makes the callback do
    // nothing.
    std::weak_ptr<Pellimor2> self = std::static_pointer_cast<Pellimor2>(sharedFromThis());
    Assets::instance().preloadFiles([self] {
        if (auto root = self.lock()) root->loadScene();
    });
}

void Pellimor2::loadScene() {
    log("loadScene start: " + Global::currentLevel);
    std::shared_ptr<Scene> next = makeScene(Global::currentLevel);
    if (!next) {
        // No caller names a level outside the fifteen; a name without a class shows nothing.
        log("No scene for the level " + Global::currentLevel);
        return;
    }
    showScene(next);
    // onInit follows showScene, so the scene is already a child of the root and known to Global
    // when it starts.
    next->onInit();
    if (const auto& menu = Global::instance().guiMenu) menu->setVisible(true);
}

// Null clears both references and adds no child; the label callback set for the previous scene
// stays but holds that scene only weakly.
void Pellimor2::showScene(const std::shared_ptr<Scene>& newScene) {
    scene = newScene;
    Global::currentScene = newScene;
    if (!newScene) return;
    // A strong pointer here would let Global::onAnimLabel keep an unloaded scene alive. Labels
    // that arrive after the scene has gone are ignored.
    std::weak_ptr<Scene> weak = newScene;
    Global::onAnimLabel = [weak](platform::DisplayObjectContainer* anim, const std::string& label) {
        if (auto s = weak.lock()) s->onAnimLabel(anim, label);
    };
    addChildAt(newScene, 0);
}

// ------------------------------------------------------------------------------------------------
// Keys and the quit question

void Pellimor2::onKey(platform::KeyboardEvent& event) {
    namespace Keys = platform::Keys;
    const int key = event.keyCode();
    platform::NativeStage* ns = nativeStage();
    if (key == Keys::ESCAPE) {
        // In full screen Escape leaves it, the runtime's own answer; elsewhere it does nothing.
        if (ns && ns->isFullScreen()) return;
        event.preventDefault();
        return;
    }
    // With a scene, the digit 0 acts as the back key too; without one, only the real back key is
    // answered.
    const bool back = key == Keys::BACK || key == Keys::DIGIT_0;
    if (!Global::currentScene) {
        if (key != Keys::BACK) return;
        event.preventDefault();
        event.stopImmediatePropagation();
        if (!bQuitting) askQuitQuestion();
        return;
    }
    if (back) {
        event.preventDefault();
        event.stopImmediatePropagation();
        // Back closes an open menu first. With the menu closed it asks the quit question, or, once
        // quitting is confirmed, opens the menu instead of asking again.
        const std::shared_ptr<Menu>& menu = Global::instance().guiMenu;
        if (menu && menu->isOpen())
            menu->close(true);
        else if (!bQuitting)
            askQuitQuestion();
        else if (menu)
            menu->open(true, true);
    }
    if (key == Keys::F && ns) ns->setFullScreen(!ns->isFullScreen());

    // The remaining keys move the camera, so they need a current scene that allows zoom.
    const auto current = std::dynamic_pointer_cast<Scene>(Global::currentScene);
    if (!current || !current->zoomEnabled()) return;
    switch (key) {
    case Keys::SPACE:
        // Toggles: a focus zoom of 0 becomes zoomFactor, and any other value goes back to 0.
        current->setFocusZoom(current->focusZoom() == 0 ? current->zoomFactor() : 0);
        break;
    // Not limited to zoomFactor: the camera step follows whatever target it is given.
    case Keys::PAGE_UP:
        current->setFocusZoom(0.4);
        break;
    case Keys::PAGE_DOWN:
        current->setFocusZoom(0);
        break;
    case Keys::LEFT:
        current->setFocusX(current->stageCenterX());
        break;
    case Keys::RIGHT:
        current->setFocusX(-current->stageCenterX());
        break;
    case Keys::UP:
        // Up and down pass a step of 0.05 either way, whereas the page keys set a fixed value.
        current->updateFocusZoom(0.05);
        break;
    case Keys::DOWN:
        current->updateFocusZoom(-0.05);
        break;
    default:
        break;
    }
}

void Pellimor2::askQuitQuestion() {
    // AndroidCommon::instance throws where the extension is missing; the question is then only
    // logged as failed and the game goes on.
    try {
        AndroidCommon& common = AndroidCommon::instance();
        // The menu's sign-out question answers through the same event: while another question
        // waits for its answer, asking ours too would let one "yes" quit and sign out at once.
        const platform::ListenerId id = platform::ListenerId::of(this, &Pellimor2::onAlertDialog);
        // Our own listener does not block a repeated question. If only the menu listens, the first
        // test is true and the second is true, so we return without asking.
        if (!common.hasEventListener(AlertDialogEvent::ON_ALERT_DIALOG, id) &&
            common.hasEventListener(AlertDialogEvent::ON_ALERT_DIALOG)) {
            trace("quitQuestion: another question is open");
            return;
        }
        // The facade may outlive the root; the listener holds it weakly.
        std::weak_ptr<Pellimor2> self = std::static_pointer_cast<Pellimor2>(sharedFromThis());
        common.addEventListener(AlertDialogEvent::ON_ALERT_DIALOG, id, [self](platform::Event& e) {
            if (auto root = self.lock()) root->onAlertDialog(static_cast<AlertDialogEvent&>(e));
        });
        common.showAlertDialog(common.getResourceString("quitQuestion"));
    } catch (const std::exception& e) {
        log(e.what());
    }
}

void Pellimor2::onAlertDialog(AlertDialogEvent& event) {
    // Removed before the answer is read, so any answer ends the question and a later one registers
    // afresh.
    AndroidCommon::instance().removeEventListener(AlertDialogEvent::ON_ALERT_DIALOG,
                                                  platform::ListenerId::of(this, &Pellimor2::onAlertDialog));
    if (event.value() != "yes") return;
    bQuitting = true;
    platform::Runtime* rt = platform::Runtime::current();
    if (!rt) return;
    if (Global::currentScene) {
        // The game plays no music track, so only the ambience and the global volume fade.
        Global::stopAllAtmoLoop(0.4);
        Global::setGlobalVolume(0, 0.4);
        // The delay of 400 ms leaves time for the fades above, so a longer fade needs a larger
        // kQuitDelayMs. The callback holds the runtime and not the root, so the exit does not
        // depend on the root still existing.
        rt->setTimeout(kQuitDelayMs, [rt] { rt->requestExit(); });
    } else {
        rt->setTimeout(kQuitDelayWithoutSceneMs, [rt] { rt->requestExit(); });
    }
}

} // namespace pellimor
