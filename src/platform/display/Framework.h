#pragma once
#include "platform/display/EnterFrameEvent.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TouchProcessor.h"
#include "platform/runtime/Runtime.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GpuContext;
class Painter;
class TextField;

// The 2D display framework: the stage and its display tree, touch processing, "enterFrame" to
// display objects, drawing through the painter, programs by name, and the fatal-error screen.
// It is the runtime's FrameClient: step 5 runs touches and "enterFrame", step 6 draws. While
// stopped it processes no input, sends no "enterFrame" and draws nothing of the stage (the
// overlay still draws); it is made stopped.
class Framework : public FrameClient {
public:
    Framework(Runtime& runtime, GpuContext& gpu);
    ~Framework() override;
    Framework(const Framework&) = delete;
    Framework& operator=(const Framework&) = delete;

    // The framework of this process (the last one made and not yet destroyed), or null.
    static Framework* current();

    Stage& stage() { return *mStage; }
    const std::shared_ptr<Stage>& stagePtr() const { return mStage; }
    Runtime& runtime() { return mRuntime; }
    GpuContext& gpu() { return mGpu; }
    Painter& painter();
    TouchProcessor& touchProcessor() { return mTouches; }

    void start() { mStarted = true; }
    void stop();
    bool isStarted() const { return mStarted; }

    // The rectangle of the drawable (pixels, origin top left) the stage is drawn into; the
    // whole drawable until set.
    void setViewport(int x, int y, int width, int height);
    void viewport(int& x, int& y, int& width, int& height) const;
    // A point of the drawable (pixels) in stage units.
    void drawableToStage(double px, double py, double& sx, double& sy) const;

    bool hasProgram(std::string_view name) const;
    void registerProgram(std::string_view name, const std::string& vertexSource,
                         const std::string& fragmentSource);

    // Shows the message and the stack text over the stage until the end of the run; also written
    // to stderr. A later error replaces the text.
    void showFatalError(std::string_view message, std::string_view stack = {});
    bool hasFatalError() const { return !mFatalText.empty(); }
    const std::string& fatalErrorText() const { return mFatalText; }

    // Whether render() ends the frame (presents it); off when an overlay draws after the framework.
    void setPresentsFrame(bool on) { mPresents = on; }

    void advanceFrame(double seconds) override;
    void render() override;

private:
    void collectEnterFrame(DisplayObject* o);

    Runtime& mRuntime;
    GpuContext& mGpu;
    std::shared_ptr<Stage> mStage;
    TouchProcessor mTouches;
    bool mStarted = false;
    bool mPresents = true;
    bool mViewportSet = false;
    int mViewport[4] = {0, 0, 0, 0};
    EnterFrameEvent mEnterFrame;
    std::vector<std::shared_ptr<DisplayObject>> mEnterFrameTargets;
    std::string mFatalText;
    std::shared_ptr<Sprite> mFatalScreen;
    Framework* mPrevious = nullptr;
};

} // namespace platform
