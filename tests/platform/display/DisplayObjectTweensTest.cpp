/*
 * Tweens the properties of display objects by name and reads each result back through the matching
 * getter. A tween lasting 1.0 is added to a juggler, which is then advanced by 2 in one call, so
 * the value read is the end value and not one on the way. The name "width" has to be refused with
 * std::invalid_argument.
 */
#include "platform/animation/Juggler.h"
#include "platform/animation/Tween.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

TEST(DisplayTweenProperties, EveryNamedPropertyOfADisplayObjectMovesAndOthersAreRefused) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop body read back whichever property the case names.
        double (platform::DisplayObject::*get)() const;
    };
    const Case cases[] = {
        {"x", &platform::DisplayObject::x},           {"y", &platform::DisplayObject::y},
        {"scaleX", &platform::DisplayObject::scaleX}, {"scaleY", &platform::DisplayObject::scaleY},
        {"rotation", &platform::DisplayObject::rotation}, {"alpha", &platform::DisplayObject::alpha},
        {"pivotX", &platform::DisplayObject::pivotX}, {"pivotY", &platform::DisplayObject::pivotY},
    };
    for (const Case& c : cases) {
        // Each case has its own sprite and clock, so no earlier tween can have set the value.
        platform::Sprite sprite;
        platform::Juggler clock;
        auto tween = std::make_shared<platform::Tween>(&sprite, 1.0);
        tween->animate(c.name, 0.25);
        clock.add(tween);
        clock.advanceTime(2);
        EXPECT_DOUBLE_EQ((sprite.*c.get)(), 0.25) << c.name;
    }
    platform::Sprite sprite;
    platform::Tween tween(&sprite, 1.0);
    EXPECT_THROW(tween.animate("width", 3), std::invalid_argument);
}

// A tween made on a derived kind finds the same properties, whichever headers came first.
TEST(DisplayTweenProperties, ADerivedKindTweensByNameToo) {
    platform::Quad quad(10, 10);
    platform::Juggler clock;
    auto tween = std::make_shared<platform::Tween>(&quad, 1.0);
    tween->animate("alpha", 0.5);
    clock.add(tween);
    clock.advanceTime(2);
    EXPECT_DOUBLE_EQ(quad.alpha(), 0.5);
}
