/*
 * Plays an animation stored as a stream of opcodes in the memory heap, which place, move and
 * remove children, set labels and rates, start sounds and close each frame with a marker.
 * advanceTime adds up time and calls buildFrame while a frame is due; readFrame then runs the
 * opcodes from mPointer to the next marker and loops at the end of the stream. seekToFrame runs
 * the same stream without waiting for the clock. Both can call scene code that seeks or restarts
 * this very movie, so two serial counters tell a running reader that its position no longer holds.
 */
#include "display/TimelineMovie.h"

#include "core/Assets.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/TimelineBudget.h"
#include "display/TimelinePlacement.h"
#include "display/TimelineReader.h"
#include "platform/animation/DelayedCall.h"
#include "platform/animation/Juggler.h"
#include "platform/audio/Sound.h"
#include "platform/events/Event.h"
#include "platform/heap/MemoryHeap.h"
#include "trace.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pellimor {

ClassPool<TimelineMovie, TimelineMovie::kPoolCapacity> TimelineMovie::sPool;
platform::Matrix TimelineMovie::sHelperMatrix;
platform::SoundTransform TimelineMovie::sSoundTrans;

// ------------------------------------------------------------------------------------------ pool

std::shared_ptr<TimelineMovie> TimelineMovie::create(const TimelineMemoryBlock& memoryBlock, double fps) {
    // init cannot run in the constructor: it registers the movie with the frame clock through
    // weak_from_this, which yields nothing until a shared pointer owns the object.
    auto movie = std::make_shared<TimelineMovie>(Passkey{}, memoryBlock, fps);
    movie->init();
    return movie;
}

std::shared_ptr<TimelineMovie> TimelineMovie::fromPool(const TimelineMemoryBlock& memoryBlock, double fps) {
    if (std::shared_ptr<TimelineMovie> movie = sPool.take()) {
        movie->reset(memoryBlock, fps);
        return movie;
    }
    return create(memoryBlock, fps);
}

void TimelineMovie::toPool(const std::shared_ptr<TimelineMovie>& movie) {
    sPool.give(movie, [](TimelineMovie& m) { m.dispose(); });
}

void TimelineMovie::resetForTests() {
    sPool.clear();
    sHelperMatrix.identity();
    sSoundTrans = platform::SoundTransform{};
}

// ----------------------------------------------------------------------------- life cycle

TimelineMovie::TimelineMovie(Passkey, const TimelineMemoryBlock& memoryBlock, double fps) {
    takeBlock(memoryBlock, fps);
}

TimelineMovie::~TimelineMovie() {
    // The delayed call captures a bare this. Left in its juggler, it would call play() on a
    // destroyed movie.
    if (dcResume && dcResume->juggler()) dcResume->juggler()->remove(dcResume.get());
}

void TimelineMovie::takeBlock(const TimelineMemoryBlock& memoryBlock, double fps) {
    mBlock = memoryBlock;
    mPointerHead = memoryBlock.head();
    mPointerTail = memoryBlock.tail();
    // The stream opens with a 16-bit frame count, so the opcodes begin two bytes after the head.
    mPointer = mPointerHead + 2;
    mFPSoriginal = fps;
    readFrameCount();
}

void TimelineMovie::readFrameCount() {
    // Reads through a reader of its own from the head, so mPointer stays on the first opcode.
    TimelineReader reader(Assets::heap(), mPointerHead, mPointerTail, TimelineReader::Context::Update,
                          name());
    mTotalFrames = reader.u16();
}

TimelineMovie& TimelineMovie::reset(const TimelineMemoryBlock& memoryBlock, double fps) {
    // The block comes first, because init builds frame 1 from its stream and takes over its rate.
    takeBlock(memoryBlock, fps);
    setInPool(false);
    init();
    return *this;
}

