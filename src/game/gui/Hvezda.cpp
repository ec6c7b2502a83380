/*
 * Stacks a star over its glow and animates the glow's alpha with a single tween. Switching on
 * fades it in and, on completion, hands the same tween to pulse; switching off only fades it out.
 */
#include "gui/Hvezda.h"

#include "core/Assets.h"
#include "core/FrameClock.h"
#include "log.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Transitions.h"
#include "platform/animation/Tween.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"

#include <string>

namespace pellimor {

namespace {

platform::TweenProperty alphaOf(platform::DisplayObject* object) {
    return platform::TweenProperty::of<&platform::DisplayObject::alpha, &platform::DisplayObject::setAlpha>(
        object);
}

// A picture of the shared pack; a name the pack lacks gives a small marker quad instead, so that
// the menu stays usable with incomplete art.
std::shared_ptr<platform::DisplayObject> sharedPicture(const std::string& name) {
    if (std::shared_ptr<platform::Image> image = Assets::getImage(name)) return image;
    log("[MENU] missing picture " + name);
    return std::make_shared<platform::Quad>(10, 10, 0x00FF00);
}

} // namespace

Hvezda::Hvezda() : mTweenGlow(std::make_shared<platform::Tween>()) {
    imgGlow = sharedPicture("Univerzal/Gui/Hvezda2");
    imgGlow->setX(-48);
    imgGlow->setY(-50);
    imgGlow->setAlpha(0);
    imgGlow->setTouchable(false);
    addChild(imgGlow);

    // Added after the glow, so it is drawn above it. It alone takes touches.
    imgStar = sharedPicture("Univerzal/Gui/Hvezda1");
    imgStar->setX(-41);
    imgStar->setY(-40);
    imgStar->setTouchable(true);
    imgStar->setCursor("button");
    imgStar->setName("Hvezda");
    addChild(imgStar);
}

Hvezda::~Hvezda() {
    // The tween's callback holds a plain pointer to this object, so it must leave the clock first.
    frameClock().remove(mTweenGlow.get());
}

void Hvezda::glowing(bool state) {
    platform::Juggler& clock = frameClock();
    // Ends a running pulse or fade, so the new fade starts from the present alpha.
    clock.remove(mTweenGlow.get());
    mTweenGlow->reset(imgGlow.get(), 0.2, platform::Transitions::EASE_OUT)
        .animate(alphaOf(imgGlow.get()), state ? 1 : 0);
    if (state) mTweenGlow->onComplete([this] { pulse(); });
    clock.add(mTweenGlow);
}

// Runs when the fade-in has reached 1, so alpha swings between 1 and 0.2, one second each way.
void Hvezda::pulse() {
    mTweenGlow->reset(imgGlow.get(), 1, platform::Transitions::EASE_IN_OUT)
        .animate(alphaOf(imgGlow.get()), 0.2)
        .setRepeatCount(0)
        .setReverse(true);
    frameClock().add(mTweenGlow);
}

} // namespace pellimor
