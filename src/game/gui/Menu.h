#pragma once
#include "platform/display/Point.h"
#include "platform/display/Sprite.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace platform {
class DisplayObject;
class DisplayObjectContainer;
class Quad;
class TouchEvent;
class Tween;
} // namespace platform

namespace pellimor {

class AlertDialogEvent;
class Hvezda;
class PlayGamesEvent;
class TimelineObject;

// The in-game menu: a black panel above the screen, pulled down by the star handle at the top
// right. Open, it covers the screen with the twelve save slots (or the credits), the Play Games
// button and the achievements button, and the game's sound is ducked. One menu serves the whole
// run as the root's topmost child.
//
// Its tree: `container` (the panel: background, credits page, slots page, the info, close, Play
// Games and achievements buttons), then the star `btnHvezda`, which moves with the menu but not
// with the panel. Closed, the menu is at y 0 with the panel wholly above the screen; open, the
// menu is at `mMaxY` and the panel hangs down from the top of the screen to it.
//
// The save record (`maxLevel` and `resumeLevel` of States) lives in the local file "q7save.bin"
// (SaveFile) and, little-endian, in the cloud snapshot of that name. Local writes replace the file
// atomically; a file that is there but cannot be read is left alone for the run. The cloud copy
// goes out only while the player is signed in and once this run's snapshot answer has been taken
// in, so that it never lowers the progress stored in the cloud.
//
// Menu.cpp holds construction, layout and the open states; MenuTouch.cpp the touch handling and
// the buttons; MenuSaves.cpp the slots, the save file and the cloud copy.
class Menu final : public platform::Sprite {
public:
    static constexpr int MENU_CLOSED = 0;
    static constexpr int MENU_PEEK = 1;
    static constexpr int MENU_OPEN = 2;

    // The global volume while the menu is open.
    static double sMenuVolume;
    // Set for good once the wide-screen flag of Global is found set: the pages sit a little left of
    // the centre.
    static bool sVerticalMenu;

    Menu();
    ~Menu() override;

    // ------------------------------------------------------------------- construction and layout
    // Appends the menu as the last child of `target`; the first call builds it (and reads the save
    // file). Every call lays it out and listens to its touches and to the sign-out answer. The
    // layout's own factor supersedes `scale`.
    void addToTarget(platform::DisplayObjectContainer& target, double scale);
    // Lays the menu out for the stage's size; before it is built it only traces that it is not.
    void onResize();
    // Opens the menu unless `completely` is false or a touch on the menu is being followed (then
    // false and nothing changes); ducks the sound to sMenuVolume.
    bool open(bool animate = false, bool completely = true);
    // Closes the menu; once the panel is up the sound comes back and the slots page is shown.
    void close(bool animate = false);
    bool isOpen() const { return mOpenState == MENU_OPEN; }
    bool isBuilt() const { return container != nullptr; }

    // ------------------------------------------------------------------- save slots (MenuSaves.cpp)
    // Unlocks slots 0 up to the larger of `slots` and maxLevel and saves once; before the save file
    // has been read it only raises maxLevel.
    void enableSaveSlots(std::int32_t slots);
    // For num in 0 to 11: shows tile num unlocked, raises maxLevel to num when it is lower (which
    // forces the save) and saves when asked. Any other num does nothing at all.
    void enableSlot(std::int32_t num, bool save = true);
    // Writes the local save file and, when allowed, the cloud copy.
    void doSave();
    // Logs "LOAD SLOT: <num>" and refuses (false) while a scene change is under way or for a num
    // outside 0 to 11. With `zatmeni` true: fades to black with the marker "Load", fades the
    // ambience out and remembers the slot. With `zatmeni` false: the fade has ended; the menu
    // closes and the slot's level is loaded afresh.
    bool loadFromSlot(std::int32_t num, bool zatmeni = false);

    // A snapshot answer of the Play Games services, by the rule every reader of the cloud copy
    // follows: "openSnapshotReady" for the save file's name gives its first little-endian integer
    // (-1 under 4 bytes; above 11 taken as 11, other negatives than -1 ignored), which the menu
    // merges (enableSaveSlots) or, while there is no menu, raises maxLevel; "openSnapshotFailed"
    // for that name merges nothing. Either answer allows the cloud copy from then on, and a save
    // that waited for it is sent. Answers for other names change nothing.
    static void onSnapshotAnswer(const PlayGamesEvent& event);
    // Whether this run's snapshot answer has arrived (since the last snapshot the menu opened).
    static bool sCloudAnswered;
    // A save whose cloud copy waits for the snapshot answer.
    static bool sCloudPending;