void TimelineMovie::init() {
    // Raised before anything changes, so that a build or placement of this movie still running
    // further up the call stack sees the restart and gives up its old read position.
    ++mRestartSerial;
    releaseChildren();
    resetForReuse();
    setTouchable(false);
    setEventDispatching(false);
    mPointer = mPointerHead + 2;
    mCurrentTime = 0;
    mCurrentFrame = 0;
    setFps(mFPSoriginal); // the rate as made, its frame duration and total time
    mReuseChildren = false;
    mSpeedUp = 0;
    mSpeedUpSlowDown = 0;
    // Must precede updateFrame, since buildFrame returns at once for a movie that is not playing.
    // After that build mCurrentFrame is normally 1: 0 means that no frame has been completed yet.
    startPlaying();
    updateFrame();
}

void TimelineMovie::dispose() {
    ++mRestartSerial;
    // Leaving the clock or the parent may drop the last owner; this reference keeps the members
    // valid until the end of the method.
    std::shared_ptr<TimelineMovie> keep = std::static_pointer_cast<TimelineMovie>(
        std::static_pointer_cast<platform::DisplayObject>(weak_from_this().lock()));
    if (mPlaying) stop();
    setName("");
    returnFilterToPool();
    if (dcResume) {
        if (dcResume->juggler()) dcResume->juggler()->remove(dcResume.get());
        dcResume.reset();
    }
    removeFromParent(false);
    releaseChildren();
    onFrameLabel = nullptr;
    mCurrentLabel.clear();
}

void TimelineMovie::startPlaying() {
    mPlaying = true;
    // A movie already on the clock is not added a second time.
    if (onClock()) return;
    auto self = weak_from_this().lock();
    if (!self) return; // not owned by a shared pointer yet: nothing can register it
    frameClock().add(
        std::static_pointer_cast<TimelineMovie>(std::static_pointer_cast<platform::DisplayObject>(self)));
}

void TimelineMovie::leaveClock() {
    if (platform::Juggler* clock = juggler()) clock->remove(this);
}

// ------------------------------------------------------------------------------- the clock

void TimelineMovie::setFps(double value) {
    // The rate is cut to a whole number: 12.9 becomes 12, while 0.5, negative values and NaN
    // become 0.
    double rate = std::trunc(value);
    if (!(rate > 0)) rate = 0;
    mFPS = rate;
    if (rate > 0) {
        mFrameDuration = 1 / rate;
        // In the middle of a build mCurrentFrame still counts the frame before, so this is the
        // start time of the frame being built. At 12 fps with mCurrentFrame at 3 it gives 3/12 =
        // 0.25 s; once the marker raises the count to 4, the (mCurrentFrame - 1) form used
        // elsewhere gives the same 0.25 s.
        mCurrentTime = mCurrentFrame * mFrameDuration;
        mTotalTime = mTotalFrames * mFrameDuration;
    } else {
        // Held on its frame until the rate changes; nothing is due meanwhile.
        mFrameDuration = 0;
        mCurrentTime = 0;
        mTotalTime = 0;
    }
}

void TimelineMovie::advanceTime(double passedTime) {
    if (!mPlaying || passedTime == 0) return;
    if (mSpeedUp > 0) {
        // The speed-up is extra time added per call, not a factor on passedTime. It shrinks by a
        // fixed step after each use and ends at exactly 0.
        mCurrentTime += passedTime + mSpeedUp;
        mSpeedUp -= mSpeedUpSlowDown;
        if (mSpeedUp < 0) mSpeedUp = 0;
    } else {
        mCurrentTime += passedTime;
    }
    if (!frameDue()) return;
    // Held for the builds, unless a tick of the frame clock runs this: its slot keeps the movie then.
    decltype(weak_from_this().lock()) keep;
    if (!inJugglerAdvance()) keep = weak_from_this().lock();
    // A late tick can owe several frames. They are built one after the other, because a frame
    // holds only the changes to the children left by the one before.
    do
        buildFrame();
    while (frameDue());
}

