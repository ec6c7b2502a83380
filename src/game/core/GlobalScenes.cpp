// Fades to black and scene changes of Global.
#include "core/Global.h"

#include "Pellimor2.h"
#include "core/Assets.h"
#include "core/FrameClock.h"
#include "display/Hvezdy.h"
#include "display/ISensor.h"
#include "gui/Menu.h"
#include "log.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Transitions.h"
#include "platform/animation/Tween.h"
#include "platform/display/Framework.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/runtime/Runtime.h"
#include "scenes/Scene.h"
#include "trace.h"

namespace pellimor {

namespace {

// Runs the fade quad and the replacement of one scene by the next. A timed fade ends in onZatmeni,
// which loads the named scene, loads a menu slot or signals the current scene. loadScene tears the
// old scene down at once through unloadScene, but with a runtime present the new level is built
// from a timeout. The quad, its tween and the sensor list outlive a single scene, so each change
// has to detach what still points at the old one.
constexpr double kLoadLevelDelayMs = 17;

} // namespace

// With state true the quad goes from clear to black, with false from black to clear.
void Global::zatmeni(bool state, double time, std::string_view scene, std::string_view fromScene,
                     bool stopAtmo) {
    if (observer) observer->onZatmeni(state, time, scene, fromScene, stopAtmo);
    double width = 0, height = 0;
    stageSize(width, height);
    if (!qZatmivacka) {
        qZatmivacka = std::make_shared<platform::Quad>(width, height, 0x000000);
        twZatmivacka = std::make_shared<platform::Tween>();
    } else {
        // A fade in progress is cancelled; its end never comes.
        frameClock().removeTweens(qZatmivacka.get());
        qZatmivacka->setWidth(width);
        qZatmivacka->setHeight(height);
    }

    // One position below the menu: above every scene layer, under the menu. Without the menu in the
    // root (the first scene is made before the menu) the quad goes on top.
    if (pellimorRoot) {
        const int menuIndex = guiMenu ? pellimorRoot->getChildIndex(guiMenu.get()) : -1;
        if (menuIndex >= 0) {
            pellimorRoot->addChildAt(qZatmivacka, menuIndex - 1);
        } else {
            pellimorRoot->addChild(qZatmivacka);
        }
    }

    qZatmivacka->setVisible(true);
    qZatmivacka->setAlpha(state ? 0 : 1);
    // An empty fromScene keeps the earlier value, which onZatmeni later compares with "Load".
    if (!fromScene.empty()) lastScenePosition = fromScene;

    const double end = state ? 1 : 0;
    if (time > 0) {
        // The scene name is copied into the callback because the string_view may no longer be
        // valid when the fade ends. Only this branch leads to onZatmeni: with a time of 0 the quad
        // jumps to its end alpha and the scene argument is not acted on.
        twZatmivacka->reset(qZatmivacka.get(), time, platform::Transitions::EASE_IN)
            .animate(platform::TweenProperty::of<&platform::DisplayObject::alpha,
                                                 &platform::DisplayObject::setAlpha>(
                         static_cast<platform::DisplayObject*>(qZatmivacka.get())),
                     end)
            .onComplete([this, target = std::string(scene)] { onZatmeni(target); });
        frameClock().add(twZatmivacka);
    } else {
        qZatmivacka->setAlpha(end);
    }

    if (stopAtmo) stopAllAtmoLoop(time + 0.5);
}

void Global::onZatmeni(const std::string& scene) {
    trace("ONZATMENI " + (scene.empty() ? std::string("null") : scene));
    // An alpha below 1 means the fade ended clear, so the quad leaves the tree. After a fade to
    // black it stays and covers the scene change.
    if (qZatmivacka && qZatmivacka->alpha() < 1) qZatmivacka->removeFromParent(false);
    if (!scene.empty()) {
        loadScene(scene);
    } else if (lastScenePosition == "Load") {
        if (guiMenu) guiMenu->loadFromSlot(guiMenu->slotToLoad);
    } else if (currentScene) {
        if (observer) observer->onAnimLabel(nullptr, "onZatmeni");
        currentScene->onAnimLabel(nullptr, "onZatmeni");
    }
}

void Global::loadScene(std::string_view name) {
    if (observer) observer->onLoadScene(name);
    // A second request during a load is dropped, though the observer has already been told of it.
    if (isLoadingScene) return;
    isLoadingScene = true;
    // A fade still running would otherwise call onZatmeni in the middle of the load.
    if (qZatmivacka) frameClock().removeTweens(qZatmivacka.get());
    unloadScene();
    std::string level(name);
    // The level name is held by value and the instance is looked up again, since both are needed
    // after this call has returned.
    auto loadLevel = [level] {
        if (hasInstance() && instance().pellimorRoot) instance().pellimorRoot->loadLevel(level);
    };
    if (platform::Runtime* rt = platform::Runtime::current())
        rt->setTimeout(kLoadLevelDelayMs, std::move(loadLevel));
    else
        loadLevel();
}

void Global::unloadScene() {
    // This copy keeps the scene alive to the end of the method, past the reset of currentScene.
    const std::shared_ptr<IAnimLabelTarget> current = currentScene;
    if (!current) return;
    const auto scene = std::dynamic_pointer_cast<Scene>(current);
    log("UNLOAD SCENE: " + (scene ? scene->toString() : std::string("[object Object]")));
    stopLastLongChanels(0.5);
    if (scene && scene->_layerHvezdy && scene->_layerHvezdy->parent())
        scene->_layerHvezdy->removeFromParent(false);
    // The hot spots leave the tree without being disposed; the scene's disposal no longer reaches them.
    for (std::size_t i = mSensors.size(); i-- > 0;) {
        platform::DisplayObject& quad = mSensors[i]->displayObject();
        quad.removeFromParent(false);
        quad.removeEventListener(platform::TouchEvent::TOUCH, this, &Global::onTouchSensor);
    }
    // The list shares ownership of the sensors, so it is emptied only after the listeners are
    // gone.
    mSensors.clear();
    if (scene) scene->dispose();
    currentScene.reset();
    // The level's assets are released after the scene's disposal, and currentLevel is cleared last
    // because it names them.
    Assets::unloadLevel(currentLevel);
    currentLevel.clear();
}

// Listeners and the fade callback hold a plain pointer to the instance, so they are detached while
// it still exists. Without an instance only the static list is emptied.
void Global::resetScenesForTests() {
    if (sInstance) {
        for (const auto& sensor : mSensors)
            sensor->displayObject().removeEventListener(platform::TouchEvent::TOUCH, sInstance.get(),
                                                        &Global::onTouchSensor);
        if (sInstance->qZatmivacka) frameClock().removeTweens(sInstance->qZatmivacka.get());
    }
    mSensors.clear();
}

} // namespace pellimor
