#include "Pellimor2.h"

#include "core/Assets.h"
#include "core/Global.h"
#include "display/Debug.h"
#include "gui/Menu.h"
#include "log.h"
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/TextField.h"
#include "scenes/Scene.h"

namespace pellimor {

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

void Pellimor2::resetForTests() {
    scenes().clear();
}

void Pellimor2::onAddedToStage() {
    Global& global = Global::instance();
    global.pellimorRoot = std::static_pointer_cast<Pellimor2>(sharedFromThis());
    Global::currentLevel.clear();
    const std::shared_ptr<platform::TextField>& text = Debug::getMainTextInstance();
    text->setVisible(false);
    text->setTouchable(false);
    addChild(text);
}

void Pellimor2::loadLevel(std::string_view id) {
    if (id == Global::currentLevel) return;
    if (!Global::currentLevel.empty()) {
        Global::instance().unloadScene();
        log("UNLOAD DONE");
    }
    Global::currentLevel = id;
    addEventListener(platform::Event::ENTER_FRAME, this, &Pellimor2::onLoadLevelFrame);
}

void Pellimor2::onLoadLevelFrame(platform::EnterFrameEvent&) {
    removeEventListener(platform::Event::ENTER_FRAME, this, &Pellimor2::onLoadLevelFrame);
    Assets::addAssetFileToPreload(Global::currentLevel);
    std::weak_ptr<Pellimor2> self = std::static_pointer_cast<Pellimor2>(sharedFromThis());
    Assets::instance().preloadFiles([self] {
        if (auto root = self.lock()) root->loadScene();
    });
}

void Pellimor2::loadScene() {
    const auto it = scenes().find(Global::currentLevel);
    if (it == scenes().end() || !it->second) {
        log("No scene for the level " + Global::currentLevel);
        return;
    }
    std::shared_ptr<Scene> scene = it->second();
    if (!scene) return;
    Global::currentScene = scene;
    std::weak_ptr<Scene> weak = scene;
    Global::onAnimLabel = [weak](platform::DisplayObjectContainer* anim, const std::string& label) {
        if (auto s = weak.lock()) s->onAnimLabel(anim, label);
    };
    addChildAt(scene, 0);
    scene->onInit();
    if (const auto& menu = Global::instance().guiMenu) menu->setVisible(true);
}

} // namespace pellimor
