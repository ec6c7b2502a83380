// The hot-spot registry of Global: the sensors of the running scene, lookups by name, enabling
// and disabling, the drop-target test and the routing of their touches to the scene.
#include "core/Global.h"

#include "display/ISensor.h"
#include "platform/display/DisplayObject.h"
#include "platform/display/Framework.h"
#include "platform/display/Point.h"
#include "platform/display/Rectangle.h"
#include "platform/display/TouchEvent.h"
#include "scenes/Scene.h"

namespace pellimor {

std::vector<std::shared_ptr<ISensor>> Global::mSensors;

namespace {

// Sets the last entry of the name; false when there is none.
bool setLastNamed(std::string_view name, bool value) {
    for (auto it = Global::mSensors.rbegin(); it != Global::mSensors.rend(); ++it) {
        if ((*it)->name() == name) {
            (*it)->setEnabled(value);
            return true;
        }
    }
    return false;
}

void setEach(std::vector<std::string>& names, bool value) {
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        setLastNamed(*it, value);
    names.clear();
    if (Global::sNumPressedTouches == 0) Global::refreshCursor();
}

} // namespace

void Global::addSensor(const std::shared_ptr<ISensor>& sensor) {
    if (!sensor) return;
    mSensors.push_back(sensor);
    sensor->displayObject().addEventListener(platform::TouchEvent::TOUCH, this, &Global::onTouchSensor);
}

std::shared_ptr<ISensor> Global::getSensor(std::string_view name) const {
    for (auto it = mSensors.rbegin(); it != mSensors.rend(); ++it)
        if ((*it)->name() == name) return *it;
    return nullptr;
}

void Global::removeSensor(const ISensor* sensor) {
    for (auto it = mSensors.rbegin(); it != mSensors.rend(); ++it) {
        if (it->get() != sensor) continue;
        const std::shared_ptr<ISensor> entry = *it; // alive until its listener is gone
        entry->displayObject().removeEventListener(platform::TouchEvent::TOUCH, this, &Global::onTouchSensor);
        mSensors.erase(std::next(it).base());
        return;
    }
}

void Global::removeSensorEntries(const ISensor* sensor) {
    for (std::size_t i = mSensors.size(); i-- > 0;)
        if (i < mSensors.size() && mSensors[i].get() == sensor) removeSensor(sensor);
}

std::shared_ptr<ISensor> Global::hitTestSensor(const platform::Point& globalPoint) const {
    static platform::Point local;
    static platform::Rectangle bounds;
    for (auto it = mSensors.rbegin(); it != mSensors.rend(); ++it) {
        platform::DisplayObject& quad = (*it)->displayObject();
        // A hot spot taken off its carrier, or left in a released layer, stays registered but
        // is no longer under any finger.
        if (!(*it)->enabled() || !quad.stage()) continue;
        quad.globalToLocal(globalPoint, local);
        quad.getBounds(&quad, bounds);
        if (bounds.contains(local.x, local.y)) return *it;
    }
    return nullptr;
}

void Global::enableSensor(std::string_view name) {
    if (setLastNamed(name, true) && sNumPressedTouches == 0) refreshCursor();
}

void Global::disableSensor(std::string_view name) {
    if (setLastNamed(name, false) && sNumPressedTouches == 0) refreshCursor();
}

void Global::enableSensors(std::vector<std::string>& names) {
    setEach(names, true);
}

void Global::disableSensors(std::vector<std::string>& names) {
    setEach(names, false);
}

void Global::disableAllSensors(bool enableBG) {
    for (auto it = mSensors.rbegin(); it != mSensors.rend(); ++it)
        (*it)->setEnabled(false);
    if (enableBG) enableSensor("BG");
}

void Global::enableAllSensors() {
    for (auto it = mSensors.rbegin(); it != mSensors.rend(); ++it)
        (*it)->setEnabled(true);
}

void Global::onTouchSensor(platform::TouchEvent& e) {
    if (auto scene = std::dynamic_pointer_cast<Scene>(currentScene)) scene->onTouchSensor(e);
}

void Global::refreshCursor() {
    if (platform::Framework* fw = platform::Framework::current()) fw->touchProcessor().refreshHover();
}

} // namespace pellimor
