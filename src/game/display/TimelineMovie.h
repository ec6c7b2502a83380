#pragma once
#include "display/ClassPool.h"
#include "display/TimelineMemoryBlock.h"
#include "display/TimelineObject.h"
#include "platform/animation/IAnimatable.h"
#include "platform/audio/SoundTransform.h"
#include "platform/display/Matrix.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class DelayedCall;
} // namespace platform

namespace pellimor {

class TimelineReader;
struct TimelinePlacement;

// The timeline object of a definition with other than one frame: an animation on the frame clock.
// At each due frame it reads the next frame's opcodes in place from the memory heap and applies them
// to its children, starts the frame's sounds, and reports frame labels (once its stream has passed
// cmdLabelCallback) and named children to the game through Global. At the end of the stream it loops
// and rebuilds frame 1 over the last frame's children, keeping those that frame 1 places again.
//
// Frames are numbered from 1. A label read in frame n is handed over at the start of the build of
// frame n + 1, so a scene that stops the movie in its handler keeps frame n on screen.
class TimelineMovie : public TimelineObject, public platform::IAnimatable {
    struct Passkey {};

public:
    static constexpr int kPoolCapacity = 1024;
    static constexpr double kDefaultFps = 25;

    // The label callback: the movie and the label. Only Global::onGlobalAnimLabel is ever set.
    using FrameLabelHandler = void (*)(platform::DisplayObjectContainer* anim, const std::string& label);

    // A pooled movie reset to the block (the one pooled last), else a new one; playing at frame 1.
    static std::shared_ptr<TimelineMovie> fromPool(const TimelineMemoryBlock& memoryBlock,
                                                   double fps = kDefaultFps);
    // Removes the movie from its parent and disposes it, then keeps it when fewer than 1024 are pooled.
    static void toPool(const std::shared_ptr<TimelineMovie>& movie);
    static int poolSize() { return sPool.size(); }
    // Empties the class pool and the shared state. Tests only.
    static void resetForTests();

    // Use fromPool; a movie must be owned by a shared pointer before it can play.
    TimelineMovie(Passkey, const TimelineMemoryBlock& memoryBlock, double fps);
    ~TimelineMovie() override;

    // Takes the new block, keeps fps as the rate it is made with, clears the in-pool mark, runs init.
    TimelineMovie& reset(const TimelineMemoryBlock& memoryBlock, double fps = kDefaultFps);
    // Restarts at frame 1: children removed, rate as made, playing, frame 1 built at once.
    void init() override;
    // Stops, clears name, filter, delayed resume, parent, children, label callback and pending label.
    void dispose() override;
    void advanceTime(double passedTime) override;
    // When the tick builds a frame: the children's list (stage 2), then their fields a move writes
    // (stage 1).
    void prefetchAdvance(double passedTime, int stage) const override;

    // --- control ---
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    void nextFrame();
    void prevFrame();
    void play();
    void pause(double delay = 0);
    void stop();
    void stopAll();
    void speedUp(double peakFps, double duration, double targetFps = 0);

    int currentFrame() const { return mCurrentFrame; }
    bool isPlaying() const { return mPlaying; }
    int totalFrames() const { return static_cast<int>(mTotalFrames); }
    // The whole-number frame rate. A rate of 0 holds the movie on its frame until it changes.
    int fps() const { return static_cast<int>(mFPS); }
    // The value's fraction is dropped; negative rates count as 0.
    void setFps(double value);
    // The pending label: read and not yet handed over; empty for none.
    const std::string& currentLabel() const { return mCurrentLabel; }
    double currentTime() const { return mCurrentTime; }
    double frameDuration() const { return mFrameDuration; }
    bool reusingChildren() const { return mReuseChildren; }
    double speedUpExtra() const { return mSpeedUp; }
    std::uint32_t readPosition() const { return mPointer; }
    const TimelineMemoryBlock& memoryBlock() const { return mBlock; }

