#pragma once
#include "platform/display/Filter.h"
#include "platform/gpu/ColorTransform.h"

#include <cstddef>
#include <memory>

namespace platform {

// The colour-matrix filter in its eight-value form: red, green, blue and alpha multipliers, then
// red, green, blue and alpha offsets, the offsets in 0..1 of full intensity. The renderer applies
// it as a colour transform per vertex, concatenated down the tree, so filtered objects batch with
// the others and need no offscreen pass.
class ColorMatrixFilter : public Filter {
public:
    ColorMatrixFilter() = default;
    Kind kind() const override { return Kind::ColorMatrix; }
    void applyTo(Painter& painter) const override;
    void returnToPool() override;

    void setValues(float redMultiplier, float greenMultiplier, float blueMultiplier, float alphaMultiplier,
                   float redOffset, float greenOffset, float blueOffset, float alphaOffset);
    // The eight values in the order above.
    void setValues(const float values[8]);
    void identity() { mTransform = ColorTransform{}; }
    const ColorTransform& transform() const { return mTransform; }

    static std::shared_ptr<ColorMatrixFilter> fromPool();
    static void toPool(const std::shared_ptr<ColorMatrixFilter>& filter);
    static std::size_t poolSize();
    static void clearPool();
    bool inPool() const { return mInPool; }

private:
    ColorTransform mTransform;
    bool mInPool = false;
};

} // namespace platform
