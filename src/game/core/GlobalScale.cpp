// The screen values worked out at every resize of the stage, and the resize passed on to the menu,
// the current scene, the fade quad and the cursors.
#include "core/Global.h"

#include "Main.h"
#include "NumberText.h"
#include "gui/Menu.h"
#include "log.h"
#include "platform/display/Framework.h"
#include "platform/display/Quad.h"
#include "platform/runtime/NativeStage.h"
#include "platform/runtime/Runtime.h"
#include "scenes/Scene.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pellimor {

// Turns the stage size and DPI into shared scale factors at a resize, then hands the resize on.
// The factors are stored before the menu and the scene are told, so their handlers can read
// current values. The cursor set is chosen last, from the new sScale. Until the first resize that
// finds a stage, sScale is NaN.
double Global::sScale = std::numeric_limits<double>::quiet_NaN();
double Global::sScreenDPI = 96;
double Global::sScaleByDPI = 1;

namespace {

// The diagonal of the 850 by 600 reference screen.
constexpr double kReferenceDiagonal = 1040.43260233424;
constexpr double kMaxScaleByDPI = 1.8;

platform::NativeStage* runtimeStage() {
    if (Global::main) return &Global::main->stage();
    if (platform::Runtime* rt = platform::Runtime::current()) return &rt->nativeStage();
    return nullptr;
}

} // namespace

void Global::onResize() {
    platform::NativeStage* stage = runtimeStage();
    if (!stage) return;
    const double w = stage->stageWidth();
    const double h = stage->stageHeight();
    const double d = std::sqrt(w * w + h * h);

    // The larger ratio wins, so an 850 by 600 picture covers the whole stage: 1280 by 720 gives
    // max(1.2, 1.506), about 1.506.
    sScale = std::max(h / 600, w / 850);
    sScreenDPI = stage->dpi();
    // Above 96 DPI the factor grows by about 1/480 per extra DPI, and faster on a smaller stage
    // diagonal. At 850 by 600, 144 DPI gives about 1.1 and 480 DPI reaches the cap of 1.8.
    if (sScreenDPI <= 96)
        sScaleByDPI = 1;
    else
        sScaleByDPI =
            std::min(kMaxScaleByDPI, 1 + (kReferenceDiagonal / d) * (sScreenDPI - 96) * 0.00208333333333333);
    if (w / h > 2) sUltraWide = true;
    log("Global onResize, sScreenDPI: " + numberText(sScreenDPI) + " sScaleByDPI: " +
        numberText(sScaleByDPI) + " stageWidth:" + numberText(w) + " stageHeight:" + numberText(h));

    platform::Framework* framework = platform::Framework::current();
    if (hasInstance()) {
        Global& hub = instance();
        if (hub.guiMenu) hub.guiMenu->onResize();
        if (auto scene = std::dynamic_pointer_cast<Scene>(currentScene)) scene->onResize();
        if (hub.qZatmivacka && framework) {
            hub.qZatmivacka->setWidth(framework->stage().stageWidth());
            hub.qZatmivacka->setHeight(framework->stage().stageHeight());
        }
    }
    if (framework) connectPointer(framework->touchProcessor());
    // A scale of exactly 1 keeps the small set. Once a set is registered, resizes on the same side
    // of 1 return early from updateNativeCursor.
    updateNativeCursor(sScale > 1 ? kLargeCursorSet : kSmallCursorSet);
}

void Global::stageSize(double& width, double& height) {
    if (platform::Framework* fw = platform::Framework::current()) {
        width = fw->stage().stageWidth();
        height = fw->stage().stageHeight();
    } else if (platform::Runtime* rt = platform::Runtime::current()) {
        width = rt->nativeStage().stageWidth();
        height = rt->nativeStage().stageHeight();
    } else {
        width = 1280;
        height = 720;
    }
}

} // namespace pellimor
