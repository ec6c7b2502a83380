// The root's keys and the quit question.
#include "ShellWorld.h"

#include "com/brackenfold/events/AlertDialogEvent.h"
#include "platform/events/KeyboardEvent.h"
#include "support/SceneTestAccess.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace pellimor;
using shelltest::kCommon;
using shelltest::World;
namespace Keys = platform::Keys;

namespace {

// The value lies far outside the zooms and focus positions the rows use, so an exact == against it
// cannot mistake a real expectation for "unchanged".
constexpr double kSame = 1e9; // the value before the key stays

// One row of the table: the state to set up, the key, then what must hold right after it. Rows are
// filled by position and two swapped flags still compile, so a new field has to go in at the same
// place in every row.
struct KeyCase {
    const char* name;
    bool scene;
    bool zoom;
    bool menuOpen;
    bool quitting;
    int key;
    double zoomFactor;
    double focusZoom; // before the key
    // What follows.
    bool prevented;
    bool stopped;
    // Counts the dialogs this key alone opens; it is compared with a difference of call counts,
    // not with the running total.
    int questions;
    bool menuOpenAfter;
    // Space switches between 0 and zoomFactor: 0 goes to 0.5, and 0.2 goes back to 0. Up and down
    // step by 0.05 and stop at the factor and at 0. With a factor of 0.5, 0.2 becomes 0.25 or
    // 0.15, 0.48 becomes 0.5 and 0.02 becomes 0. Page up may pass the factor: it reaches 0.4 with
    // a factor of 0.3.
    double focusZoomAfter; // kSame: unchanged
    // Left expects +1 and right -1 times the camera's stageCenterX, which keeps the rows
    // independent of the stage's size.
    double focusXAfter;    // in units of stageCenterX; kSame: unchanged
    bool fullScreenAfter;
};

// A key-down event sent to the native stage's listeners, with what they did to it.
struct Sent {
    bool prevented, stopped;
};
// Builds the event itself instead of calling keyDown, because both flags have to be read from the
// event after the listeners have run.
Sent sendKey(World& w, int key) {
    platform::KeyboardEvent e(platform::KeyboardEvent::KEY_DOWN, key);
    w.rt.nativeStage().dispatchEvent(e);
    return {e.isDefaultPrevented(), e.stopsImmediatePropagation()};
}

// The status reaches the game in a frame's completion step, so the frame run here is what delivers
// the answer.
void answerQuestion(World& w, const std::string& value) {
    w.scripted->sendStatus(kCommon, "onAlertDialog", value);
    w.frame();
}

} // namespace