void TimelineMovie::prefetchAdvance(double passedTime, int stage) const {
    // The same sum that advanceTime will add, so memory is fetched just for movies about to build.
    // Nothing in the movie changes here.
    if (!frameDue(passedTime + mSpeedUp)) return;
    const auto& standing = children();
    // (The loops are written out here: the compiler takes a function of nothing but prefetches for
    // one without effect and drops its calls.)
    if (stage == 1) {
        const std::size_t n = std::min<std::size_t>(standing.size(), kPrefetchedChildren);
        for (std::size_t i = 0; i < n; ++i)
            standing[i]->prefetchTransformFields();
        return;
    }
    // Any stage other than 1 fetches the list of child pointers. It belongs before stage 1, which
    // has to read those pointers to reach the children.
    const std::size_t bytes =
        std::min<std::size_t>(standing.size(), kPrefetchedChildren) * sizeof(standing[0]);
    const char* list = reinterpret_cast<const char*>(standing.data());
    for (std::size_t offset = 0; offset < bytes; offset += 64)
        __builtin_prefetch(list + offset);
}

// ------------------------------------------------------------------------------- the build

void TimelineMovie::updateFrame() {
    // A label handler or a release opcode may drop the last owner during the build.
    auto keep = weak_from_this().lock();
    buildFrame();
}

void TimelineMovie::buildFrame() {
    if (!mCurrentLabel.empty() && onFrameLabel) {
        // A label read in one build is reported at the start of the next, before that frame's
        // opcodes run. It is moved out and cleared first, so a handler that builds or seeks again
        // does not cause it to be reported twice. A handler that restarts or disposes the movie
        // ends this build; one that merely seeks is fine, since readFrame takes mPointer
        // afterwards.
        const std::uint64_t restart = mRestartSerial;
        std::string label = std::move(mCurrentLabel);
        mCurrentLabel.clear();
        onFrameLabel(this, label);
        if (restart != mRestartSerial) return;
    }
    if (!mPlaying) return;
    try {
        readFrame();
    } catch (...) {
        // A damaged frame is not retried at every tick: the movie stops where it failed.
        stop();
        throw;
    }
}

TimelineMovie::Step TimelineMovie::stepAfter(std::uint64_t seekSerial, std::uint64_t restartSerial) const {
    // Callers note both serials before running scene code and compare them here. A restart is
    // tested first because it outranks a seek: init and dispose have replaced or released
    // everything the caller was working on.
    if (restartSerial != mRestartSerial) return Step::Restarted;
    if (seekSerial != mSeekSerial) return Step::Moved;
    return Step::Done;
}

