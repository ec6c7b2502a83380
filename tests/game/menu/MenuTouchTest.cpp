// The menu's touch handling and its buttons, with the scripted native host.
#include "MenuWorld.h"

#include <gtest/gtest.h>

#include <functional>

using namespace menutest;
using pellimor::Global;
using pellimor::Menu;

namespace {

// Plays scripted touches on a real Menu and checks what follows: its position, its page, the
// global volume and the calls that reach the native host. TouchWorld builds the menu in a fresh
// world, and its helpers turn a gesture into one touch event per frame. Several tests look twice,
// right after the gesture for the state the menu has decided on, and after settle() for the place
// where its moves and volume fades end. Native answers are scripted before the tap that asks for
// them, and further frames are run to let them arrive.
double volume() {
    return Global::globalVolume();
}

struct TouchWorld : MenuWorld {
    explicit TouchWorld(bool signedInAtStart = false) {
        // The sign-in answer is scripted before build(), so the menu already finds it while it is
        // being built. A test that calls signedIn() later changes only what the host answers from
        // then on.
        signedIn(signedInAtStart);
        build();
    }
    Menu& m() { return *menu; }
    // A point on the open panel's background, away from every tile and button.
    platform::Point background() const { return {1500, 300}; }
    void openByTap() {
        tapAt(starCentre());
        settle();
    }
    // A finger pressed at `from` and moved in the given vertical steps (each also one unit to the
    // right, so that a level step is still a move), then lifted where it is.
    void drag(platform::Point from, const std::vector<double>& steps) {
        // `from` is a copy that serves as the finger's current position, so the steps add up: {30,
        // 200, 200, 10} ends 440 units below the start. The release repeats the last position and
        // so adds no step of its own.
        press(from.x, from.y);
        for (double dy : steps) {
            from.y += dy;
            from.x += 1;
            moveTo(from.x, from.y);
        }
        release(from.x, from.y);
    }
    // Forgets the one-shot sounds played so far.
    void forgetSounds() {
        Global::sLastSoundChannels.fill(nullptr);
        // Zero is the mark for "nothing played" that clickVolume() tests for, so the volumes must
        // be cleared before the tap under test.
        Global::sLastSoundVolumes.fill(0);
    }
    // The volume of the one-shot sound played since, when one was.
    std::optional<double> clickVolume() const {
        // The last slot is the one read for the newest sound. A sound played at volume 0 would
        // look the same as none.
        const double v = Global::sLastSoundVolumes[Global::kLastSoundSlots - 1];
        return v != 0 ? std::optional<double>(v) : std::nullopt;
    }
};

} // namespace

// ---------------------------------------------------------------------------- open states

TEST(MenuTouch, ATapOnTheStarPeeksWhileHeldAndTogglesOnRelease) {
    TouchWorld w;
    const platform::Point star = w.starCentre();
    w.press(star.x, star.y);
    // Gives the peek and the glow time to finish while the finger stays down. The glow is compared
    // with a tolerance, the positions exactly.
    w.frames(14);
    // Held: the handle strip shows at the top, the state is still closed, the star glows.
    EXPECT_EQ(w.m().mOpenState, Menu::MENU_CLOSED);
    // The container hides at -1080, so 85 - 1080 = -995 leaves 85 units of it showing. Only the
    // container moves for the peek; the menu itself stays at 0.
    EXPECT_DOUBLE_EQ(w.m().container->y(), 85 - 1080);
    EXPECT_DOUBLE_EQ(w.m().y(), 0);
    EXPECT_TRUE(w.m().container->visible());
    EXPECT_NEAR(w.m().btnHvezda->imgGlow->alpha(), 1, 0.01);
    EXPECT_DOUBLE_EQ(volume(), 1);

    w.release(star.x, star.y);
    EXPECT_TRUE(w.m().isOpen());
    // Opening ducks the volume to 0.2 in the frame of the release, before the panel has moved into
    // place.
    EXPECT_DOUBLE_EQ(volume(), 0.2);
    w.settle();
    EXPECT_DOUBLE_EQ(w.m().y(), 995);
    // The menu's 995 and the container's -995 cancel out, which puts the open panel's top at the
    // top of the stage.
    EXPECT_DOUBLE_EQ(w.m().container->y(), -995);
    // -1 means that no finger is being followed, so the next press can be taken.
    EXPECT_EQ(w.m().mMenuTouchID, -1);

    // The star has moved down with the menu; a second tap closes the menu.
    const platform::Point moved = w.starCentre();
    EXPECT_DOUBLE_EQ(moved.y, star.y + 995);
    w.tapAt(moved);
    EXPECT_FALSE(w.m().isOpen());
    EXPECT_DOUBLE_EQ(volume(), 0.2); // until the panel is up
    w.settle();
    EXPECT_DOUBLE_EQ(w.m().y(), 0);
    EXPECT_DOUBLE_EQ(w.m().container->y(), -1080);
    EXPECT_FALSE(w.m().container->visible());
    EXPECT_DOUBLE_EQ(volume(), 1);
    EXPECT_DOUBLE_EQ(w.m().btnHvezda->imgGlow->alpha(), 0);
}

