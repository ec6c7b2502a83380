#pragma once
#include "platform/display/DisplayObjectContainer.h"

#include <cstdint>

namespace platform {

// The root of the framework's display tree. Its size is set by the game (stage units); a point
// inside it that no child takes hits the stage itself.
class Stage : public DisplayObjectContainer {
public:
    Stage(double width = 1280, double height = 720, std::uint32_t color = 0x000000);

    double stageWidth() const { return mStageWidth; }
    double stageHeight() const { return mStageHeight; }
    void setStageSize(double width, double height);
    std::uint32_t color() const { return mColor; }
    void setColor(std::uint32_t rgb) { mColor = rgb & 0xFFFFFF; }

    Stage* asStage() override { return this; }
    DisplayObject* hitTest(const Point& local) override;
    void getBounds(const DisplayObject* targetSpace, Rectangle& out) const override;

private:
    double mStageWidth, mStageHeight;
    std::uint32_t mColor;
};

} // namespace platform
