// Construction, layout and open states of the menu.
#include "gui/Menu.h"

#include "com/brackenfold/GoogleExtension.h"
#include "com/brackenfold/events/PlayGamesEvent.h"
#include "core/Assets.h"
#include "core/FrameClock.h"
#include "core/Global.h"
#include "display/TimelineObject.h"
#include "gui/Hvezda.h"
#include "log.h"
#include "platform/animation/Juggler.h"
#include "platform/animation/Transitions.h"
#include "platform/animation/Tween.h"
#include "platform/display/Framework.h"
#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/TouchEvent.h"
#include "platform/runtime/Runtime.h"
#include "trace.h"

#include <algorithm>
#include <cmath>
#include <exception>

namespace pellimor {

namespace {

constexpr double kMoveTime = 0.2;
// Height of the strip before mScale and the DPI factor are applied.
constexpr double kStripHeight = 85;

platform::TweenProperty yOf(platform::DisplayObject* object) {
    return platform::TweenProperty::of<&platform::DisplayObject::y, &platform::DisplayObject::setY>(object);
}

platform::TweenProperty alphaOf(platform::DisplayObject* object) {
    return platform::TweenProperty::of<&platform::DisplayObject::alpha, &platform::DisplayObject::setAlpha>(
        object);
}

// A button picture of the shared pack, touchable, with the cursor "button"; a name the pack lacks
// gives a small marker quad, so that the menu stays usable with incomplete art.
std::shared_ptr<platform::DisplayObject> button(const std::string& picture, const char* name) {
    std::shared_ptr<platform::DisplayObject> object = Assets::getImage(picture);
    if (!object) {
        log("[MENU] missing picture " + picture);
        object = std::make_shared<platform::Quad>(10, 10, 0x00FF00);
    }
    object->setName(name);
    object->setTouchable(true);
    object->setCursor("button");
    return object;
}

// A page of the shared pack; a missing one gives an empty container and a log line.
std::shared_ptr<TimelineObject> page(const char* name) {
    try {
        return Assets::getTimelineObject(name);
    } catch (const std::exception& e) {
        log(std::string("[MENU] ") + e.what());
        return std::make_shared<TimelineObject>();
    }
}

} // namespace

double Menu::sMenuVolume = 0.2;
// onResize turns this on for full HD and does not turn it off again.
bool Menu::sVerticalMenu = false;

Menu::Menu()
    : mTweenMove1(std::make_shared<platform::Tween>()), mTweenMove2(std::make_shared<platform::Tween>()),
      mTweenGamePad(std::make_shared<platform::Tween>()), mTweenAchi(std::make_shared<platform::Tween>()),
      mTweenFadeIn(std::make_shared<platform::Tween>()) {}

Menu::~Menu() {
    // The tweens call back into the menu; none may outlive it on the clock.
    platform::Juggler& clock = frameClock();
    for (const auto& tween : {mTweenMove1, mTweenMove2, mTweenGamePad, mTweenAchi, mTweenFadeIn})
        clock.remove(tween.get());
}

// ---------------------------------------------------------------------------- construction

void Menu::addToTarget(platform::DisplayObjectContainer& target, double scale) {
    (void)scale; // the layout's own factor mScale decides the sizes
    // The contents are built once; a later call only attaches the menu to the new target. onResize
    // follows in both cases, because build leaves scales and most positions to it.
    if (!container) {
        build(target);
    } else {
        target.addChild(sharedFromThis());
    }
    onResize();
    addEventListener(platform::TouchEvent::TOUCH, this, &Menu::onTouch);
    listenToSignOut();
}

void Menu::build(platform::DisplayObjectContainer& target) {
    trace("ADDED MENU!");
    target.addChild(sharedFromThis());
    double w = 0, h = 0;
    Global::stageSize(w, h);

    // Two units larger than the stage and, with its pivot at (1, 1), overhanging it by one on each
    // side: a width of 1280 covers -1 to 1281. This hides gaps at the edges from rounded
    // positions.
    imgBackground = std::make_shared<platform::Quad>(w + 2, h + 2, 0x000000);
    btnHvezda = std::make_shared<Hvezda>();
    btnHvezda->setName("Hvezda");
    btnHvezda->setAlpha(0);
    mTweenFadeIn->reset(btnHvezda.get(), 1, platform::Transitions::LINEAR)
        .animate(alphaOf(btnHvezda.get()), 1);
    frameClock().add(mTweenFadeIn);
    btnInfo = button("Univerzal/Gui/I", "BtnI");
    btnClose = button("Univerzal/Gui/X", "BtnX");
    imgBackground->setPivotX(1);
    imgBackground->setPivotY(1);

    // The order of adding is the drawing order: background, pages, then buttons. The star is added
    // to the menu itself, so it stays visible when the container is hidden.
    container = std::make_shared<platform::Sprite>();
    container->addChild(imgBackground);
    menuCredits = page("Credits");
    container->addChild(menuCredits);
    menuSlots = page("SaveSlots");
    container->addChild(menuSlots);
    container->addChild(btnInfo);
    container->addChild(btnClose);
    btnGamePad = button("Univerzal/Gui/GamePad", "BtnGP");
    container->addChild(btnGamePad);
    btnAchi = button("Univerzal/Gui/Achi", "BtnAchi");
    container->addChild(btnAchi);

    // A failing query counts as signed out, so the menu still gets built.
    bool signedIn = false;
    try {
        signedIn = GoogleExtension::instance().isSignedIn();
    } catch (const std::exception& e) {
        log(std::string("[MENU] ") + e.what());
    }
    if (!signedIn) {
        btnGamePad->setAlpha(0.4);
        btnAchi->setAlpha(0);
    }

    container->setTouchable(true);
    menuSlots->setTouchable(true);
    // The same starting view that showSavesMenu(true) gives: slots shown, credits transparent, the
    // info button in place of the close button.
    menuCredits->setAlpha(0);
    btnClose->setVisible(false);

    initSaves();

    // Parks the container one full stage height above the top edge.
    container->setY(-h);
    ofsContainer = -h;
    addChild(container);
    addChild(btnHvezda);
    imgBackground->setAlpha(0.88);
}

// ---------------------------------------------------------------------------- layout

double Menu::stripHeight() const {
    return kStripHeight * mScale * Global::scaleByDPI();
}

void Menu::onResize() {
    if (!container) {
        trace("MENU WAS NOT INITIALIZED YET!");
        return;
    }
    double w = 0, h = 0;
    Global::stageSize(w, h);
    // Doubles the side margins of the star and of the left-hand buttons on ultra-wide stages.
    const double k = Global::sUltraWide ? 2 : 1;
    const double dpi = Global::scaleByDPI();

    if (Global::sFullHD) sVerticalMenu = true;

    imgBackground->setQuadSize(w + 2, h + 2);
    ofsContainer = -h;
    container->setY(ofsContainer);

    // Rounded up to three decimals: a stage of 1280 by 720 gives 0.6667, so mScale becomes 0.667.
    mScale = std::ceil(1000 * std::max(h / 1080, std::min(16.0 / 9.0 * h, w) / 1920)) / 1000;
    // The menu's own y when open. For that stage and a DPI factor of 1 the strip is 85 * 0.667 =
    // 56.695 high, so mMaxY is 663.
    mMaxY = std::floor(h - kStripHeight * mScale * dpi);

    const double buttonScale = dpi * mScale * 0.8;
    btnHvezda->setScale(buttonScale);
    btnInfo->setScale(buttonScale);
    btnClose->setScale(buttonScale);

    platform::Rectangle star;
    // Measured after scaling, since the position depends on the scaled size. A star 90 wide has
    // its origin 60 from the right edge, or 120 when ultra-wide.
    btnHvezda->getBounds(this, star);
    btnHvezda->setX(w - k * star.width / 1.5);
    btnHvezda->setY((star.height - 15) / 1.6);

    const double closeWidth = btnClose->width();
    const double closeHeight = btnClose->height();
    const double closeY = h - closeHeight - 10 * mScale;
    // Both buttons share one place, because showSavesMenu shows just one of them at a time.
    for (platform::DisplayObject* b : {btnInfo.get(), btnClose.get()}) {
        b->setX((w - closeWidth) / 2);
        b->setY(closeY);
    }

    const double left = k * star.width / 1.5;
    btnGamePad->setX(left);
    btnGamePad->setY(closeY + 10 * mScale);
    btnGamePad->setScale(btnClose->scaleX());
    btnAchi->setX(left + 120 * mScale);
    btnAchi->setY(closeY - 10 * mScale);
    btnAchi->setScale(btnClose->scaleX());

    // The vertical layout moves the page centre left by 25 scaled units: at width 1280 and
    // buttonScale 0.5336 it is 626 instead of 640.
    const double pageX = std::trunc(sVerticalMenu ? (w - 50 * buttonScale) / 2 : w / 2);
    const double pageY = std::trunc(h / 2);
    for (platform::DisplayObject* p : {menuSlots.get(), menuCredits.get()}) {
        p->setScale(mScale);
        p->setX(pageX);
        p->setY(pageY);
    }

    // The container was put in its closed place above, so the offsets of the current state must be
    // restored, or a resize would hide an open menu.
    applyStatePositions();
}

void Menu::applyStatePositions() {
    double w = 0, h = 0;
    Global::stageSize(w, h);
    switch (mOpenState) {
    // The menu moves down while the container is offset upwards inside it, and the two nearly
    // cancel: the container fills the stage and the star ends up near the bottom.
    case MENU_OPEN:
        setY(mMaxY);
        container->setY(stripHeight() - h);
        break;
    // The menu stays at 0, so only the container's lowest stripHeight units reach into the stage
    // from above.
    case MENU_PEEK:
        setY(0);
        container->setY(stripHeight() - h);
        break;
    default:
        setY(0);
        container->setY(-h);
        break;
    }
}

// ---------------------------------------------------------------------------- open and close

void Menu::moveTo(const std::shared_ptr<platform::Tween>& tween, platform::DisplayObject& object, double y,
                  bool closedAtEnd) {
    tween->reset(&object, kMoveTime, platform::Transitions::EASE_OUT).animate(yOf(&object), y);
    // Waiting for the slide to end keeps the container visible while it moves out.
    if (closedAtEnd) tween->onComplete([this] { onMenuClosed(); });
    frameClock().add(tween);
}

// Called before every new move. Otherwise a closing slide still under way could finish after a
// reopening and hide the container through onMenuClosed.
void Menu::stopMoves() {
    platform::Juggler& clock = frameClock();
    clock.remove(mTweenMove1.get());
    clock.remove(mTweenMove2.get());
}

bool Menu::open(bool animate, bool completely) {
    // Refused while a touch holds the menu (-1 means none), before build has run, or when a
    // complete opening is not asked for.
    if (!completely || mMenuTouchID != -1 || !container) return false;
    stopMoves();
    setVisible(true);
    // onMenuClosed hid the container, so it must be shown again before it slides in.
    container->setVisible(true);
    btnHvezda->glowing(true);
    double w = 0, h = 0;
    Global::stageSize(w, h);
    // With a stage height of 720 and a strip of 56.695 this is 1 - 663 = -662. Added to mMaxY,
    // 663, it puts the container at 1, and the background's one-unit overhang then starts exactly
    // at the top edge.
    ofsContainer = 1 + std::ceil(stripHeight() - h);
    mOpenState = MENU_OPEN;
    if (animate) {
        if (container->y() != ofsContainer) moveTo(mTweenMove1, *container, ofsContainer, false);
        moveTo(mTweenMove2, *this, mMaxY, false);
    } else {
        container->setY(ofsContainer);
        setY(mMaxY);
    }
    Global::setGlobalVolume(sMenuVolume, 0.4);
    return true;
}

void Menu::close(bool animate) {
    if (!container) return;
    btnHvezda->glowing(false);
    double w = 0, h = 0;
    Global::stageSize(w, h);
    ofsContainer = -h;
    stopMoves();
    if (animate) {
        if (container->y() != -h) moveTo(mTweenMove1, *container, -h, true);
        moveTo(mTweenMove2, *this, 0, false);
    } else {
        container->setY(-h);
        setY(0);
        // No tween runs on this path, so the closing work is done directly.
        onMenuClosed();
    }
    // The state changes at once, even while the slide is still running. Clearing the touch number
    // lets open accept the next call.
    mOpenState = MENU_CLOSED;
    mMenuTouchID = -1;
    bWasMoved = false;
}

void Menu::onMenuClosed() {
    Global::setGlobalVolume(1, 0.3);
    // Returns to the slots page, so that the next opening does not start on the credits.
    showSavesMenu(true);
    container->setVisible(false);
}

// Switches between the slots and the credits by alpha. The slots also lose their touchable flag,
// since alpha alone is not relied on to keep them from taking touches.
void Menu::showSavesMenu(bool state) {
    menuSlots->setTouchable(state);
    menuSlots->setAlpha(state ? 1 : 0);
    menuCredits->setAlpha(state ? 0 : 1);
    btnClose->setVisible(!state);
    btnInfo->setVisible(state);
}

} // namespace pellimor