void TimelineMovie::readFrame() {
    // The position advances inside the reader and goes back to mPointer at a frame marker or at
    // the end of the stream, not after each opcode.
    TimelineReader reader(Assets::heap(), mPointer, mPointerTail, TimelineReader::Context::Update, name());
    const TimelineBudget::Scope budget;
    bool looped = false;
    for (;;) {
        // Kept so that mPointer can be set back onto an end marker rather than past it.
        const std::uint32_t opcodePosition = reader.position();
        const std::uint8_t opcode = reader.u8();
        TimelineBudget::opcode(reader);
        switch (opcode) {
        case cmdPlaceObject:
        case cmdReplaceObject:
        case cmdPlaceNamed: {
            const Step step = placeInBuild(opcode, reader);
            if (step == Step::Restarted) return;
            if (step == Step::Moved) {
                // Scene code sent the movie to another frame: a stopped movie keeps what the seek
                // built, a playing one reads on from there.
                if (!mPlaying) return;
                reader.seek(mPointer);
                looped = false;
            }
            break;
        }
        case cmdMoveDepth:
            moveDepth(reader);
            break;
        case cmdRemoveDepth:
            removeDepth(reader);
            break;
        case cmdLabel:
            // Only noted here; buildFrame reports it at the start of the next build.
            mCurrentLabel = poolText(reader.u8());
            break;
        case cmdLabelCallback:
            // A handler that is already set takes precedence over the global one.
            if (!onFrameLabel) onFrameLabel = &Global::onGlobalAnimLabel;
            break;
        case cmdStartSound:
            frameSoundById(reader, true);
            break;
        case cmdSoundVBR:
            frameSoundVariation(reader, true);
            break;
        case cmdSoundLNG:
            frameSoundByName(reader, true);
            break;
        case cmdFPS:
            setFps(reader.u8());
            break;
        case cmdFPSRange:
        case cmdSlowFPS:
            setRandomFps(opcode, reader);
            break;
        case cmdStop:
            // Reading goes on after this opcode up to the frame marker, so the frame on which the
            // movie stops is still built whole.
            stop();
            break;
        case cmdRelease:
            removeFromParent(false);
            dispose();
            // No read position is stored, as dispose has released the children. The caller, or the
            // clock's slot, still holds the movie while this returns.
            return;
        case cmdTouchable:
            setTouchable(true);
            break;
        case cmdHide:
            setVisible(false);
            break;
        case cmdShow:
            setVisible(true);
            break;
        case cmdShowFrame:
            // Children are reused just for the first frame after a loop; from the second frame on,
            // placements insert again.
            mReuseChildren = false;
            ++mCurrentFrame;
            mPointer = reader.position();
            return;
        case cmdEnd: {
            if (looped) {
                // A pass without a single frame: looping again would never end.
                stop();
                mPointer = opcodePosition;
                return;
            }
            // Besides the serials, a changed time also shows that a listener has moved the movie.
            const double noted = mCurrentTime;
            const std::uint64_t seekSerial = mSeekSerial, restartSerial = mRestartSerial;
            if (hasEventListener(platform::Event::COMPLETE)) {
                platform::Event complete(platform::Event::COMPLETE);
                dispatchEvent(complete);
            }
            if (mCurrentTime == noted && stepAfter(seekSerial, restartSerial) != Step::Restarted) {
                // The children of the last frame stay standing while frame 1 is read again.
                // placeInBuild keeps those whose depth and id match and replaces the others.
                mReuseChildren = true;
                // Stored as well as read from: scene code called from the rebuild (a named child's
                // report) that seeks this movie reads on from frame 1, not from the end marker.
                mPointer = mPointerHead + 2;
                reader.seek(mPointer);
                mCurrentFrame = 0;
                // Subtracting the total instead of setting 0 keeps the overshoot, so loops do not
                // drift. With 24 frames at 12 fps the total is 2 s, and a time of 2.05 s goes on
                // at 0.05 s.
                mCurrentTime = mTotalTime > 0 ? mCurrentTime - mTotalTime : 0;
                looped = true;
                break;
            }
            // A listener moved the movie: it stops where that left it, or on the end marker,
            // from where a later build loops to frame 1 instead of reading past the stream.
            stop();
            if (stepAfter(seekSerial, restartSerial) == Step::Done) mPointer = opcodePosition;
            return;
        }
        default:
            // Operand lengths depend on the opcode, so after an unknown one there is no telling
            // where the next begins.
            reader.fail("UNKNOWN opcode: " + std::to_string(opcode));
        }
    }
}

void TimelineMovie::checkInsertDepth(const TimelineReader& reader, int depth) const {
    // Inserting at a depth equal to the child count appends, whereas checkChildDepth below refuses
    // that depth because it needs an existing child. With 3 children, depth 3 is valid for an
    // insert but not for a move.
    if (depth > numChildren())
        reader.failNamed("depth " + std::to_string(depth) + " above child count " +
                         std::to_string(numChildren()));
}

void TimelineMovie::checkChildDepth(const TimelineReader& reader, int depth) const {
    if (depth >= numChildren()) reader.failNamed("no child at depth " + std::to_string(depth));
}

