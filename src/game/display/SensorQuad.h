#pragma once
#include "display/ISensor.h"
#include "platform/display/Quad.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pellimor {

// The one kind of hot spot: a solid quad (drawn at alpha 0 by the scene's factory) that takes
// touches while enabled. Disabling it hides it and makes it untouchable. Disposing it takes every
// registry entry of it out of the sensor registry first.
class SensorQuad final : public platform::Quad, public ISensor {
public:
    SensorQuad(std::string_view name, double x, double y, double width, double height, bool enabled = true,
               std::uint32_t color = 0xFFFF00);

    const std::string& name() const override { return platform::Quad::name(); }
    void setEnabled(bool value) override;
    bool enabled() const override { return mEnabled; }
    std::int32_t numId() const override { return id(); }
    void setNumId(std::int32_t value) override { setId(value); }
    const std::string& cursor() const override { return platform::Quad::cursor(); }
    void setCursor(std::string_view value) override { platform::Quad::setCursor(value); }
    void setRotation(double value) override { platform::Quad::setRotation(value); }
    double rotation() const override { return platform::Quad::rotation(); }
    double x() const override { return platform::Quad::x(); }
    double y() const override { return platform::Quad::y(); }
    void setX(double value) override { platform::Quad::setX(value); }
    void setY(double value) override { platform::Quad::setY(value); }
    double width() const override { return platform::Quad::width(); }
    double height() const override { return platform::Quad::height(); }
    void setWidth(double value) override { platform::Quad::setWidth(value); }
    void setHeight(double value) override { platform::Quad::setHeight(value); }
    platform::DisplayObject& displayObject() override { return *this; }

    void dispose() override;

private:
    bool mEnabled = true;
};

} // namespace pellimor
