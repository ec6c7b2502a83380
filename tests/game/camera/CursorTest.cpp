// The game's mouse cursors: the two sets, the choice from what the pointer hovers, presses and
// releases through the framework's pointer handling.
#include "CameraWorld.h"

#include "core/CursorPictures.h"
#include "platform/display/NativeCursors.h"
#include "platform/display/NullCursorBackend.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pellimor;

namespace {

// Every picture of both sets, told apart by its size: the width numbers the picture, the height
// is 20 for the small set and 40 for the large one.
const std::vector<std::string>& pictureNames() {
    // A name's place in this list is its picture's width less 10. The walk pictures come last and
    // in order, so their widths run on from 17 (frame 1) to 28 (frame 12).
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = {"bmpCursorNormal", "bmpCursorHand",  "bmpCursorHandDown", "bmpCursorUp",
                                      "bmpCursorDown",   "bmpCursorRight", "bmpCursorLeft"};
        for (int i = 1; i <= 12; ++i)
            n.push_back("bmpCursorWalk" + std::to_string(i));
        return n;
    }();
    return names;
}

// Widths start at 10, so that 0 is left to mean an unknown name.
int pictureWidth(const std::string& member) {
    const auto& names = pictureNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == member) return 10 + static_cast<int>(i);
    return 0;
}

platform::CursorBitmap testPicture(std::string_view member) {
    std::string name(member);
    // A trailing B marks the large set. It is cut off before the lookup, so bmpCursorHandB becomes
    // bmpCursorHand and yields a picture 11 wide and 40 high.
    const bool large = !name.empty() && name.back() == 'B';
    if (large) name.pop_back();
    const int width = pictureWidth(name);
    if (width == 0) return {};
    const int height = large ? 40 : 20;
    return platform::CursorBitmap{
        width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4, 255)};
}

class Cursors : public ::testing::Test {
protected:
    cameratest::World w;
    // The raw pointer is kept to read the backend's records, while cursors takes ownership.
    // Members are built in this order and destroyed in reverse, so both w and backend must be
    // declared before cursors.
    platform::NullCursorBackend* backend = new platform::NullCursorBackend;
    platform::NativeCursors cursors{std::unique_ptr<platform::CursorBackend>(backend), &w.rt};
    std::shared_ptr<cameratest::CamScene> scene;

    void SetUp() override {
        setCursorPictureSource(testPicture);
        scene = w.enterCamScene();
        // 850 x 600 is the limit that still takes the small set: one unit more in either direction
        // chooses the large one.
        resize(850, 600);
        w.frames(2);
    }
    // The source is set for the whole program, so it is cleared here; otherwise later tests would
    // still get these test pictures.
    void TearDown() override { setCursorPictureSource({}); }

    void resize(int width, int height) {
        w.rt.nativeStage().resize(width, height);
        Global::onResize();
    }
    // The picture and hot spot now shown.
    const platform::NullCursorBackend::Made& shown() const {
        const auto* made = backend->made(backend->shown());
        EXPECT_NE(made, nullptr);
        // A failed EXPECT_NE does not end the test, so a static empty record keeps the returned
        // reference valid when no cursor is shown.
        static const platform::NullCursorBackend::Made none{0, 0, 0, 0, false};
        return made ? *made : none;
    }
    void hover(const std::string& sensor) {
        const platform::Point p = w.stageCentreOf(sensor);
        w.framework->touchProcessor().mouseMove(p.x, p.y);
        w.frame();
    }
};

} // namespace

