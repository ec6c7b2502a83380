// The menu's touch handling, its buttons and the answers to the sign-in and sign-out it starts.
#include "gui/Menu.h"

#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/GoogleExtension.h"
#include "com/brackenfold/events/AlertDialogEvent.h"
#include "com/brackenfold/events/PlayGamesEvent.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "gui/Hvezda.h"
#include "log.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Transitions.h"
#include "platform/animation/Tween.h"
#include "platform/display/TouchEvent.h"
#include "platform/io/LocalStore.h"
#include "platform/runtime/Runtime.h"
#include "trace.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace pellimor {

namespace {

constexpr std::string_view kSlotPrefix = "Slot";

// The listener identities of the menu on the native facades, one tag per handler.
enum ListenerTag : std::uintptr_t {
    kSignInSuccess = 1,
    kSignInFail,
    kSignOut,
    kSnapshotReady,
    kSnapshotFailed,
    kAlertDialog,
};

// The menu's address and the tag together name one listener, so that removeEventListener can find
// it again; the lambdas built by weakListener could not be compared.
platform::ListenerId listenerId(const Menu* menu, ListenerTag tag) {
    return platform::ListenerId{menu, tag};
}

// A listener that reaches the menu only while it lives: the facades outlive it in tests.
template <class E>
platform::EventDispatcher::Listener weakListener(const std::shared_ptr<Menu>& menu,
                                                 void (Menu::*handler)(E&)) {
    // The listener holds just this weak pointer, so a registration does not keep the menu alive.
    // The lock holds the menu until the handler returns. The cast is unchecked: a handler must be
    // registered only for event types that are dispatched as E.
    std::weak_ptr<Menu> weak = menu;
    return [weak, handler](platform::Event& e) {
        if (std::shared_ptr<Menu> m = weak.lock()) ((*m).*handler)(static_cast<E&>(e));
    };
}

bool isButton(const std::string& name) {
    return name == "BtnI" || name == "BtnX" || name == "BtnGP" || name == "BtnAchi";
}

// "Slot0" to "Slot11" to their number; -1 for any other name.
int slotNumber(const std::string& name) {
    // The length check allows one or two characters after the prefix, which also keeps n at 99 at
    // most. "Slot7" gives 7, "Slot12" runs to 12 and is refused, and "Slot07" fails on the leading
    // zero, so each slot has a single spelling.
    if (name.size() <= kSlotPrefix.size() || name.size() > kSlotPrefix.size() + 2 ||
        name.compare(0, kSlotPrefix.size(), kSlotPrefix) != 0)
        return -1;
    int n = 0;
    for (std::size_t i = kSlotPrefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return -1;
        n = n * 10 + (name[i] - '0');
    }
    if (name.size() == kSlotPrefix.size() + 2 && name[kSlotPrefix.size()] == '0') return -1;
    return n <= 11 ? n : -1;
}

bool signedIn() {
    try {
        return GoogleExtension::instance().isSignedIn();
    } catch (const std::exception& e) {
        log(std::string("[MENU] ") + e.what());
        return false;
    }
}

void toast(const std::optional<std::string>& text) {
    try {
        AndroidCommon::instance().showToast(text);
    } catch (const std::exception& e) {
        log(std::string("[MENU] ") + e.what());
    }
}

} // namespace

// ---------------------------------------------------------------------------- touches

void Menu::onTouch(platform::TouchEvent& event) {
    if (!container) return;
    // One finger is followed at a time: while mMenuTouchID is set, a new touch does not begin
    // anything. Until a touch has begun on the menu, moves and releases are ignored.
    if (mMenuTouchID == -1) {
        if (event.getTouch(this, platform::TouchPhase::Began)) {
            onTouchBegan(event);
            return;
        }
    }
    if (mMenuTouchID == -1) return;
    onTouchMoved(event);
    onTouchEnded(event);
}

