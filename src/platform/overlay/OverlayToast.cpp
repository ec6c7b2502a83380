/*
 * Shows one timed message by putting a single prebuilt box on the overlay's root and taking it off
 * again from a runtime timer. Each show() replaces the text, lays the box out for the current
 * stage size and restarts the timer.
 */
#include "platform/overlay/OverlayToast.h"

#include "platform/overlay/Overlay.h"

#include <algorithm>

namespace platform {

namespace {
constexpr double kWidth = 640, kHeight = 48, kMargin = 48;
}

OverlayToast::OverlayToast(Runtime& runtime, Overlay& overlay)
    : mRuntime(runtime), mOverlay(overlay), mBox(std::make_shared<Sprite>()),
      mBackground(std::make_shared<Quad>(kWidth, kHeight, 0x202020)),
      mText(std::make_shared<TextField>(kWidth - 24, kHeight, "", "sans", 22, 0xFFFFFF, false)) {
    mBackground->setAlpha(0.8);
    mText->setX(12);
    mText->setHAlign(HAlign::Center);
    mText->setVAlign(VAlign::Center);
    mBox->addChild(mBackground);
    mBox->addChild(mText);
}

OverlayToast::~OverlayToast() {
    // The pending callback captures `this`, so it must not outlive the toast.
    if (mTimer) mRuntime.clearTimeout(mTimer);
}

void OverlayToast::show(const std::string& text, double seconds) {
    mText->setText(text);
    layout();
    mOverlay.root().addChild(mBox); // on top of the overlay
    // Otherwise the earlier message's timer would hide the new one too soon.
    if (mTimer) mRuntime.clearTimeout(mTimer);
    mTimer = mRuntime.setTimeout(std::max(0.0, seconds) * 1000.0, [this] {
        mTimer = 0;
        hide();
    });
}

void OverlayToast::hide() { mBox->removeFromParent(false); }

void OverlayToast::layout() {
    const double w = mRuntime.nativeStage().stageWidth(), h = mRuntime.nativeStage().stageHeight();
    // Shrinks on narrow stages but never enlarges: a width of 352 gives 320 / 640 = 0.5, so x is
    // 16.
    const double s = std::min(1.0, (w - 2 * 16) / kWidth);
    mBox->setScaleX(s);
    mBox->setScaleY(s);
    mBox->setX((w - kWidth * s) / 2);
    mBox->setY(h - (kHeight + kMargin) * s);
}

} // namespace platform