TEST_F(Cursors, TheScreenScaleChoosesTheSetAndItsHotSpots) {
    EXPECT_EQ(Global::nativeCursorType, Global::kSmallCursorSet);
    EXPECT_EQ(Global::sCursor, "auto");
    EXPECT_EQ(shown().width, pictureWidth("bmpCursorNormal"));
    EXPECT_EQ(shown().height, 20);
    EXPECT_EQ(shown().hotX, 8);
    EXPECT_EQ(shown().hotY, 9);

    struct Expect {
        const char* name;
        const char* picture;
        int smallX, smallY, largeX, largeY;
    };
    const Expect table[] = {
        {"button", "bmpCursorHand", 8, 8, 12, 11},   {"buttonDown", "bmpCursorHandDown", 8, 8, 12, 11},
        {"walk", "bmpCursorWalk1", 14, 18, 17, 17},  {"walkUp", "bmpCursorUp", 11, 11, 16, 16},
        {"up", "bmpCursorUp", 11, 11, 16, 16},       {"down", "bmpCursorDown", 11, 11, 16, 16},
        {"right", "bmpCursorRight", 11, 11, 16, 16}, {"walkLeft", "bmpCursorLeft", 11, 11, 16, 16},
    };
    // The first walk picture is still the one shown when it is checked, because no frame runs
    // after setCursor.
    for (bool large : {false, true}) {
        if (large) resize(851, 600);
        for (const Expect& e : table) {
            Global::setCursor(e.name);
            EXPECT_EQ(shown().width, pictureWidth(e.picture)) << e.name;
            EXPECT_EQ(shown().height, large ? 40 : 20) << e.name;
            EXPECT_EQ(shown().hotX, large ? e.largeX : e.smallX) << e.name;
            EXPECT_EQ(shown().hotY, large ? e.largeY : e.smallY) << e.name;
        }
    }
    // The two names of an arrow are one cursor.
    Global::setCursor("walkDown");
    // Equal handles prove that both names lead to one registered cursor, where equal pictures
    // alone would not.
    void* walkDown = backend->shown();
    Global::setCursor("down");
    EXPECT_EQ(backend->shown(), walkDown);
}

TEST_F(Cursors, TheWalkCursorAnimatesItsTwelveFramesInOrderAtThirtyASecond) {
    Global::setCursor("walk");
    std::vector<int> frames; // the walk frame shown, 1 to 12, at every second frame of 1/60 s
    for (int i = 0; i < 30; ++i) {
        w.frame();
        // At 30 pictures a second each lasts two frames of 1/60 s, so one sample in two frames
        // sees it once. The width gives the number back: 28 - 17 + 1 is picture 12.
        if (i % 2 == 1) frames.push_back(shown().width - pictureWidth("bmpCursorWalk1") + 1);
    }
    // Each sample is compared with the one before, so the picture sampled first does not matter;
    // 12 % 12 + 1 wraps to 1. Fifteen samples in order are enough to pass 12.
    for (std::size_t i = 1; i < frames.size(); ++i)
        EXPECT_EQ(frames[i], frames[i - 1] % 12 + 1) << "sample " << i;
    EXPECT_NE(std::find(frames.begin(), frames.end(), 12), frames.end());
}

TEST_F(Cursors, TheSetIsRegisteredAgainOnlyAcrossScaleOne) {
    // Registering a set shows a cursor again, so an unchanged count of shows tells that no set was
    // registered.
    const int shows = backend->shows();
    const std::size_t lines = w.countLog("Global onResize, ");
    resize(850, 600);
    EXPECT_EQ(backend->shows(), shows) << "the same stage registers nothing";
    EXPECT_EQ(w.countLog("Global onResize, "), lines + 1);
    resize(800, 500);
    EXPECT_EQ(Global::nativeCursorType, Global::kSmallCursorSet);
    EXPECT_EQ(backend->shows(), shows);

    // The cursor must be something other than the cross here, or the reset to it after the resize
    // would prove nothing.
    hover("Lock");
    ASSERT_EQ(Global::sCursor, "button");
    resize(850, 601);
    EXPECT_EQ(Global::nativeCursorType, Global::kLargeCursorSet);
    EXPECT_EQ(Global::sCursor, "auto") << "a new set shows the cross until the next hover";
    EXPECT_EQ(shown().height, 40);
    const int largeShows = backend->shows();
    resize(1920, 1080);
    EXPECT_EQ(backend->shows(), largeShows);
    resize(850, 600);
    EXPECT_EQ(Global::nativeCursorType, Global::kSmallCursorSet);
    // Small, large and small again have been registered by now. 7 single pictures and 12 of the
    // walk make 19, so the replaced sets were released.
    EXPECT_EQ(backend->liveCursors(), 19u) << "one set's nineteen pictures; an arrow's two names share one";
}

