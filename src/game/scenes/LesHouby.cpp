// The forest's mushrooms: the list taken from the four groups, and the startle at a touch.
#include "scenes/Les.h"

#include "display/TimelineMovie.h"
#include "platform/display/Touch.h"

#include <cmath>

namespace pellimor {

namespace {

constexpr const char* kGroupPrefix = "Hubky";
constexpr int kGroups = 4;

// The startle window around a mushroom's origin: 40 to either side, from 100 above to 200 below.
constexpr double kReachX = 40;
constexpr double kReachCentreBelow = 50;
constexpr double kReachY = 150;

} // namespace

void Les::initHouby() {
    hubky.clear();
    hubky.reserve(kMaxHubky);
    // The groups in order, each from its first child to its last; the list holds at most kMaxHubky,
    // so that a picture with fewer mushrooms leaves no empty entries and one with more tests no more.
    for (int group = 1; group <= kGroups; ++group) {
        const std::string name = kGroupPrefix + std::to_string(group);
        std::shared_ptr<platform::DisplayObject> object = childNamed(_layerScene.get(), name);
        auto* container = dynamic_cast<platform::DisplayObjectContainer*>(object.get());
        if (!container) continue;
        for (const std::shared_ptr<platform::DisplayObject>& child : container->children()) {
            if (hubky.size() == kMaxHubky) return;
            if (child) hubky.push_back(child);
        }
    }
}

void Les::vyplasHouby(double x, double y) {
    for (const std::shared_ptr<platform::DisplayObject>& hubka : hubky) {
        if (std::abs(x - hubka->x()) >= kReachX) continue;
        if (std::abs(y - hubka->y() - kReachCentreBelow) >= kReachY) continue;
        auto* container = dynamic_cast<platform::DisplayObjectContainer*>(hubka.get());
        if (!container || container->numChildren() == 0) continue;
        if (auto* movie = dynamic_cast<TimelineMovie*>(container->childAt(0))) movie->play();
    }
}

void Les::vyplasHoubyAt(const std::vector<platform::Touch*>& touches) {
    if (!_layerScene) return;
    for (std::size_t i = touches.size(); i-- > 0;) {
        platform::Point point{0, 0};
        touches[i]->getLocation(_layerScene.get(), point);
        vyplasHouby(point.x, point.y);
    }
}

} // namespace pellimor