TimelineMovie::Step TimelineMovie::placeInBuild(std::uint8_t opcode, TimelineReader& reader) {
    TimelinePlacement record;
    record.readPlacement(reader, opcode == cmdPlaceNamed);
    const int depth = record.depth;
    std::shared_ptr<platform::DisplayObject> object;
    bool standingDisposed = false;
    if (mReuseChildren) {
        if (depth >= numChildren()) {
            mReuseChildren = false;
        } else {
            const std::shared_ptr<platform::DisplayObject>& standing = getChildAt(depth);
            // The id decides whether the standing child can serve again. A different id removes
            // it, and the new object is inserted into the gap at the same depth.
            if (standing->id() != record.id) {
                removeChildAt(depth, true);
                // With the old child gone, a replace opcode has nothing left to replace. It is
                // handled as an insert from here on, in the depth check and in insertNew.
                standingDisposed = true;
                // The removed child was the topmost one, so no standing child is left for later
                // placements to match.
                if (depth == numChildren()) mReuseChildren = false;
            } else {
                object = standing;
            }
        }
    }
    if (object) {
        // The standing child stays in place: not inserted, named or reported again.
        object->setId(record.id);
        record.applyPlacement(*object, sHelperMatrix);
        return Step::Done;
    }
    if (opcode == cmdReplaceObject && !standingDisposed)
        checkChildDepth(reader, depth);
    else
        checkInsertDepth(reader, depth);
    // Noted before the request, because building the object may run nested timelines and through
    // them scene code. If that moved or restarted this movie, the new object is not inserted: its
    // depth belonged to the abandoned frame.
    const std::uint64_t seekSerial = mSeekSerial, restartSerial = mRestartSerial;
    object = record.requestObject(touchable(), reader, *this);
    if (Step step = stepAfter(seekSerial, restartSerial); step != Step::Done) return step;
    return insertNew(opcode, record, object, standingDisposed, reader);
}

TimelineMovie::Step TimelineMovie::insertNew(std::uint8_t opcode, const TimelinePlacement& record,
                                             const std::shared_ptr<platform::DisplayObject>& object,
                                             bool standingDisposed, TimelineReader& reader) {
    const int depth = record.depth;
    object->setId(record.id);
    record.applyPlacement(*object, sHelperMatrix);
    // Building the object ran other timelines, which may call scene code: check the depth again.
    const bool replace = opcode == cmdReplaceObject && !standingDisposed;
    if (replace ? depth >= numChildren() : depth > numChildren()) {
        // The object has no parent yet, so it is disposed here before the matching check runs
        // again to report the bad depth.
        object->dispose();
        replace ? checkChildDepth(reader, depth) : checkInsertDepth(reader, depth);
    }
    if (replace) {
        replaceChildAt(depth, object);
        return Step::Done;
    }
    // The order matters to the handler below: it receives an object that is already placed, has
    // its parent and carries its name.
    addChildAt(object, depth);
    if (opcode != cmdPlaceNamed) return Step::Done;
    object->setName(poolText(record.nameIndex));
    // The handler may seek or restart this movie, so the serials are noted again and the outcome
    // goes back to the reading loop.
    const std::uint64_t seekSerial = mSeekSerial, restartSerial = mRestartSerial;
    if (Global::onAddNamedObject) Global::onAddNamedObject(object);
    return stepAfter(seekSerial, restartSerial);
}

void TimelineMovie::moveDepth(TimelineReader& reader) {
    TimelinePlacement record;
    record.readMove(reader);
    // The depth must be checked before getChildAt, since the record comes straight from the
    // stream.
    checkChildDepth(reader, record.depth);
    record.applyMove(*getChildAt(record.depth));
}

void TimelineMovie::removeDepth(TimelineReader& reader) {
    const int depth = reader.u16();
    checkChildDepth(reader, depth);
    removeChildAt(depth, true);
}