void Menu::onTouchBegan(platform::TouchEvent& event) {
    platform::Touch* touch = event.getTouch(this, platform::TouchPhase::Began);
    if (platform::DisplayObject* target = touch->target(); target && isButton(target->name()))
        Global::playSound("Univerzal/MenuKlik", Global::menuVolume());

    mMenuTouchID = touch->id();
    touch->getLocation(this, mDragOffset);
    touch->getLocation(parent(), mPoint);
    // The point in the parent less the point inside the menu gives where the menu stands.
    // mDragOffset stays as the grip, which lets later moves hold the menu under the finger;
    // stopMoves below ends a running slide that would pull against it.
    setY(mPoint.y - mDragOffset.y);
    mYBeforeMove = y();
    stopMoves();

    if (mOpenState == MENU_CLOSED) {
        double w = 0, h = 0;
        Global::stageSize(w, h);
        btnHvezda->glowing(true);
        container->setVisible(true);
        // A touch on the closed menu lets the panel peek out. With a stage height of 800 and a
        // strip of 85 it slides to -715 instead of the closed -800. mOpenState stays MENU_CLOSED
        // until the release decides.
        ofsContainer = stripHeight() - h;
        moveTo(mTweenMove1, *container, ofsContainer, false);
    }
}

void Menu::onTouchMoved(platform::TouchEvent& event) {
    platform::Touch* touch = event.getTouch(this, platform::TouchPhase::Moved, mMenuTouchID);
    if (!touch) return;
    touch->getLocation(parent(), mPoint);
    // On crossing the threshold the grip is taken anew, so that the menu does not jump. At
    // scaleByDPI 1, with the menu at 0 and the grip at 40, a finger at 65 is 25 away: the grip
    // becomes 65, and the next move, to 75, puts the menu at 10.
    if (!bWasMoved) {
        // A finger that stays within 20 × scaleByDPI is still a tap.
        if (std::abs(mYBeforeMove - (mPoint.y - mDragOffset.y)) > 20 * Global::scaleByDPI()) {
            bWasMoved = true;
            mDragOffset.y = mPoint.y - mYBeforeMove;
        }
        return;
    }
    mYDiff = touch->globalY() - touch->previousGlobalY();
    const double y = std::min(mMaxY, mPoint.y - mDragOffset.y);
    setY(y);
    // The sound follows the blind: full near the top, ducked to sMenuVolume near the bottom.
    const double v = 1 - std::floor(100 * (y + 85 * mScale) / mMaxY + 0.5) / 100;
    // v is rounded to hundredths and then kept between sMenuVolume and 1. With mScale 1 and mMaxY
    // 1000, y 315 gives 400 / 1000, so v is 0.6. Near the bottom v falls to about 0 or below,
    // which the lower limit catches.
    Global::setGlobalVolume(std::max(sMenuVolume, std::min(1.0, v)), 0);
}

void Menu::onTouchEnded(platform::TouchEvent& event) {
    platform::Touch* touch = event.getTouch(this, platform::TouchPhase::Ended, mMenuTouchID);
    if (!touch) return;
    const double moved = std::abs(mYBeforeMove - y());

    // The element the touch began on: its target, or the target's parent when the target has no
    // name, as captured when the touch began.
    const auto& chain = touch->bubbleChain();
    platform::DisplayObject* target = chain.empty() ? touch->target() : chain[0].get();
    platform::DisplayObject* targetParent = chain.size() > 1 ? chain[1].get() : nullptr;
    std::string name;
    if (target) name = !target->name().empty() || !targetParent ? target->name() : targetParent->name();
    actOn(name);

    const double dpi = Global::scaleByDPI();
    int state = mOpenState;
    // A drag is settled by the direction of its last move, not by where the menu stands: up
    // closes, down opens, and a last move of 0 keeps the current state. Pulling the menu far down
    // and then flicking up closes it.
    if (moved > 10 * dpi) {
        if (mYDiff < 0)
            state = MENU_CLOSED;
        else if (mYDiff > 0)
            state = MENU_OPEN;
    } else if (!bWasMoved && targetParent && targetParent == btnHvezda.get()) {
        // A tap on a direct child of the star toggles the menu. Other taps open a closed menu but
        // leave an open one open.
        state = mOpenState == MENU_CLOSED ? MENU_PEEK : MENU_CLOSED;
    } else if (mOpenState != MENU_OPEN) {
        state = MENU_PEEK;
    }

    if (state == MENU_CLOSED) {
        double w = 0, h = 0;
        Global::stageSize(w, h);
        btnHvezda->glowing(false);
        ofsContainer = -h;
        stopMoves();
        // The panel goes back to -h and the menu to 0. Only the panel's tween carries closedAtEnd,
        // so the end of the closing is reported once.
        moveTo(mTweenMove1, *container, -h, true);
        moveTo(mTweenMove2, *this, 0, false);
        mOpenState = MENU_CLOSED;
    } else {
        // MENU_PEEK never lasts: the release that chose it opens the menu.
        frameClock().remove(mTweenMove2.get());
        // mTweenMove1 is left running: after a quick tap it may still be sliding the panel into
        // its peek position, and stopMoves here would leave it part of the way.
        moveTo(mTweenMove2, *this, mMaxY, false);
        Global::setGlobalVolume(sMenuVolume, 0.4);
        mOpenState = MENU_OPEN;
    }

    bWasMoved = false;
    mMenuTouchID = -1;
}