TEST(Keys, TableWithAndWithoutAScene) {
    const double kCentre = 1;
    // clang-format off
    const KeyCase cases[] = {
        // name                      scene zoom menu  quit  key              zf   fz    prev  stop  q  menu  fz after x after fs
        {"back asks",                true, true, false, false, Keys::BACK,      0.5, 0,   true, true, 1, false, kSame, kSame, false},
        {"zero asks",                true, true, false, false, Keys::DIGIT_0,   0.5, 0,   true, true, 1, false, kSame, kSame, false},
        {"back closes the menu",     true, true, true,  false, Keys::BACK,      0.5, 0,   true, true, 0, false, kSame, kSame, false},
        {"back while quitting",      true, true, false, true,  Keys::BACK,      0.5, 0,   true, true, 0, true,  kSame, kSame, false},
        {"zero with zoom off",       true, false, false, false, Keys::DIGIT_0,  0.5, 0,   true, true, 1, false, kSame, kSame, false},
        {"F",                        true, false, false, false, Keys::F,        0.5, 0,   false, false, 0, false, kSame, kSame, true},
        {"space zooms in",           true, true, false, false, Keys::SPACE,     0.5, 0,   false, false, 0, false, 0.5,   kSame, false},
        {"space zooms out",          true, true, false, false, Keys::SPACE,     0.5, 0.2, false, false, 0, false, 0,     kSame, false},
        {"space with zoom off",      true, false, false, false, Keys::SPACE,    0.5, 0,   false, false, 0, false, kSame, kSame, false},
        {"page up beyond the factor", true, true, false, false, Keys::PAGE_UP,  0.3, 0,   false, false, 0, false, 0.4,   kSame, false},
        {"page down",                true, true, false, false, Keys::PAGE_DOWN, 0.5, 0.3, false, false, 0, false, 0,     kSame, false},
        {"left",                     true, true, false, false, Keys::LEFT,      0.5, 0,   false, false, 0, false, kSame, kCentre, false},
        {"right",                    true, true, false, false, Keys::RIGHT,     0.5, 0,   false, false, 0, false, kSame, -kCentre, false},
        {"up",                       true, true, false, false, Keys::UP,        0.5, 0.2, false, false, 0, false, 0.25,  kSame, false},
        {"up at the factor",         true, true, false, false, Keys::UP,        0.5, 0.48, false, false, 0, false, 0.5,  kSame, false},
        {"down",                     true, true, false, false, Keys::DOWN,      0.5, 0.2, false, false, 0, false, 0.15,  kSame, false},
        {"down at 0",                true, true, false, false, Keys::DOWN,      0.5, 0.02, false, false, 0, false, 0,    kSame, false},
        {"arrow with zoom off",      true, false, false, false, Keys::UP,       0.5, 0.2, false, false, 0, false, kSame, kSame, false},
        {"page up with zoom off",    true, false, false, false, Keys::PAGE_UP,  0.5, 0.2, false, false, 0, false, kSame, kSame, false},
        {"escape",                   true, true, false, false, Keys::ESCAPE,    0.5, 0,   true, false, 0, false, kSame, kSame, false},
        {"other key",                true, true, false, false, 65,              0.5, 0,   false, false, 0, false, kSame, kSame, false},
        {"back without a scene",     false, false, false, false, Keys::BACK,    0,   0,   true, true, 1, false, kSame, kSame, false},
        {"zero without a scene",     false, false, false, false, Keys::DIGIT_0, 0,   0,   false, false, 0, false, kSame, kSame, false},
        {"F without a scene",        false, false, false, false, Keys::F,       0,   0,   false, false, 0, false, kSame, kSame, false},
        {"back without a scene, quitting", false, false, false, true, Keys::BACK, 0, 0,   true, true, 0, false, kSame, kSame, false},
    };
    // clang-format on

    // The game's state is class-wide: one world at a time, the title scene's first, then the
    // loader screen's (the root exists, no scene yet).
    std::vector<platform::ScriptedExtensionHost::Call> asked, texts;
    for (const bool withScene : {true, false}) {
        World w;
        w.start();
        // The first pass needs the title scene and the menu, which runUntilStarted waits for. The
        // second stops as soon as the root exists, while there is still no scene.
        if (withScene)
            ASSERT_TRUE(w.runUntilStarted()) << w.dump();
        else
            ASSERT_TRUE(w.runUntil([&] { return w.root() != nullptr; }));
        // The rows of one pass share a world, so each row first puts back what an earlier one may
        // have changed.
        for (const KeyCase& c : cases) {
            if (c.scene != withScene) continue;
            SCOPED_TRACE(c.name);
            // The "F" row ends in full screen, and the rows after it expect to be out of it.
            w.rt.nativeStage().fullScreenChanged(false);
            Pellimor2::bQuitting = c.quitting;
            const auto& menu = w.global().guiMenu;
            if (menu) {
                // "back while quitting" leaves the menu open, so it is closed before each row.
                // Opening is asserted, because "back closes the menu" would otherwise pass on a
                // menu that was not open.
                menu->close(false);
                if (c.menuOpen) {
                    ASSERT_TRUE(menu->open(false, true));
                }
            }
            std::shared_ptr<Scene> scene = w.scene();
            ASSERT_EQ(scene != nullptr, c.scene);
            if (scene) {
                scene->setZoomEnabled(c.zoom);
                auto& cam = cameraOf(*scene);
                // Written after setZoomEnabled, so the row's own numbers are the ones in force
                // when the key arrives.
                cam.zoomFactor = c.zoomFactor;
                cam._focusZoom = c.focusZoom;
                // A start other than 0 reveals a key that wrongly resets the horizontal focus;
                // rows with kSame expect the 7 back.
                cam._focusX = 7;
            }
            const std::size_t questionsBefore = w.scripted->callCount(kCommon, "showAlertDialog");

            // No frame runs between the key and the checks, so the key's effect has to be complete
            // when the dispatch returns.
            const Sent sent = sendKey(w, c.key);

            EXPECT_EQ(sent.prevented, c.prevented);
            EXPECT_EQ(sent.stopped, c.stopped);
            EXPECT_EQ(w.scripted->callCount(kCommon, "showAlertDialog") - questionsBefore,
                      std::size_t(c.questions));
            if (menu) {
                EXPECT_EQ(menu->isOpen(), c.menuOpenAfter);
            }
            EXPECT_EQ(w.rt.nativeStage().isFullScreen(), c.fullScreenAfter);
            if (scene) {
                // Compared with a tolerance because sums such as 0.2 + 0.05 are not exact in
                // binary floating point.
                EXPECT_NEAR(cameraOf(*scene)._focusZoom,
                            c.focusZoomAfter == kSame ? c.focusZoom : c.focusZoomAfter, 1e-12);
                EXPECT_NEAR(cameraOf(*scene)._focusX,
                            c.focusXAfter == kSame ? 7 : c.focusXAfter * cameraOf(*scene).stageCenterX,
                            1e-12);
            }
            // Whatever was asked is answered "no", which leaves everything as it was.
            if (c.questions) answerQuestion(w, "no");
            // Checked after the "no" as well, so neither the key nor the refused question may end
            // the application.
            EXPECT_FALSE(w.rt.exitRequested());
        }
        if (withScene) {
            // Kept outside the loop because this world and its scripted host are destroyed at the
            // end of the pass.
            asked = w.scripted->callsTo(kCommon, "showAlertDialog");
            texts = w.scripted->callsTo(kCommon, "getResourceString");
        }
    }
    // The flag is static and the last row sets it, so it is cleared here for whatever runs next in
    // the process.
    Pellimor2::bQuitting = false;
    // The question carries the localized text as its title and no message.
    ASSERT_FALSE(asked.empty());
    // "Really quit?" is what the world's scripted host answers to getResourceString, so a match
    // shows that the looked-up text became the title, not its key.
    EXPECT_EQ(asked[0].args.at(0), platform::ExtensionValue(std::string("Really quit?")));
    EXPECT_TRUE(asked[0].args.at(1).isNone());
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().args.at(0), platform::ExtensionValue(std::string("quitQuestion")));
}