void TimelineMovie::frameSoundById(TimelineReader& reader, bool play) {
    // All operands are read even when the sound is not to be played; otherwise the reader would
    // take the rest of the record for opcodes.
    const std::uint16_t id = reader.u16();
    const std::uint16_t loops = reader.u16();
    const std::uint8_t group = reader.u8();
    const std::uint16_t left = reader.u16();
    const std::uint16_t right = reader.u16();
    if (!play) return;
    std::shared_ptr<platform::Sound> sound = Assets::getSound(id);
    // A missing or empty sound is traced and skipped; it does not stop the movie.
    if (!sound || sound->isEmpty()) {
        trace("[movie] no sound for id " + std::to_string(id) + " in " + (name().empty() ? "null" : name()));
        return;
    }
    // 32768 stands for full level: 16384 gives 0.5 and 32768 gives 1.0. The transform is shared by
    // all movies, so the remaining fields are set again for each sound.
    sSoundTrans.leftToLeft = left / 32768.0;
    sSoundTrans.rightToRight = right / 32768.0;
    sSoundTrans.leftToRight = sSoundTrans.rightToLeft = 0;
    sSoundTrans.pan = 0;
    // Group 0 means no group, which leaves the global volume alone.
    sSoundTrans.volume = Global::globalVolume() * (group > 0 ? Assets::getSoundGroupVolume(group) : 1.0);
    sound->play(0, loops, &sSoundTrans);
}

void TimelineMovie::frameSoundVariation(TimelineReader& reader, bool play) {
    const std::uint8_t nameIndex = reader.u8();
    const std::uint8_t variants = reader.u8();
    const std::uint8_t groupFlag = reader.u8();
    // The group index is in the stream only when the flag is not 0, so the record takes three or
    // four bytes. Reading it regardless would swallow the next opcode.
    const std::uint8_t groupIndex = groupFlag != 0 ? reader.u8() : 0;
    if (!play) return;
    const double volume = groupFlag != 0 ? Assets::getSoundGroupVolumeByName(poolText(groupIndex)) : 1.0;
    Global::playSoundVariation(poolText(nameIndex), variants, volume);
}

void TimelineMovie::frameSoundByName(TimelineReader& reader, bool play) {
    const std::uint8_t nameIndex = reader.u8();
    const std::uint8_t groupFlag = reader.u8();
    // As in frameSoundVariation, the index byte exists only after a flag that is not 0.
    const std::uint8_t groupIndex = groupFlag != 0 ? reader.u8() : 0;
    if (!play) return;
    const double volume = groupFlag != 0 ? Assets::getSoundGroupVolumeByName(poolText(groupIndex)) : 1.0;
    Global::playSound(poolText(nameIndex), volume);
}

void TimelineMovie::setRandomFps(std::uint8_t opcode, TimelineReader& reader) {
    // Both forms round down to a whole rate. If randomUnit gives 0.5, a range of base 10 and
    // spread 5 yields floor(12.5) = 12, and the slow form with limit 10 yields floor(6) = 6. The
    // slow form reads one byte instead of two, and a limit of 0 gives 1 fps.
    if (opcode == cmdFPSRange) {
        const double base = reader.u8();
        const double spread = reader.u8();
        setFps(std::floor(base + randomUnit() * spread));
    } else {
        const double limit = reader.u8();
        setFps(std::floor(1 + randomUnit() * limit));
    }
}

// -------------------------------------------------------------------------------- seeking

void TimelineMovie::gotoAndPlay(int frame) {
    // Started before the seek because inTarget needs mPlaying: without it, the sounds of the
    // target frame would stay silent.
    if (!mPlaying || !onClock()) startPlaying();
    mCurrentLabel.clear();
    seekToFrame(SeekTarget{frame, {}, false});
}

void TimelineMovie::gotoAndPlay(std::string_view label) {
    if (!mPlaying || !onClock()) startPlaying();
    // Without this, a seek to the label the movie already stands on would return at once instead
    // of building that frame anew.
    mCurrentLabel.clear();
    seekToFrame(SeekTarget{0, label, true});
}