    // Set by cmdLabelCallback when none is set; nothing outside the movie assigns it.
    FrameLabelHandler onFrameLabel = nullptr;

private:
    struct SeekTarget {
        int frame = 0;
        std::string_view label;
        bool byLabel = false;
    };
    static std::shared_ptr<TimelineMovie> create(const TimelineMemoryBlock& memoryBlock, double fps);
    void takeBlock(const TimelineMemoryBlock& memoryBlock, double fps);
    void readFrameCount();
    void startPlaying();
    void leaveClock();
    bool onClock() const { return juggler() != nullptr; }

    // Whether a frame is due now, or once `ahead` more seconds have passed.
    bool frameDue(double ahead = 0) const {
        return mPlaying && mFPS > 0 && mCurrentTime + ahead > mCurrentFrame * mFrameDuration;
    }
    // One frame build: the pending label handed over, then the opcodes up to cmdShowFrame.
    // updateFrame holds the movie for the build; buildFrame leaves that to its caller.
    void updateFrame();
    void buildFrame();
    // A frame moves most of the children as a rule: the clock has the fields a move writes asked of
    // the cache for the first kPrefetchedChildren at once, so that a build waits for memory once, not
    // once per child.
    static constexpr std::size_t kPrefetchedChildren = 32;
    void readFrame();
    void seekToFrame(const SeekTarget& target);

    enum class Step { Done, Moved, Restarted };
    // The placements of a build and of a seek. They answer what the scene code they call did to this
    // movie: nothing, a seek (Moved), or a restart or disposal (Restarted).
    Step placeInBuild(std::uint8_t opcode, TimelineReader& reader);
    Step placeInSeek(std::uint8_t opcode, TimelineReader& reader);
    Step insertNew(std::uint8_t opcode, const TimelinePlacement& record,
                   const std::shared_ptr<platform::DisplayObject>& object, bool standingDisposed,
                   TimelineReader& reader);
    Step stepAfter(std::uint64_t seekSerial, std::uint64_t restartSerial) const;
    void moveDepth(TimelineReader& reader);
    void removeDepth(TimelineReader& reader);
    void frameSoundById(TimelineReader& reader, bool play);
    void frameSoundVariation(TimelineReader& reader, bool play);
    void frameSoundByName(TimelineReader& reader, bool play);
    void setRandomFps(std::uint8_t opcode, TimelineReader& reader);
    void checkInsertDepth(const TimelineReader& reader, int depth) const;
    void checkChildDepth(const TimelineReader& reader, int depth) const;

    // What every tick reads comes first, beside the clock's part of the object, then what a build
    // reads, so that a tick of a movie with nothing due takes few cache lines and a build few more.
    double mCurrentTime = 0;
    double mFrameDuration = 1 / kDefaultFps;
    double mFPS = kDefaultFps;
    double mSpeedUp = 0;
    int mCurrentFrame = 0;
    bool mPlaying = false;
    bool mReuseChildren = false;
    std::uint32_t mPointer = 0;
    std::uint32_t mPointerTail = 0;
    std::string mCurrentLabel;
    double mSpeedUpSlowDown = 0;
    TimelineMemoryBlock mBlock;
    std::uint32_t mPointerHead = 0;
    double mTotalFrames = 0;
    double mFPSoriginal = kDefaultFps;
    double mTotalTime = 0;
    std::shared_ptr<platform::DelayedCall> dcResume;
    // Grow when a seek moves the movie, and when init or dispose restarts or empties it, so that a
    // build or seek that called scene code knows whether that code moved the movie under it.
    std::uint64_t mSeekSerial = 0;
    std::uint64_t mRestartSerial = 0;

    static ClassPool<TimelineMovie, kPoolCapacity> sPool;
    static platform::Matrix sHelperMatrix;
    static platform::SoundTransform sSoundTrans;
};

} // namespace pellimor
