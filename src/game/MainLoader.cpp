// The loader screen: the figure with its progress bar, the logo, the download's text, and the
// screen's removal once the game starts.
#include "Main.h"

#include "embedded/EmbeddedArt.h"
#include "log.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/overlay/Overlay.h"
#include "platform/runtime/Runtime.h"
#include "trace.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <exception>

namespace pellimor {

namespace {

// The figure's children: picture, position, and the alpha at build.
struct HoubaPart {
    const char* picture;
    double x, y;
};
constexpr std::array<HoubaPart, 11> kHoubaParts{{
    {"_0A", 133, 88}, // the bar's background
    {"_0B", 133, 88}, // the bar's fill, shown through the mask
    {"_0B", 133, 88}, // the fill's mask, scaled horizontally by the progress
    {"_1", 38, 59},   // frames 1 to 8
    {"_2", 38, 51},
    {"_3", 34, 44},
    {"_4", 27, 51},
    {"_5", 30, 50},
    {"_6", 36, 61},
    {"_7", 38, 50},
    {"_8", 34, 53},
}};
constexpr int kFirstFrame = 3;
constexpr int kLastFrame = 10;
constexpr int kMaskIndex = 2;

} // namespace

std::span<const std::uint8_t> Main::builtInPicture(std::string_view name) {
    return embeddedPicture(name);
}

std::shared_ptr<platform::DisplayObject> Main::loaderPicture(std::string_view name) {
    const std::span<const std::uint8_t> bytes =
        mServices.pictures ? mServices.pictures(name) : builtInPicture(name);
    if (!bytes.empty() && mServices.overlay) {
        try {
            return mServices.overlay->imageFromBytes(bytes.data(), bytes.size());
        } catch (const std::exception& e) {
            log(std::string("[MAIN] loader picture ") + std::string(name) + ": " + e.what());
        }
    }
    return std::make_shared<platform::Sprite>();
}

void Main::addLoadedLogo() {
    if (LoaderIntro && mSprite && !LoaderIntro->parent()) mSprite->addChildAt(LoaderIntro, 0);
    if (!LoaderHouba) addEventListener(platform::Event::ENTER_FRAME, this, &Main::onUpdateHouba);
}

bool Main::isLoaderFigureShown() const {
    return LoaderHouba || hasEventListener(platform::Event::ENTER_FRAME,
                                           platform::ListenerId::of(this, &Main::onUpdateHouba));
}

void Main::removeLoaderHouba() {
    if (!LoaderHouba) return;
    removeEventListener(platform::Event::ENTER_FRAME, this, &Main::onUpdateHouba);
    LoaderHouba->removeFromParent(false);
    LoaderHouba->removeChildren();
    LoaderHouba.reset();
}

void Main::buildHouba() {
    LoaderHouba = std::make_shared<platform::Sprite>();
    for (std::size_t i = 0; i < kHoubaParts.size(); ++i) {
        std::shared_ptr<platform::DisplayObject> part = loaderPicture(kHoubaParts[i].picture);
        part->setX(kHoubaParts[i].x);
        part->setY(kHoubaParts[i].y);
        if (static_cast<int>(i) > kFirstFrame) part->setAlpha(0);
        LoaderHouba->addChild(part);
    }
    const std::shared_ptr<platform::DisplayObject>& mask = LoaderHouba->getChildAt(kMaskIndex);
    mask->setScaleX(0);
    LoaderHouba->getChildAt(1)->setMask(mask);
    houbaBmp = kFirstFrame;
    // Frame 1 stands its full time before the first step.
    houbaTime = mRuntime.runTimeMs() + kHoubaFrameMs;
    if (mSprite) mSprite->addChild(LoaderHouba);
    layoutLoader();
    if (downloadTextField && mSprite) mSprite->addChild(downloadTextField);
}

void Main::layoutLoader() {
    if (!LoaderHouba) return;
    const platform::NativeStage& ns = stage();
    const double s = ns.stageWidth() / kLayoutWidth;
    LoaderHouba->setScale(s);
    LoaderHouba->setX(0);
    LoaderHouba->setY(0);
    const double w = LoaderHouba->width();
    const double h = LoaderHouba->height();
    LoaderHouba->setX(ns.stageWidth() - w - 60 * s);
    LoaderHouba->setY(ns.stageHeight() - h - 60 * s);
    if (downloadTextField) {
        downloadTextField->setScale(s);
        downloadTextField->setX(LoaderHouba->x() + w - 270 * s);
        downloadTextField->setY(LoaderHouba->y() + h + 30 * s);
    }
}

void Main::onUpdateHouba(platform::Event&) {
    if (!LoaderHouba) buildHouba();
    const double now = mRuntime.runTimeMs();
    if (bHoubaPaused || now <= houbaTime) return;
    LoaderHouba->getChildAt(houbaBmp)->setAlpha(0);
    houbaBmp = houbaBmp >= kLastFrame ? kFirstFrame : houbaBmp + 1;
    LoaderHouba->getChildAt(houbaBmp)->setAlpha(1);
    houbaTime = now + kHoubaFrameMs;
}

void Main::setCoverLogoProgress(double value) {
    // A negative value would mirror the mask, a NaN leave it undefined.
    mCoverLogoProgress = std::isnan(value) ? 0.1 : std::clamp(value + 0.1, 0.0, 1.0);
    if (!LoaderHouba || LoaderHouba->numChildren() < 3) return;
    LoaderHouba->getChildAt(kMaskIndex)->setScaleX(mCoverLogoProgress);
}

void Main::initDownloadText(const std::optional<std::string>& text) {
    log("initDownloadText " + text.value_or("null") + " " + (LoaderHouba ? "[object Sprite]" : "null"));
    if (!downloadTextField) {
        downloadTextField = std::make_shared<platform::TextField>(300, 30, text.value_or("connecting"),
                                                                  "sans", 24, 0xFFFFFF, true);
        downloadTextField->setHAlign(platform::HAlign::Right);
        downloadTextField->setAlpha(0.6);
        downloadTextField->setTouchable(false);
        if (LoaderHouba && mSprite) {
            layoutLoader();
            mSprite->addChild(downloadTextField);
            trace("addChild(downloadTextField);");
        }
        return;
    }
    if (text) downloadTextField->setText(*text);
}

void Main::onRemoveIntro(platform::Event&) {
    const double a = (twTime - mRuntime.runTimeMs()) / twDuration;
    if (LoaderIntro) LoaderIntro->setAlpha(a);
    if (LoaderHouba) LoaderHouba->setAlpha(a);
    if (a > 0) return;
    twTime = 0;
    removeEventListener(platform::Event::ENTER_FRAME, this, &Main::onRemoveIntro);
    removeEventListener(platform::Event::ENTER_FRAME, this, &Main::onUpdateHouba);
    if (LoaderIntro) LoaderIntro->removeFromParent(false);
    if (LoaderHouba) LoaderHouba->removeFromParent(false);
    LoaderIntro.reset();
    LoaderHouba.reset();
    addEventListener(platform::Event::ENTER_FRAME, this, &Main::onStartGame);
}

} // namespace pellimor