void TimelineMovie::gotoAndStop(int frame) {
    // Stopped before the seek, which therefore plays no sounds unless scene code starts the movie
    // meanwhile.
    if (mPlaying) stop();
    seekToFrame(SeekTarget{frame, {}, false});
}

void TimelineMovie::gotoAndStop(std::string_view label) {
    if (mPlaying) stop();
    seekToFrame(SeekTarget{0, label, true});
}

void TimelineMovie::seekToFrame(const SeekTarget& target) {
    if (target.byLabel ? target.label == mCurrentLabel : target.frame == mCurrentFrame) return;
    auto keep = weak_from_this().lock();
    // Marks this seek as the current one. A seek begun by scene code during a placement raises the
    // serial again, and this one then returns.
    const std::uint64_t serial = ++mSeekSerial;
    // Frames cannot be undone, so going back means starting over, and so does a label, which may
    // lie on either side. From frame 5, a seek to 8 reads three more frames, while a seek to 3
    // clears the children and reads frames 1 to 3.
    if (target.byLabel || target.frame < mCurrentFrame) {
        releaseChildren();
        mPointer = mPointerHead + 2;
        mCurrentTime = 0;
        mCurrentFrame = 0;
    }
    const auto reached = [&] {
        return target.byLabel ? mCurrentLabel == target.label : mCurrentFrame == target.frame;
    };
    // Asked while a frame is being read, when mCurrentFrame still counts the one before: for
    // target 8 the sounds play while it is 7. For a label, they play from the label's opcode
    // onwards.
    const auto inTarget = [&] {
        return mPlaying &&
               (target.byLabel ? mCurrentLabel == target.label : mCurrentFrame + 1 == target.frame);
    };
    TimelineReader reader(Assets::heap(), mPointer, mPointerTail, TimelineReader::Context::Seek, name());
    const TimelineBudget::Scope budget;
    for (;;) {
        const std::uint32_t opcodePosition = reader.position();
        const std::uint8_t opcode = reader.u8();
        TimelineBudget::opcode(reader);
        switch (opcode) {
        case cmdPlaceObject:
        case cmdReplaceObject:
        case cmdPlaceNamed: {
            const std::uint64_t restart = mRestartSerial;
            placeInSeek(opcode, reader);
            // Scene code called from the placement sought or restarted the movie: that stands.
            if (serial != mSeekSerial || restart != mRestartSerial) return;
            break;
        }
        case cmdMoveDepth:
            moveDepth(reader);
            break;
        case cmdRemoveDepth:
            removeDepth(reader);
            break;
        case cmdLabel:
            mCurrentLabel = poolText(reader.u8());
            break;
        case cmdStartSound:
            frameSoundById(reader, inTarget());
            break;
        case cmdSoundVBR:
            frameSoundVariation(reader, inTarget());
            break;
        case cmdSoundLNG:
            frameSoundByName(reader, inTarget());
            break;
        // These take effect in playback only. A seek passes over whole frames, and a stop or
        // release on the way must not end it. They carry no operands, so there is nothing to skip.
        case cmdLabelCallback:
        case cmdStop:
        case cmdRelease:
            break;
        case cmdFPS:
            setFps(reader.u8());
            break;
        case cmdFPSRange:
        case cmdSlowFPS:
            setRandomFps(opcode, reader);
            break;
        case cmdTouchable:
            setTouchable(true);
            break;
        case cmdHide:
            setVisible(false);
            break;
        case cmdShow:
            setVisible(true);
            break;
        case cmdShowFrame:
            ++mCurrentFrame;
            // Kept at every frame, so that an error further on leaves the movie on a whole frame.
            mPointer = reader.position();
            // The start time of the frame just completed: frame 8 at 12 fps stands at 7/12 s.
            mCurrentTime = (mCurrentFrame - 1) * mFrameDuration;
            if (reached()) return;
            break;
        case cmdEnd:
            // The target lies beyond the stream: the movie stops on its last frame, its read
            // position on the end marker.
            stop();
            mPointer = opcodePosition;
            mCurrentTime = (mCurrentFrame - 1) * mFrameDuration;
            return;
        default:
            reader.fail("UNKNOWN opcode: " + std::to_string(opcode));
        }
    }
}