TEST(MenuTouch, ATapElsewhereLeavesTheOpenMenuOpen) {
    TouchWorld w;
    w.openByTap();
    w.tapAt(w.background());
    w.settle();
    EXPECT_TRUE(w.m().isOpen());
    EXPECT_DOUBLE_EQ(w.m().y(), 995);
    EXPECT_DOUBLE_EQ(volume(), 0.2);
}

TEST(MenuTouch, AFingerThatWandersAndComesBackIsATap) {
    TouchWorld w;
    w.openByTap();
    const platform::Point p = w.background();
    w.press(p.x, p.y);
    // 15 units stay under the 20 that turn a touch into a drag, so the menu keeps its place and
    // bWasMoved stays false.
    w.moveTo(p.x, p.y + 15);
    EXPECT_DOUBLE_EQ(w.m().y(), 995);
    w.moveTo(p.x, p.y);
    w.release(p.x, p.y);
    EXPECT_FALSE(w.m().bWasMoved);
    EXPECT_TRUE(w.m().isOpen());

    // On the star the same counts as a tap on the star: it closes the menu.
    const platform::Point star = w.starCentre();
    w.press(star.x, star.y);
    w.moveTo(star.x, star.y - 15);
    w.moveTo(star.x, star.y);
    w.release(star.x, star.y);
    EXPECT_FALSE(w.m().isOpen());
}

struct DragCase {
    const char* name;
    bool startOpen;
    std::vector<double> steps;
    int endState;
};

// GoogleTest finds this overload through the argument's type and uses it to print the parameter;
// without it a failure would show the struct's raw bytes.
void PrintTo(const DragCase& c, std::ostream* os) {
    *os << c.name;
}

class MenuDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(MenuDrag, EndsInTheDirectionOfTheLastStep) {
    const DragCase& c = GetParam();
    TouchWorld w;
    if (c.startOpen) w.openByTap();
    // A closed menu can only be pulled by its star, while an open one is dragged by its
    // background, where no tile or button takes part in the touch.
    const platform::Point from = c.startOpen ? w.background() : w.starCentre();
    w.drag(from, c.steps);
    // The state is decided at the release, while the menu is still on its way; the position and
    // the volume are compared only after settling.
    EXPECT_EQ(w.m().mOpenState, c.endState);
    w.settle();
    EXPECT_DOUBLE_EQ(w.m().y(), c.endState == Menu::MENU_OPEN ? 995 : 0);
    EXPECT_DOUBLE_EQ(volume(), c.endState == Menu::MENU_OPEN ? 0.2 : 1);
}

