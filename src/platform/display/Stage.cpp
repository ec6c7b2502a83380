/*
 * Gives the display tree a root whose bounds and hit area are the stage size, whatever its
 * children cover.
 */
#include "platform/display/Stage.h"

namespace platform {

Stage::Stage(double width, double height, std::uint32_t color)
    : mStageWidth(width > 0 ? width : 1), mStageHeight(height > 0 ? height : 1), mColor(color & 0xFFFFFF) {}

void Stage::setStageSize(double width, double height) {
    if (width > 0) mStageWidth = width;
    if (height > 0) mStageHeight = height;
}

DisplayObject* Stage::hitTest(const Point& local) {
    if (!visible() || !touchable()) return nullptr;
    // Children outside the stage cannot be hit. The far edges count as outside: at width 1280, x =
    // 1279.5 can hit and 1280 cannot.
    if (local.x < 0 || local.y < 0 || local.x >= mStageWidth || local.y >= mStageHeight) return nullptr;
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(local)) return hit;
    return this;
}

void Stage::getBounds(const DisplayObject* targetSpace, Rectangle& out) const {
    Rectangle local{0, 0, mStageWidth, mStageHeight};
    transformBounds(local, targetSpace, out);
}

} // namespace platform