TimelineMovie::Step TimelineMovie::placeInSeek(std::uint8_t opcode, TimelineReader& reader) {
    TimelinePlacement record;
    record.readPlacement(reader, opcode == cmdPlaceNamed);
    // Unlike placeInBuild, a seek does not match standing children by id, so a replace needs an
    // existing child at its depth.
    if (opcode == cmdReplaceObject)
        checkChildDepth(reader, record.depth);
    else
        checkInsertDepth(reader, record.depth);
    const std::uint64_t seekSerial = mSeekSerial, restartSerial = mRestartSerial;
    std::shared_ptr<platform::DisplayObject> object = record.requestObject(touchable(), reader, *this);
    if (Step step = stepAfter(seekSerial, restartSerial); step != Step::Done) return step;
    return insertNew(opcode, record, object, false, reader);
}

// -------------------------------------------------------------------------------- control

void TimelineMovie::nextFrame() {
    // On the last frame this does nothing, so stepping does not loop.
    if (mCurrentFrame >= mTotalFrames) return;
    if (mPlaying && onClock()) {
        updateFrame();
    } else {
        // Playing for the length of one build, off the clock; a handler that starts the movie
        // properly (play, gotoAndPlay) puts it on the clock, and then it stays playing.
        mPlaying = true;
        try {
            updateFrame();
        } catch (...) {
            if (!onClock()) mPlaying = false;
            throw;
        }
        if (!onClock()) mPlaying = false;
    }
    // Puts the time at the start of the frame reached, whatever it was before the step.
    mCurrentTime = (mCurrentFrame - 1) * mFrameDuration;
}

void TimelineMovie::prevFrame() {
    // Goes through the backward seek, so from frame 5 the children are released and frames 1 to 4
    // are read again.
    gotoAndStop(mCurrentFrame - 1);
}

void TimelineMovie::play() {
    if (mPlaying && onClock()) return;
    // A label still waiting from before the stop is dropped, not reported on resuming.
    mCurrentLabel.clear();
    mCurrentTime = (mCurrentFrame - 1) * mFrameDuration;
    startPlaying();
}

void TimelineMovie::stop() {
    mPlaying = false;
    leaveClock();
}

void TimelineMovie::pause(double delay) {
    stop();
    // With a delay of 0, a negative one or NaN, the movie stays stopped until it is started again.
    if (!(delay > 0)) return;
    platform::Juggler& clock = frameClock();
    if (dcResume) {
        // Taken off its juggler before it is set anew, so a second pause replaces the pending
        // resume instead of adding another.
        if (dcResume->juggler()) dcResume->juggler()->remove(dcResume.get());
        dcResume->reset(delay, [this] { play(); });
    } else {
        dcResume = std::make_shared<platform::DelayedCall>(delay, [this] { play(); });
    }
    clock.add(dcResume);
}

void TimelineMovie::stopAll() {
    stop();
    // Goes down through children that are timeline movies themselves; a child of another type is
    // passed over together with whatever it contains.
    for (int i = numChildren() - 1; i >= 0; --i)
        if (auto* movie = dynamic_cast<TimelineMovie*>(childAt(i))) movie->stopAll();
}

void TimelineMovie::speedUp(double peakFps, double duration, double targetFps) {
    if (targetFps > 0) setFps(targetFps);
    // speedUp(30, 2) adds 1/30 s per advance at first and takes off 1/3600 s each time, so it
    // fades out over 120 advances, which is 2 s at 60 per second. Without a positive duration the
    // earlier step stays in force; after init that is 0, and the speed-up does not fade.
    mSpeedUp = peakFps > 0 ? 1 / peakFps : 0;
    if (duration > 0) mSpeedUpSlowDown = mSpeedUp / (duration * 60);
}

} // namespace pellimor