// ---------------------------------------------------------------------------- buttons

void Menu::actOn(const std::string& name) {
    if (const int slot = slotNumber(name); slot >= 0) {
        loadFromSlot(slot, true);
    } else if (name == "BtnI") {
        showSavesMenu(false);
    } else if (name == "BtnX") {
        showSavesMenu(true);
    } else if (name == "BtnGP") {
        trace("GP");
        if (bGPSigning) return;
        if (signedIn())
            signOut();
        else
            signIn();
    } else if (name == "BtnAchi") {
        if (bGPSigning || !signedIn()) return;
        try {
            GoogleExtension::instance().showStandardAchievements();
        } catch (const std::exception& e) {
            log(std::string("[MENU] ") + e.what());
        }
    }
}

// This only asks. onAlertDialogSignOut takes the player's answer, and GPSonSignOut clears
// bGPSigning once the service reports the sign-out.
void Menu::signOut() {
    try {
        AndroidCommon& common = AndroidCommon::instance();
        // The quit question waits on the same answer event: one "yes" must not answer both, so
        // the menu asks only while nobody waits for an answer.
        if (common.hasEventListener(AlertDialogEvent::ON_ALERT_DIALOG)) {
            log("[MENU] sign-out question not asked: another question is open");
            return;
        }
        common.addEventListener(
            AlertDialogEvent::ON_ALERT_DIALOG, listenerId(this, kAlertDialog),
            weakListener(std::static_pointer_cast<Menu>(sharedFromThis()), &Menu::onAlertDialogSignOut));
        common.showAlertDialog(common.getResourceString("GPSignOut"));
    } catch (const std::exception& e) {
        log(std::string("[MENU] ") + e.what());
    }
}

void Menu::onAlertDialogSignOut(AlertDialogEvent& event) {
    try {
        // Removed for every answer, not just "yes": while any listener for this event is
        // registered, signOut refuses to ask again.
        AndroidCommon::instance().removeEventListener(AlertDialogEvent::ON_ALERT_DIALOG,
                                                      listenerId(this, kAlertDialog));
        if (event.value() == "yes") {
            GoogleExtension::instance().signOut();
            bGPSigning = true;
        }
    } catch (const std::exception& e) {
        log(std::string("[MENU] ") + e.what());
    }
}

void Menu::signIn() {
    // The wish is stored before the service is checked, so it is kept even when Play Games is
    // unavailable. GPSonSignInFail takes it back on a cancel.
    setWantLogin(true);
    try {
        GoogleExtension& google = GoogleExtension::instance();
        if (!google.isGameHelperAvailable()) {
            toast(std::string("Play Games services unavailable!"));
            return;
        }
        // The flag and both listeners are in place before signIn, so an answer given during the
        // call finds its handler, and the flag which that handler clears stays cleared.
        bGPSigning = true;
        const auto self = std::static_pointer_cast<Menu>(sharedFromThis());
        google.addEventListener(PlayGamesEvent::ON_SIGN_IN_SUCCESS, listenerId(this, kSignInSuccess),
                                weakListener(self, &Menu::GPSonSignInSuccess));
        google.addEventListener(PlayGamesEvent::ON_SIGN_IN_FAIL, listenerId(this, kSignInFail),
                                weakListener(self, &Menu::GPSonSignInFail));
        google.signIn();
    } catch (const std::exception& e) {
        log(std::string("[MENU] ") + e.what());
    }
}

void Menu::listenToSignOut() {
    try {
        GoogleExtension::instance().addEventListener(
            PlayGamesEvent::ON_SIGN_OUT_SUCCESS, listenerId(this, kSignOut),
            weakListener(std::static_pointer_cast<Menu>(sharedFromThis()), &Menu::GPSonSignOut));
    } catch (const std::exception& e) {
        log(std::string("[MENU] ") + e.what());
    }
}

