#include "display/SensorQuad.h"

#include "core/Global.h"

namespace pellimor {

SensorQuad::SensorQuad(std::string_view name, double x, double y, double width, double height, bool enabled,
                       std::uint32_t color)
    : platform::Quad(width, height, color) {
    platform::Quad::setX(x);
    platform::Quad::setY(y);
    setName(name);
    setEnabled(enabled);
    setCursor("button");
    setNumId(-2);
}

void SensorQuad::setEnabled(bool value) {
    mEnabled = value;
    setVisible(value);
    setTouchable(value);
}

void SensorQuad::dispose() {
    // A hot spot reused by the factory may stand in the registry more than once; none of its
    // entries may outlive the quad. The registry's entries may be the last owners: the quad stays
    // alive until its own disposal is done.
    const std::shared_ptr<platform::EventDispatcher> keep = weak_from_this().lock();
    Global::instance().removeSensorEntries(this);
    platform::Quad::dispose();
}

} // namespace pellimor
