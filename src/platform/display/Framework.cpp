/*
 * Runs a frame of the display tree in two calls: advanceFrame hands over touches and then sends
 * the frame event, and render draws the stage with the fatal screen above it. Both depend on
 * mStarted, though the fatal screen is drawn even while stopped. The same viewport decides where
 * render projects the stage and how drawableToStage maps a pixel back, so the two agree.
 */
#include "platform/display/Framework.h"

#include "platform/display/Quad.h"
#include "platform/display/TextField.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Painter.h"
#include "platform/runtime/Diagnostics.h"

#include <cstdio>

namespace platform {

namespace {
Framework* gCurrent = nullptr;
}

Framework::Framework(Runtime& runtime, GpuContext& gpu)
    : mRuntime(runtime), mGpu(gpu), mStage(std::make_shared<Stage>(runtime.nativeStage().stageWidth(),
                                                                   runtime.nativeStage().stageHeight())),
      mTouches(*mStage) {
    mEnterFrameTargets.reserve(256);
    // Remembering the framework that was current lets a second one be made and destroyed within
    // the life of the first, which then becomes current again.
    mPrevious = gCurrent;
    gCurrent = this;
}

Framework::~Framework() {
    if (gCurrent == this) gCurrent = mPrevious;
}

Framework* Framework::current() {
    return gCurrent;
}

Painter& Framework::painter() {
    return mGpu.painter();
}

void Framework::stop() {
    mStarted = false;
    mTouches.clearQueue();
}

void Framework::setViewport(int x, int y, int width, int height) {
    mViewportSet = true;
    mViewport[0] = x;
    mViewport[1] = y;
    mViewport[2] = width > 0 ? width : 1;
    mViewport[3] = height > 0 ? height : 1;
}

void Framework::viewport(int& x, int& y, int& width, int& height) const {
    if (mViewportSet) {
        x = mViewport[0];
        y = mViewport[1];
        width = mViewport[2];
        height = mViewport[3];
        return;
    }
    x = y = 0;
    width = mGpu.drawableWidth();
    height = mGpu.drawableHeight();
}

void Framework::drawableToStage(double px, double py, double& sx, double& sy) const {
    int x, y, w, h;
    viewport(x, y, w, h);
    // With a viewport 800 wide at x = 100 and a stage 400 wide, pixel 500 gives (500 - 100) * 400
    // / 800 = 200. The guard against zero matters for the whole drawable, as setViewport already
    // keeps its sizes at 1 or more.
    sx = (px - x) * mStage->stageWidth() / (w > 0 ? w : 1);
    sy = (py - y) * mStage->stageHeight() / (h > 0 ? h : 1);
}

bool Framework::hasProgram(std::string_view name) const {
    return mGpu.hasProgram(name);
}

void Framework::registerProgram(std::string_view name, const std::string& vertexSource,
                                const std::string& fragmentSource) {
    mGpu.registerProgram(name, vertexSource, fragmentSource);
}

void Framework::showFatalError(std::string_view message, std::string_view stack) {
    mFatalText = std::string(message);
    if (!stack.empty()) {
        mFatalText += "\n\n";
        mFatalText += stack;
    }
    std::fprintf(stderr, "[FATAL] %s\n", mFatalText.c_str());
    std::fflush(stderr);
    double w = mStage->stageWidth(), h = mStage->stageHeight();
    // Built from the stage size at this moment; a later error replaces the whole sprite.
    mFatalScreen = std::make_shared<Sprite>();
    auto back = std::make_shared<Quad>(w, h, 0x000000);
    back->setAlpha(0.85);
    mFatalScreen->addChild(back);
    auto text = std::make_shared<TextField>(w - 40, h - 40, mFatalText, "sans", 16, 0xFFFFFF);
    text->setX(20);
    text->setY(20);
    mFatalScreen->addChild(text);
}

void Framework::collectEnterFrame(DisplayObject* o) {
    // Shared pointers keep a target alive even if a listener that runs earlier removes it from the
    // tree.
    if (o->hasEventListener(Event::ENTER_FRAME)) mEnterFrameTargets.push_back(o->sharedFromThis());
    if (DisplayObjectContainer* c = o->asContainer())
        for (auto& child : c->children())
            collectEnterFrame(child.get());
}

void Framework::advanceFrame(double seconds) {
    if (!mStarted) {
        // Touches queued while stopped are dropped, so they don't all arrive at the next start.
        mTouches.clearQueue();
        return;
    }
    mTouches.advanceTime(seconds);
    mEnterFrameTargets.clear();
    // The targets are gathered before the first dispatch, so listeners may change the tree freely:
    // an object added now waits for the next frame, and one removed now still gets this event.
    collectEnterFrame(mStage.get());
    mEnterFrame.setPassedTime(seconds);
    for (auto& o : mEnterFrameTargets) {
        // One event object serves all targets, so a stop of propagation by one listener must not
        // carry over to the next target.
        mEnterFrame.resetPropagation();
        o->dispatchEvent(mEnterFrame);
    }
    mEnterFrameTargets.clear();
}

void Framework::render() {
    if (!mGpu.hasContext()) return;
    std::uint32_t c = mStage->color();
    mGpu.beginFrame(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f);
    Painter& p = mGpu.painter();
    int x, y, w, h;
    viewport(x, y, w, h);
    if (mStarted || mFatalScreen) p.setProjection(mStage->stageWidth(), mStage->stageHeight(), x, y, w, h);
    if (mStarted) {
        p.setModelViewMatrix(mStage->transformationMatrix());
        mStage->render(p, 1.0);
    }
    if (mFatalScreen) {
        // The identity matrix keeps the stage's own transformation from moving or scaling the
        // error screen.
        p.setModelViewMatrix(Matrix{});
        mFatalScreen->render(p, 1.0);
    }
    p.flush();
    if (mPresents) mGpu.endFrame();
}

} // namespace platform