// The first step of each case exceeds 20 units and is used up in starting the drag. In
// downFromClosed the menu is therefore at 200 + 200 + 10 = 410 when released, less than half of
// 995, and still opens, because the last step went down. In upThenDown it is at 995 - 300 + 4 =
// 699 and opens again. A level last step gives no direction, and the menu returns to the state it
// had before the drag. The lambda's names become part of the test names, so they must be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Drags, MenuDrag,
    ::testing::Values(DragCase{"downFromClosed", false, {30, 200, 200, 10}, Menu::MENU_OPEN},
                      DragCase{"downThenUp", false, {30, 300, 200, -5}, Menu::MENU_CLOSED},
                      DragCase{"levelLastStepStaysClosed", false, {30, 300, 0}, Menu::MENU_CLOSED},
                      DragCase{"upFromOpen", true, {-30, -300, -300}, Menu::MENU_CLOSED},
                      DragCase{"upThenDown", true, {-30, -300, 4}, Menu::MENU_OPEN},
                      DragCase{"levelLastStepStaysOpen", true, {-30, -300, 0}, Menu::MENU_OPEN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MenuTouch, TheVolumeFollowsTheDraggedMenu) {
    TouchWorld w;
    const platform::Point star = w.starCentre();
    w.press(star.x, star.y);
    // The first step beyond 20 units makes the touch a drag without moving the menu.
    w.moveTo(star.x, star.y + 25);
    EXPECT_TRUE(w.m().bWasMoved);
    EXPECT_DOUBLE_EQ(w.m().y(), 0);
    EXPECT_DOUBLE_EQ(volume(), 1);

    // The samples fit 0.91 - y / 1000, held between 0.2 and 1: 400 gives 0.51, 995 would give
    // -0.085 and becomes 0.2, -120 would give 1.03 and becomes 1. They jump up and down on
    // purpose, since the volume must depend on the position alone and not on the way there.
    const struct {
        double menuY, volume;
    } samples[] = {{400, 0.51}, {995, 0.2}, {0, 0.91}, {-120, 1}, {700, 0.21}};
    for (const auto& s : samples) {
        // The 25 units that started the drag are the zero point of the movement, so they are added
        // to every target position.
        w.moveTo(star.x, star.y + 25 + s.menuY);
        EXPECT_DOUBLE_EQ(w.m().y(), s.menuY);
        EXPECT_DOUBLE_EQ(volume(), s.volume) << s.menuY;
    }
    // Never below the open position.
    w.moveTo(star.x, star.y + 25 + 1300);
    EXPECT_DOUBLE_EQ(w.m().y(), 995);
    w.release(star.x, star.y + 25 + 1300);
    EXPECT_TRUE(w.m().isOpen());
}

TEST(MenuTouch, OneFingerAtATime) {
    TouchWorld w;
    w.openByTap();
    const platform::Point p = w.background();
    w.press(p.x, p.y, 1);
    // The id is read back from the menu, so the test needs no assumption about how it relates to
    // the id passed to press().
    const int followed = w.m().mMenuTouchID;
    w.press(p.x + 100, p.y, 2);
    EXPECT_EQ(w.m().mMenuTouchID, followed);
    // The second finger's drag moves nothing.
    w.moveTo(p.x + 100, p.y - 400, 2);
    // The second finger has now gone up 600 units, far enough to drag the menu if it were
    // followed.
    w.moveTo(p.x + 100, p.y - 600, 2);
    EXPECT_DOUBLE_EQ(w.m().y(), 995);
    // Lifting the other finger must not end the followed touch; only the release of finger 1 sets
    // the id back to -1.
    w.release(p.x + 100, p.y - 600, 2);
    EXPECT_EQ(w.m().mMenuTouchID, followed);
    w.release(p.x, p.y, 1);
    EXPECT_EQ(w.m().mMenuTouchID, -1);
    EXPECT_TRUE(w.m().isOpen());
}

// ---------------------------------------------------------------------------- slots and pages

TEST(MenuTouch, ADragThatBeganOnAnUnlockedTileLoadsThatSlot) {
    TouchWorld w;
    w.m().enableSlot(2);
    w.openByTap();
    const platform::Point tile = w.centre(*w.tile(2));
    // The finger leaves the tile during the drag, so the slot is chosen by where the touch began.
    // The upward last step closes the menu as well.
    w.drag(tile, {-30, -200, -200});
    EXPECT_EQ(w.m().slotToLoad, 2);
    EXPECT_EQ(w.global().lastScenePosition, "Load");
    EXPECT_EQ(w.countLog("LOAD SLOT: 2"), 1u);
    EXPECT_EQ(w.m().mOpenState, Menu::MENU_CLOSED);
}

TEST(MenuTouch, ATapOnALockedTileOrOnTheCreditsDoesNothing) {
    TouchWorld w;
    w.m().enableSlot(0);
    w.openByTap();
    // Only slot 0 was enabled, so tile 5 is still locked.
    w.tapAt(w.centre(*w.tile(5)));
    w.settle();
    EXPECT_EQ(w.m().slotToLoad, -1);
    EXPECT_EQ(w.countLog("LOAD SLOT"), 0u);
    EXPECT_TRUE(w.m().isOpen());

    // On the credits page the tiles take no touches, even unlocked ones.
    w.tapAt(w.centre(*w.m().btnInfo));
    // The slots page is only faded out and its tiles keep their places, so this tap would load
    // slot 0 if the page still took touches.
    w.tapAt(w.centre(*w.tile(0)));
    w.settle();
    EXPECT_EQ(w.m().slotToLoad, -1);
    EXPECT_TRUE(w.m().isOpen());

    // Back on the slots page the unlocked tile loads its slot.
    w.tapAt(w.centre(*w.m().btnClose));
    w.tapAt(w.centre(*w.tile(0)));
    EXPECT_EQ(w.m().slotToLoad, 0);
}

TEST(MenuTouch, TheInfoAndCloseButtonsSwitchPagesWithAClick) {
    TouchWorld w;
    w.openByTap();
    Menu& m = w.m();
    w.forgetSounds();
    w.tapAt(w.centre(*m.btnInfo));
    // The click sounds at the inverse of the ducked volume.
    ASSERT_TRUE(w.clickVolume());
    // One divided by the ducked volume of 0.2 is 5, so the click is heard at full strength
    // although everything else is quiet.
    EXPECT_DOUBLE_EQ(*w.clickVolume(), 5);
    EXPECT_EQ(w.countTrace("NO sound for"), 0u);
    EXPECT_DOUBLE_EQ(m.menuCredits->alpha(), 1);
    EXPECT_DOUBLE_EQ(m.menuSlots->alpha(), 0);
    EXPECT_FALSE(m.menuSlots->touchable());
    EXPECT_TRUE(m.btnClose->visible());
    EXPECT_FALSE(m.btnInfo->visible());
    EXPECT_TRUE(m.isOpen());

    w.tapAt(w.centre(*m.btnClose));
    EXPECT_DOUBLE_EQ(m.menuCredits->alpha(), 0);
    EXPECT_DOUBLE_EQ(m.menuSlots->alpha(), 1);
    EXPECT_TRUE(m.menuSlots->touchable());
    EXPECT_FALSE(m.btnClose->visible());
    EXPECT_TRUE(m.btnInfo->visible());

    // Every close ends on the slots page.
    w.tapAt(w.centre(*m.btnInfo));
    // Closes from the credits page, without going through btnClose, to show that close() itself
    // brings the slots page back.
    m.close(true);
    w.settle();
    EXPECT_DOUBLE_EQ(m.menuSlots->alpha(), 1);
    EXPECT_TRUE(m.btnInfo->visible());
}

// ---------------------------------------------------------------------------- game services

TEST(MenuButtons, SignInFromTheMenu) {
    TouchWorld w;
    w.host->answer(kGoogle, "isGameHelperAvailable", true);
    // The last field holds the answer back until releaseHeld(), which leaves the menu in its
    // signing state for the taps below.
    w.host->reply(kGoogle, "signIn", {"ON_SIGN_IN_SUCCESS", "", 0, true});
    w.openByTap();
    w.tapAt(w.centre(*w.m().btnGamePad));
    EXPECT_TRUE(w.wantLogin());
    EXPECT_EQ(w.host->callCount(kGoogle, "signIn"), 1u);
    EXPECT_TRUE(w.m().bGPSigning);

    // While the answer is outstanding both buttons only click.
    w.tapAt(w.centre(*w.m().btnGamePad));
    w.tapAt(w.centre(*w.m().btnAchi));
    EXPECT_EQ(w.host->callCount(kGoogle, "signIn"), 1u);
    EXPECT_EQ(w.host->callCount(kGoogle, "showStandardAchievements"), 0u);

    // The host must report the player as signed in before the held answer is let go, so that a
    // query made while the answer is handled gets the new state.
    w.signedIn(true);
    w.host->releaseHeld();
    w.frame();
    EXPECT_FALSE(w.m().bGPSigning);
    EXPECT_EQ(w.host->callCount(kGoogle, "openSnapshot"), 1u);
    EXPECT_TRUE(w.host->callsTo(kGoogle, "openSnapshot")[0].args[0] ==
                platform::ExtensionValue("q7save.bin"));
    // The buttons brighten: the Play Games one over 0.5 s, the achievements one over 0.8 s.
    w.frames(30);
    EXPECT_DOUBLE_EQ(w.m().btnGamePad->alpha(), 1);
    EXPECT_NEAR(w.m().btnAchi->alpha(), 31.0 / 48, 0.03);
    EXPECT_TRUE(pellimor::GoogleExtension::instance().hasEventListener("openSnapshotReady"));
    // 51 frames in all, past the 48 that the longer fade needs.
    w.frames(20);
    EXPECT_DOUBLE_EQ(w.m().btnAchi->alpha(), 1);

    w.tapAt(w.centre(*w.m().btnAchi));
    EXPECT_EQ(w.host->callCount(kGoogle, "showStandardAchievements"), 1u);
}

TEST(MenuButtons, SignInRefusedOrUnavailable) {
    struct Case {
        const char* name;
        bool available;
        std::string failure; // empty: no answer
        bool wantLogin;
        std::vector<std::string> toasts;
    };
    // Only a cancelled sign-in withdraws the stored wish to log in, and it does so without a
    // toast. The other two keep the wish and tell the player.
    const Case cases[] = {
        {"unavailable", false, "", true, {"Play Games services unavailable!"}},
        {"cancelled", true, "CANCEL", false, {}},
        {"error", true, "network", true, {"Sign-in failed."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TouchWorld w;
        w.host->answer(kGoogle, "isGameHelperAvailable", c.available);
        w.host->answer(kCommon, "getResourceString", std::string("Sign-in failed."));
        // The unavailable case scripts no answer to signIn.
        if (!c.failure.empty()) w.host->reply(kGoogle, "signIn", {"ON_SIGN_IN_FAIL", c.failure, 0});
        w.openByTap();
        w.tapAt(w.centre(*w.m().btnGamePad));
        w.frames(2);
        EXPECT_EQ(w.wantLogin(), c.wantLogin);
        EXPECT_EQ(w.toasts(), c.toasts);
        EXPECT_FALSE(w.m().bGPSigning);
        EXPECT_EQ(w.host->callCount(kGoogle, "openSnapshot"), 0u);
        EXPECT_DOUBLE_EQ(w.m().btnGamePad->alpha(), 0.4);
        if (c.failure == "network") {
            const auto asked = w.host->callsTo(kCommon, "getResourceString");
            // Stops this test before back() is called on an empty list.
            ASSERT_FALSE(asked.empty());
            EXPECT_TRUE(asked.back().args[0] == platform::ExtensionValue("loginFailed"));
        }
    }
}

TEST(MenuButtons, SignOutAsksFirst) {
    for (const std::string answer : {"yes", "no"}) {
        SCOPED_TRACE(answer);
        // Starts signed in, so the Play Games button asks to sign out instead of signing in.
        TouchWorld w(true);
        w.host->answer(kCommon, "getResourceString", std::string("Sign out?"));
        w.host->reply(kCommon, "showAlertDialog", {"onAlertDialog", answer, 0});
        w.host->reply(kGoogle, "signOut", {"ON_SIGN_OUT_SUCCESS", "", 0});
        w.openByTap();
        w.tapAt(w.centre(*w.m().btnGamePad));
        const auto dialogs = w.host->callsTo(kCommon, "showAlertDialog");
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_TRUE(dialogs[0].args[0] == platform::ExtensionValue("Sign out?"));
        EXPECT_TRUE(w.host->callsTo(kCommon, "getResourceString")[0].args[0] ==
                    platform::ExtensionValue("GPSignOut"));
        // Lets the dialog's answer arrive and, after a "yes", the sign-out call that follows from
        // it.
        w.frames(3);
        // The answer is taken once: the menu no longer listens.
        EXPECT_FALSE(pellimor::AndroidCommon::instance().hasEventListener("onAlertDialog"));
        if (answer == "yes") {
            EXPECT_EQ(w.host->callCount(kGoogle, "signOut"), 1u);
            w.signedIn(false);
            w.frames(31);
            EXPECT_DOUBLE_EQ(w.m().btnGamePad->alpha(), 0.4);
            EXPECT_DOUBLE_EQ(w.m().btnAchi->alpha(), 0);
            // The key's presence is checked as well as its value: after "yes" a false is really
            // stored, while after "no" nothing has been written.
            EXPECT_TRUE(w.hasWantLogin());
            EXPECT_FALSE(w.wantLogin());
            EXPECT_FALSE(w.m().bGPSigning);
        } else {
            EXPECT_EQ(w.host->callCount(kGoogle, "signOut"), 0u);
            EXPECT_DOUBLE_EQ(w.m().btnGamePad->alpha(), 1);
            EXPECT_FALSE(w.hasWantLogin());
        }
    }
}

TEST(MenuButtons, TheSignOutQuestionWaitsWhileAnotherQuestionIsOpen) {
    TouchWorld w;
    w.signedIn(true);
    // Someone else (the quit question) waits for the one answer event.
    int otherAnswers = 0;
    // Answers to all dialogs arrive as the same event. If the menu asked now, one "yes" to the
    // quit question would also count as a "yes" to signing out.
    pellimor::AndroidCommon::instance().addEventListener(
        "onAlertDialog", platform::ListenerId{&otherAnswers, 1}, [&](platform::Event&) { ++otherAnswers; });
    w.openByTap();
    w.tapAt(w.centre(*w.m().btnGamePad));
    EXPECT_EQ(w.host->callCount(kCommon, "showAlertDialog"), 0u);
    EXPECT_EQ(w.countLog("sign-out question not asked"), 1u);

    // The answer reaches the other listener once and must not lead to a sign-out, since the menu
    // never started listening.
    w.host->sendStatus(kCommon, "onAlertDialog", "yes");
    w.frame();
    EXPECT_EQ(otherAnswers, 1);
    EXPECT_EQ(w.host->callCount(kGoogle, "signOut"), 0u);
}

TEST(MenuButtons, AchievementsOnlyWhileSignedIn) {
    TouchWorld w;
    w.openByTap();
    w.forgetSounds();
    w.tapAt(w.centre(*w.m().btnAchi));
    EXPECT_TRUE(w.clickVolume());
    EXPECT_EQ(w.host->callCount(kGoogle, "showStandardAchievements"), 0u);
    EXPECT_TRUE(w.m().isOpen());

    // Only the host's answer changes, with no sign-in event, so the menu has to ask for the state
    // again after it was built.
    w.signedIn(true);
    w.tapAt(w.centre(*w.m().btnAchi));
    EXPECT_EQ(w.host->callCount(kGoogle, "showStandardAchievements"), 1u);
}
