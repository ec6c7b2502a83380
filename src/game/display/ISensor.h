#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {
class DisplayObject;
}

namespace pellimor {

// A hot spot as the game sees it: a named, enabled or disabled rectangle with a numeric id (the
// walk point's number, -2 for none) and a cursor name. Registered hot spots live in the sensor
// registry of Global.
class ISensor {
public:
    virtual ~ISensor() = default;

    virtual const std::string& name() const = 0;
    virtual void setEnabled(bool value) = 0;
    virtual bool enabled() const = 0;
    virtual std::int32_t numId() const = 0;
    virtual void setNumId(std::int32_t value) = 0;
    virtual const std::string& cursor() const = 0;
    virtual void setCursor(std::string_view value) = 0;
    virtual void setRotation(double value) = 0;
    virtual double rotation() const = 0;
    virtual double x() const = 0;
    virtual double y() const = 0;
    virtual void setX(double value) = 0;
    virtual void setY(double value) = 0;
    virtual double width() const = 0;
    virtual double height() const = 0;
    virtual void setWidth(double value) = 0;
    virtual void setHeight(double value) = 0;

    // The display object that is the hot spot: it takes the touches, has the parent and the space
    // the registry converts points into.
    virtual platform::DisplayObject& displayObject() = 0;
};

} // namespace pellimor
