#include "gui/Menu.h"

#include "States.h"
#include "com/brackenfold/GoogleExtension.h"
#include "core/Global.h"
#include "display/Hvezdy.h"
#include "log.h"
#include "platform/io/AtomicFile.h"
#include "platform/io/ByteStream.h"
#include "platform/native/ExtensionBytes.h"
#include "platform/runtime/Runtime.h"
#include "scenes/Scene.h"
#include "trace.h"

#include <exception>
#include <memory>
#include <string>

namespace pellimor {

std::optional<std::filesystem::path> Menu::saveDirectory;

std::filesystem::path Menu::saveFilePath() {
    if (!saveDirectory) {
        platform::Runtime* rt = platform::Runtime::current();
        if (!rt) throw std::runtime_error("no runtime for the save directory");
        saveDirectory = rt->directories().applicationStorage();
    }
    return *saveDirectory / Global::saveFileName;
}

void Menu::enableSlot(std::int32_t num, bool save) {
    if (num < 0 || num > 11) return;
    if (States::maxLevel < num) {
        States::maxLevel = num;
        save = true;
    }
    trace("enableSlot: " + std::to_string(num) + " max: " + std::to_string(States::maxLevel));
    if (save) doSave();
}

void Menu::doSave() {
    trace("SAVING " + std::to_string(States::maxLevel) + " " + std::to_string(States::resumeLevel));
    // The local file is replaced as a whole, so a failed write keeps the previous record.
    try {
        platform::atomicReplace(
            saveFilePath(),
            [](platform::ByteStream& out) {
                out.writeS32(States::maxLevel);
                out.writeS32(States::resumeLevel);
            },
            platform::ByteOrder::BigEndian);
    } catch (const std::exception& e) {
        trace(std::string("SAVE FAILED: ") + e.what());
    }
    platform::ExtensionBytes cloud;
    cloud.writeInt(States::maxLevel);
    cloud.writeInt(States::resumeLevel);
    cloud.setPosition(0);
    try {
        GoogleExtension::instance().writeSnapshot(Global::saveFileName, cloud, States::maxLevel);
    } catch (const std::exception& e) {
        trace(std::string("SAVE FAILED: ") + e.what());
    }
}

bool Menu::loadFromSlot(std::int32_t num, bool zatmeni) {
    log("LOAD SLOT: " + std::to_string(num));
    if (Global::isLoadingScene || num < 0 || num > 11) return false;
    Global& global = Global::instance();
    if (zatmeni) {
        global.zatmeni(true, 0.5, {}, "Load");
        Global::stopAllAtmoLoop(0.4);
        slotToLoad = num;
        return true;
    }
    close();
    global.lastScenePosition.clear();
    if (auto scene = std::dynamic_pointer_cast<Scene>(Global::currentScene)) scene->_focusZoom = 0;
    if (const auto& stars = Hvezdy::current()) stars->reset();
    // The slot checked above, not slotToLoad, names the level: the two agree on the menu's own road
    // (onZatmeni passes slotToLoad), and a direct call before any tap has no slotToLoad to read.
    global.loadScene(Global::levelNames[static_cast<std::size_t>(num)]);
    States::levelName.reset();
    return true;
}

void Menu::onResize() {
    // The layout comes with the pull-down; until it is built there is nothing to lay out.
    trace("MENU WAS NOT INITIALIZED YET!");
}

} // namespace pellimor