TEST_F(Cursors, HoverPressAndReleaseThroughThePointer) {
    hover("Lock");
    EXPECT_EQ(Global::sCursor, "button");
    auto& touches = w.framework->touchProcessor();
    const platform::Point key = w.stageCentreOf("Lock");
    touches.mouseDown(key.x, key.y);
    w.frame();
    EXPECT_EQ(Global::sNumPressedTouches, 1);
    EXPECT_EQ(Global::sCursor, "buttonDown");
    const platform::Point bg{key.x + 200, key.y + 200};
    touches.mouseMove(bg.x, bg.y);
    w.frame();
    EXPECT_EQ(Global::sCursor, "auto");
    touches.mouseMove(key.x, key.y);
    w.frame();
    EXPECT_EQ(Global::sCursor, "buttonDown") << "a hand under a held button is pressed";
    touches.mouseUp(key.x, key.y);
    w.frame();
    EXPECT_EQ(Global::sNumPressedTouches, 0);
    EXPECT_EQ(Global::sCursor, "button") << "the refresh after the release";
}

// The two quads lie side by side on the menu, the plain one from x 0 to 100 and the ignoring one
// from 100 to 200, so the pointer at 50 or 150 picks one of them.
TEST_F(Cursors, HoverRulesForNamesIgnoreAndHeldPresses) {
    auto plain = std::make_shared<platform::Quad>(100, 100);
    auto ignoring = std::make_shared<platform::Quad>(100, 100);
    ignoring->setX(100);
    ignoring->setCursor("ignore");
    w.menu->addChild(plain);
    w.menu->addChild(ignoring);

    hover("Lock");
    w.framework->touchProcessor().mouseMove(150, 50);
    w.frame();
    EXPECT_EQ(Global::sCursor, "button") << "\"ignore\" keeps the cursor shown";
    w.framework->touchProcessor().mouseMove(50, 50);
    w.frame();
    EXPECT_EQ(Global::sCursor, "auto") << "no cursor name shows the cross";

    Global::setCursor("walk");
    // This press is not released here: it is the first of the two held below.
    Global::onMouseDown();
    EXPECT_EQ(Global::sCursor, "walk") << "only the hand shows pressed";

    // Two presses held: the first release refreshes nothing, the second does.
    hover("Lock");
    Global::onMouseDown();
    EXPECT_EQ(Global::sCursor, "buttonDown");
    Global::onMouseUp(nullptr);
    EXPECT_EQ(Global::sCursor, "buttonDown");
    Global::onMouseUp(nullptr);
    EXPECT_EQ(Global::sCursor, "button");
}

// Were the count to fall to -1, the next press would bring it to 0 and its release to -1 again, so
// the refresh at 0 would be missed.
TEST_F(Cursors, AStrayReleaseDoesNotStopTheRefresh) {
    hover("Lock");
    Global::onMouseUp(nullptr);
    EXPECT_EQ(Global::sNumPressedTouches, 0) << "never below 0";
    Global::onMouseDown();
    EXPECT_EQ(Global::sCursor, "buttonDown");
    Global::onMouseUp(nullptr);
    EXPECT_EQ(Global::sCursor, "button");
}

TEST(CursorPictures, EveryMemberOfBothSetsHasItsBuiltInPicture) {
    for (const std::string& member : pictureNames()) {
        const platform::CursorBitmap small = cursorPicture(member);
        const platform::CursorBitmap large = cursorPicture(member + "B");
        ASSERT_GT(small.width, 0) << member;
        ASSERT_GT(large.width, 0) << member << "B";
        EXPECT_EQ(small.rgba.size(), static_cast<std::size_t>(small.width) * small.height * 4) << member;
        EXPECT_GT(large.width, small.width) << member;
    }
    EXPECT_EQ(cursorPicture("bmpCursorWalk13").width, 0);
    EXPECT_EQ(cursorPicture("somethingElse").width, 0);
}