TEST(Keys, EscapeLeavesFullScreenOnlyThere) {
    World w;
    w.start();
    ASSERT_TRUE(w.runUntilStarted());
    w.rt.nativeStage().fullScreenChanged(true);
    // keyDown is used here rather than sendKey so that the runtime's own handling of the key runs
    // too. In the table escape is pressed outside full screen and is expected to be prevented;
    // here it has to leave full screen.
    w.rt.nativeStage().keyDown(Keys::ESCAPE);
    EXPECT_FALSE(w.rt.nativeStage().isFullScreen()) << "the runtime's own answer";
    w.rt.nativeStage().keyDown(Keys::F);
    EXPECT_TRUE(w.rt.nativeStage().isFullScreen());
    w.rt.nativeStage().keyDown(Keys::F);
    EXPECT_FALSE(w.rt.nativeStage().isFullScreen());
}

TEST(Quit, YesFadesTheSoundAndEndsTheApplication400msLater) {
    World w;
    w.start();
    ASSERT_TRUE(w.runUntilStarted());
    w.rt.nativeStage().keyDown(Keys::BACK);
    // Sent by hand instead of through answerQuestion, so that the time can be read right after the
    // very frame that delivers the answer.
    w.scripted->sendStatus(kCommon, "onAlertDialog", "yes");
    w.rt.runFrame(); // the answer arrives at this frame's completion step
    const double answeredAt = w.rt.runTimeMs();
    EXPECT_TRUE(Pellimor2::bQuitting);
    EXPECT_FALSE(AndroidCommon::instance().hasEventListener(AlertDialogEvent::ON_ALERT_DIALOG));
    EXPECT_DOUBLE_EQ(Global::globalVolume(), 0) << "the global volume is 0 from the answer on";
    // A Back press while the sound fades opens the menu instead of asking again.
    const std::size_t asked = w.scripted->callCount(kCommon, "showAlertDialog");
    w.rt.nativeStage().keyDown(Keys::BACK);
    EXPECT_EQ(w.scripted->callCount(kCommon, "showAlertDialog"), asked);
    EXPECT_TRUE(w.global().guiMenu->isOpen());
    ASSERT_TRUE(w.runUntil([&] { return w.rt.exitRequested(); }, 60));
    // The end comes on the first frame at or after 400 ms, which is about 24 frames of 16.7 ms.
    // The upper bound therefore allows at most one frame of delay.
    EXPECT_GE(w.rt.runTimeMs() - answeredAt, 400);
    EXPECT_LT(w.rt.runTimeMs() - answeredAt, 400 + 17);
}