    // The slot of the load under way, -1 before the first.
    std::int32_t slotToLoad = -1;
    // The save file has been read (or found missing and created).
    bool bSavesReady = false;
    // The file was there but could not be read: it is never replaced in this run.
    bool bSaveFileLocked = false;

    // Where the save file lives, chosen when it is first needed: on a system whose name contains
    // "Mac", "Library/Application Support/Brackenfold/Pellimor 2/" under the home directory,
    // elsewhere the application storage. Created when missing.
    static std::optional<std::filesystem::path> saveDirectory;
    // The system's name (empty: as the platform reports it) and the home directory (empty: $HOME).
    static std::string sOperatingSystem;
    static std::filesystem::path sHomeDirectory;
    // The save file's path; throws platform::IoError when no directory can be had.
    static std::filesystem::path saveFilePath();
    // Forgets the class-wide state. Tests only.
    static void resetForTests();

    // ------------------------------------------------------------------- the tree
    std::shared_ptr<platform::Sprite> container;
    std::shared_ptr<platform::Quad> imgBackground;
    std::shared_ptr<TimelineObject> menuCredits;
    std::shared_ptr<TimelineObject> menuSlots;
    std::shared_ptr<platform::DisplayObject> btnInfo;
    std::shared_ptr<platform::DisplayObject> btnClose;
    std::shared_ptr<platform::DisplayObject> btnGamePad;
    std::shared_ptr<platform::DisplayObject> btnAchi;
    std::shared_ptr<Hvezda> btnHvezda;

    // ------------------------------------------------------------------- layout and state
    double mScale = 1;
    double mMaxY = 0;
    int mOpenState = MENU_CLOSED;
    double ofsContainer = 0;
    // The panel's move and the menu's move, 0.2 s each.
    std::shared_ptr<platform::Tween> mTweenMove1;
    std::shared_ptr<platform::Tween> mTweenMove2;

    // ------------------------------------------------------------------- touch (MenuTouch.cpp)
    int mMenuTouchID = -1;
    platform::Point mDragOffset{0, 0};
    platform::Point mPoint{0, 0};
    double mYBeforeMove = 0;
    bool bWasMoved = false;
    double mYDiff = 0;
    // A sign-in or sign-out started by the menu awaits its answer.
    bool bGPSigning = false;

private:
    // Construction, once.
    void build(platform::DisplayObjectContainer& target);
    // The handle strip's height: 85 × mScale × scaleByDPI.
    double stripHeight() const;
    // Puts the menu and the panel where the current state has them.
    void applyStatePositions();
    // Re-arms a move tween on the frame clock: `object`'s y to `y` over 0.2 s "easeOut".
    void moveTo(const std::shared_ptr<platform::Tween>& tween, platform::DisplayObject& object, double y,
                bool closedAtEnd);
    void stopMoves();
    void onMenuClosed();
    // true: the slots page, false: the credits page.
    void showSavesMenu(bool state);

    // MenuTouch.cpp
    void onTouch(platform::TouchEvent& event);
    void onTouchBegan(platform::TouchEvent& event);
    void onTouchMoved(platform::TouchEvent& event);
    void onTouchEnded(platform::TouchEvent& event);
    void actOn(const std::string& name);
    void signIn();
    void signOut();
    void listenToSignOut();
    void GPSonSignInSuccess(PlayGamesEvent& event);
    void GPSonSignInFail(PlayGamesEvent& event);
    void GPSonSnapshotOpen(PlayGamesEvent& event);
    void GPSonSignOut(PlayGamesEvent& event);
    void onAlertDialogSignOut(AlertDialogEvent& event);
    // Fades a button's alpha linearly on its own tween.
    void fadeButton(const std::shared_ptr<platform::Tween>& tween, platform::DisplayObject& button,
                    double alpha, double time);
    // Writes `wantLogin` of the login store at once; failures are logged.
    static void setWantLogin(bool value);

    // MenuSaves.cpp
    void initSaves();
    // Sends the cloud copy of the record in memory when allowed; otherwise marks it pending.
    static void sendCloudCopy();

    std::shared_ptr<platform::Tween> mTweenGamePad;
    std::shared_ptr<platform::Tween> mTweenAchi;
    std::shared_ptr<platform::Tween> mTweenFadeIn;
};

} // namespace pellimor