// ---------------------------------------------------------------------------- answers

void Menu::GPSonSignInSuccess(PlayGamesEvent&) {
    GoogleExtension& google = GoogleExtension::instance();
    google.removeEventListener(PlayGamesEvent::ON_SIGN_IN_SUCCESS, listenerId(this, kSignInSuccess));
    google.removeEventListener(PlayGamesEvent::ON_SIGN_IN_FAIL, listenerId(this, kSignInFail));
    fadeButton(mTweenGamePad, *btnGamePad, 1, 0.5);
    fadeButton(mTweenAchi, *btnAchi, 1, 0.8);
    bGPSigning = false;
    // A listener already registered for the ready answer serves here too, the menu's own from an
    // earlier sign-in included, so that an answer is not handled twice. The failed listener
    // depends on the same test.
    if (!google.hasEventListener(PlayGamesEvent::ON_OPEN_SNAPSHOT_READY)) {
        const auto self = std::static_pointer_cast<Menu>(sharedFromThis());
        google.addEventListener(PlayGamesEvent::ON_OPEN_SNAPSHOT_READY, listenerId(this, kSnapshotReady),
                                weakListener(self, &Menu::GPSonSnapshotOpen));
        google.addEventListener(PlayGamesEvent::ON_OPEN_SNAPSHOT_FAILED, listenerId(this, kSnapshotFailed),
                                weakListener(self, &Menu::GPSonSnapshotOpen));
    }
    // A cloud copy waits for this snapshot's answer: the player may have signed in to an account
    // whose progress is higher.
    sCloudAnswered = false;
    // The flag is reset before this call; resetting it afterwards would wipe out an answer that
    // arrived during openSnapshot.
    try {
        google.openSnapshot(Global::saveFileName);
    } catch (const std::exception& e) {
        log(std::string("[MENU] ") + e.what());
    }
}

void Menu::GPSonSnapshotOpen(PlayGamesEvent& event) {
    onSnapshotAnswer(event);
}

void Menu::GPSonSignInFail(PlayGamesEvent& event) {
    GoogleExtension& google = GoogleExtension::instance();
    google.removeEventListener(PlayGamesEvent::ON_SIGN_IN_SUCCESS, listenerId(this, kSignInSuccess));
    google.removeEventListener(PlayGamesEvent::ON_SIGN_IN_FAIL, listenerId(this, kSignInFail));
    // A cancel withdraws the wish stored by signIn. Any other failure keeps it and shows a message
    // instead.
    if (event.value == "CANCEL") {
        setWantLogin(false);
    } else {
        std::optional<std::string> text;
        try {
            text = AndroidCommon::instance().getResourceString("loginFailed");
        } catch (const std::exception& e) {
            log(std::string("[MENU] ") + e.what());
        }
        toast(text);
    }
    bGPSigning = false;
}

void Menu::GPSonSignOut(PlayGamesEvent&) {
    // Before the menu is built there are no buttons to fade, but the stored wish and the flag must
    // be reset all the same.
    if (container) {
        fadeButton(mTweenGamePad, *btnGamePad, 0.4, 0.5);
        fadeButton(mTweenAchi, *btnAchi, 0, 0.5);
    }
    setWantLogin(false);
    bGPSigning = false;
}

void Menu::fadeButton(const std::shared_ptr<platform::Tween>& tween, platform::DisplayObject& button,
                      double alpha, double time) {
    // The tween is reused, so it leaves the clock before it is reset: a fade still under way is
    // cut short and the tween is not added twice.
    frameClock().remove(tween.get());
    tween->reset(&button, time, platform::Transitions::LINEAR)
        .animate(
            platform::TweenProperty::of<&platform::DisplayObject::alpha, &platform::DisplayObject::setAlpha>(
                &button),
            alpha);
    frameClock().add(tween);
}

void Menu::setWantLogin(bool value) {
    try {
        platform::Runtime* rt = platform::Runtime::current();
        // A missing runtime is thrown into the catch below, so it ends in the same log line as a
        // failing store.
        if (!rt) throw std::runtime_error("no runtime for the login store");
        platform::LocalStore login("login", rt->directories());
        login.setBool("wantLogin", value);
    } catch (const std::exception& e) {
        log(std::string("[MENU] wantLogin not stored: ") + e.what());
    }
}

} // namespace pellimor