TEST(Quit, YesWithoutASceneEndsTheApplication10msLater) {
    World w;
    w.start();
    ASSERT_TRUE(w.runUntil([&] { return w.root() != nullptr; }));
    w.rt.nativeStage().keyDown(Keys::BACK);
    w.scripted->sendStatus(kCommon, "onAlertDialog", "yes");
    w.rt.runFrame();
    const double answeredAt = w.rt.runTimeMs();
    EXPECT_FALSE(w.rt.exitRequested());
    // Steps of 9 and 1 ms pin the delay at exactly 10 ms; an ordinary frame of about 16.7 ms would
    // jump over the boundary.
    w.frameAfter(9);
    EXPECT_FALSE(w.rt.exitRequested());
    w.frameAfter(1);
    EXPECT_TRUE(w.rt.exitRequested());
    EXPECT_DOUBLE_EQ(w.rt.runTimeMs() - answeredAt, 10);
}

TEST(Quit, AnotherAnswerLeavesTheGameRunning) {
    World w;
    w.start();
    ASSERT_TRUE(w.runUntilStarted());
    w.rt.nativeStage().keyDown(Keys::BACK);
    w.rt.nativeStage().keyDown(Keys::BACK); // asked again; one handler
    EXPECT_EQ(w.scripted->callCount(kCommon, "showAlertDialog"), 2u);
    answerQuestion(w, "no");
    EXPECT_FALSE(AndroidCommon::instance().hasEventListener(AlertDialogEvent::ON_ALERT_DIALOG));
    answerQuestion(w, "yes"); // nobody hears a second answer
    // Sixty frames are about one second, well past the 400 ms a quit takes, so a quit started by
    // the second answer would show in the checks below.
    w.frames(60);
    EXPECT_FALSE(Pellimor2::bQuitting);
    EXPECT_FALSE(w.rt.exitRequested());
    EXPECT_DOUBLE_EQ(Global::globalVolume(), 1);
}

TEST(Quit, NoQuestionWhileAnotherQuestionWaitsForTheSameAnswer) {
    World w;
    w.start();
    ASSERT_TRUE(w.runUntilStarted());
    // The menu's sign-out question listens for the same answer event.
    int signOutAnswers = 0;
    // The address of the counter serves as the listener's identity, and the same address is needed
    // again to remove it.
    AndroidCommon::instance().addEventListener(AlertDialogEvent::ON_ALERT_DIALOG,
                                               platform::ListenerId{&signOutAnswers},
                                               [&](platform::Event&) { ++signOutAnswers; });
    w.rt.nativeStage().keyDown(Keys::BACK);
    // The dialog must not be opened at all: a single answer event would reach both listeners, and
    // one "yes" would then count for both questions.
    EXPECT_EQ(w.scripted->callCount(kCommon, "showAlertDialog"), 0u);
    EXPECT_EQ(w.countTrace("quitQuestion: another question is open"), 1u);
    answerQuestion(w, "yes");
    EXPECT_EQ(signOutAnswers, 1);
    w.frames(60);
    EXPECT_FALSE(Pellimor2::bQuitting) << "one yes never both signs out and quits";
    EXPECT_FALSE(w.rt.exitRequested());
    // The handler refers to a local that is destroyed before the world is, so it is taken off
    // while the counter still exists.
    AndroidCommon::instance().removeEventListener(AlertDialogEvent::ON_ALERT_DIALOG,
                                                  platform::ListenerId{&signOutAnswers});
}
