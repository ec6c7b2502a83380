// The menu's construction, its layout for any stage and its open states.
#include "MenuWorld.h"

#include "platform/display/Quad.h"

#include <gtest/gtest.h>

using namespace menutest;
using pellimor::Global;
using pellimor::Menu;

namespace {

double volume() {
    return Global::globalVolume();
}

} // namespace

// The test pins exact child positions, so adding, removing or reordering a part in the menu's
// build means changing the lists here as well.
TEST(MenuConstruction, BuildsTheTreeInOrderWithTheSlotsPageShown) {
    MenuWorld w;
    w.build();
    Menu& m = *w.menu;
    ASSERT_TRUE(m.isBuilt());
    EXPECT_EQ(w.root->getChildAt(w.root->numChildren() - 1).get(), &m);
    EXPECT_TRUE(w.countTrace("ADDED MENU!") == 1);

    // The star stands beside the panel and not inside it, so the container can be shifted or
    // hidden on its own without taking the star along.
    ASSERT_EQ(m.numChildren(), 2);
    EXPECT_EQ(m.getChildAt(0), m.container);
    EXPECT_EQ(m.getChildAt(1), m.btnHvezda);
    EXPECT_EQ(m.btnHvezda->name(), "Hvezda");

    const std::vector<platform::DisplayObject*> panel = {
        m.imgBackground.get(), m.menuCredits.get(), m.menuSlots.get(), m.btnInfo.get(),
        m.btnClose.get(),      m.btnGamePad.get(),  m.btnAchi.get()};
    // Asserted rather than expected, because the loop below asks the container for children 0 to
    // 6.
    ASSERT_EQ(m.container->numChildren(), 7);
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(m.container->getChildAt(i).get(), panel[static_cast<std::size_t>(i)]) << i;
    for (const auto& [button, name] : {std::pair{m.btnInfo, "BtnI"}, std::pair{m.btnClose, "BtnX"},
                                       std::pair{m.btnGamePad, "BtnGP"}, std::pair{m.btnAchi, "BtnAchi"}}) {
        EXPECT_EQ(button->name(), name);
        EXPECT_TRUE(button->touchable()) << name;
        EXPECT_EQ(button->cursor(), "button") << name;
        EXPECT_TRUE(std::dynamic_pointer_cast<platform::Image>(button)) << name << " is the pack's picture";
    }
    // The twelve tiles are slots 0 to 11, which is why a record of 11 is enough to open them all.
    EXPECT_EQ(m.menuSlots->numChildren(), 12);

    // The background reaches one unit beyond the panel's every edge.
    EXPECT_DOUBLE_EQ(m.imgBackground->alpha(), 0.88);
    EXPECT_EQ(m.imgBackground->color(), 0x000000u);
    // The bounds are taken in the container's own coordinates, so the menu's and the container's
    // offsets do not enter. One extra unit on both sides turns 1920 × 1080 into 1922 × 1082.
    platform::Rectangle bg;
    m.imgBackground->getBounds(m.container.get(), bg);
    EXPECT_DOUBLE_EQ(bg.x, -1);
    EXPECT_DOUBLE_EQ(bg.y, -1);
    EXPECT_DOUBLE_EQ(bg.width, 1922);
    EXPECT_DOUBLE_EQ(bg.height, 1082);

    // Slots page: the credits are transparent and the close button hidden.
    EXPECT_DOUBLE_EQ(m.menuCredits->alpha(), 0);
    EXPECT_DOUBLE_EQ(m.menuSlots->alpha(), 1);
    EXPECT_TRUE(m.menuSlots->touchable());
    // The close and info buttons share one position on the stage, so just one of the two may show
    // at a time.
    EXPECT_FALSE(m.btnClose->visible());
    EXPECT_TRUE(m.btnInfo->visible());
    EXPECT_EQ(m.mOpenState, Menu::MENU_CLOSED);
    EXPECT_FALSE(m.isOpen());

    // Not signed in: the Play Games button dimmed, the achievements button invisible.
    EXPECT_DOUBLE_EQ(m.btnGamePad->alpha(), 0.4);
    EXPECT_DOUBLE_EQ(m.btnAchi->alpha(), 0);
}

TEST(MenuConstruction, SignedInKeepsTheGameServiceButtonsAndTheStarFadesIn) {
    MenuWorld w;
    // Set before the build, which picks the alphas of these two buttons; signed out they would be
    // 0.4 and 0.
    w.signedIn(true);
    w.build();
    EXPECT_DOUBLE_EQ(w.menu->btnGamePad->alpha(), 1);
    EXPECT_DOUBLE_EQ(w.menu->btnAchi->alpha(), 1);

    // The star fades in linearly over 1 s.
    EXPECT_DOUBLE_EQ(w.menu->btnHvezda->alpha(), 0);
    // At 60 frames a second 30 frames are half the fade, hence an alpha near 0.5. The 31 that
    // follow make 61, one more than the fade needs, so the end value can be checked exactly.
    w.frames(30);
    EXPECT_NEAR(w.menu->btnHvezda->alpha(), 0.5, 0.02);
    w.frames(31);
    EXPECT_DOUBLE_EQ(w.menu->btnHvezda->alpha(), 1);
}

TEST(MenuConstruction, LaterCallsOnlyAppendAndLayOut) {
    MenuWorld w;
    w.build();
    // This sprite takes the last place after the menu, so the check below shows that a second
    // addToTarget moves the menu back to the end.
    auto other = std::make_shared<platform::Sprite>();
    w.root->addChild(other);
    auto panel = w.menu->container;
    w.menu->addToTarget(*w.root, 1);
    // The same container as before means that the parts were kept; a second build would have made
    // a new one and traced again.
    EXPECT_EQ(w.menu->container, panel);
    EXPECT_EQ(w.root->getChildAt(w.root->numChildren() - 1), w.menu);
    EXPECT_EQ(w.countTrace("ADDED MENU!"), 1u);
}

TEST(MenuConstruction, ResizeBeforeTheFirstBuildOnlyTraces) {
    MenuWorld w;
    // The parts do not exist yet, so the call has to return before it touches one of them. The
    // same goes for open, which answers false.
    w.menu->onResize();
    EXPECT_EQ(w.countTrace("MENU WAS NOT INITIALIZED YET!"), 1u);
    EXPECT_FALSE(w.menu->isBuilt());
    EXPECT_FALSE(w.menu->open());
}

// ---------------------------------------------------------------------------- layout

struct LayoutCase {
    // It also becomes the end of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    double w, h, dpi;
    bool ultraWide, fullHD;
    // In these cases scale is the height over 1080, rounded up to three places, and maxY is the
    // height less 85 × scale × dpi, cut to a whole number. For 1024 × 768, 0.7111 becomes 0.712
    // and 768 - 60.52 = 707.48 becomes 707.
    double scale, maxY;
    // The close position serves the info button too, and the page position serves both pages.
    // buttonScale is scale × 0.8 × dpi, so the dense case has 1 × 0.8 × 1.5 = 1.2. Wide-screen
    // pages sit 20 × scale × dpi left of the centre, as a whole number: 640 - 14.82 gives 625.
    double starX, starY, closeX, closeY, gpX, gpY, achiX, achiY, pageX, pageY, buttonScale;
};

// GoogleTest finds this by argument type and uses it in failure messages, where it would otherwise
// dump the struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

// The star's laid-out bounds are those of the glow (96 × 100) after the button scale; the close
// button's are 44 × 32 after it.
const LayoutCase kLayouts[] = {
    // 1920 × 1080 at 1: scale 1, open y 995; star 76.8 × 80, close button 35.2 × 25.6.
    {"fullHD", 1920, 1080, 1, false, true, 1, 995, 1920 - 76.8 / 1.5, (80 - 15) / 1.6, (1920 - 35.2) / 2,
     1080 - 25.6 - 10, 76.8 / 1.5, 1080 - 25.6, 76.8 / 1.5 + 120, 1080 - 25.6 - 20, 940, 540, 0.8},
    // 1280 × 800: 0.741 (rounded up), open y 737.
    {"1280x800", 1280, 800, 1, false, true, 0.741, 737, 1280 - 96 * 0.741 * 0.8 / 1.5,
     (100 * 0.741 * 0.8 - 15) / 1.6, (1280 - 44 * 0.741 * 0.8) / 2, 800 - 32 * 0.741 * 0.8 - 7.41,
     96 * 0.741 * 0.8 / 1.5, 800 - 32 * 0.741 * 0.8, 96 * 0.741 * 0.8 / 1.5 + 88.92,
     800 - 32 * 0.741 * 0.8 - 14.82, 625, 400, 0.741 * 0.8},
    // Ultra-wide: the star twice as far from the right edge, the Play Games button twice as far
    // from the left; the achievements button keeps its spacing.
    {"ultraWide", 2400, 1080, 1, true, true, 1, 995, 2400 - 2 * 76.8 / 1.5, (80 - 15) / 1.6,
     (2400 - 35.2) / 2, 1080 - 25.6 - 10, 2 * 76.8 / 1.5, 1080 - 25.6, 2 * 76.8 / 1.5 + 120, 1080 - 25.6 - 20,
     1180, 540, 0.8},
    // A dense screen: everything 1.5 times larger, the handle strip too.
    {"dense", 1920, 1080, 1.5, false, true, 1, 952, 1920 - 115.2 / 1.5, (120 - 15) / 1.6, (1920 - 52.8) / 2,
     1080 - 38.4 - 10, 115.2 / 1.5, 1080 - 38.4, 115.2 / 1.5 + 120, 1080 - 38.4 - 20, 930, 540, 1.2},
    // Not wide-screen: the pages sit at the centre.
    {"narrow", 1024, 768, 1, false, false, 0.712, 707, 1024 - 96 * 0.712 * 0.8 / 1.5,
     (100 * 0.712 * 0.8 - 15) / 1.6, (1024 - 44 * 0.712 * 0.8) / 2, 768 - 32 * 0.712 * 0.8 - 7.12,
     96 * 0.712 * 0.8 / 1.5, 768 - 32 * 0.712 * 0.8, 96 * 0.712 * 0.8 / 1.5 + 85.44,
     768 - 32 * 0.712 * 0.8 - 14.24, 512, 384, 0.712 * 0.8},
};

class MenuLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(MenuLayout, PlacesEveryPartForTheStage) {
    const LayoutCase& c = GetParam();
    MenuWorld w(c.w, c.h);
    // The three globals are inputs of the layout, which runs inside build, so they have to be set
    // first.
    Global::sScaleByDPI = c.dpi;
    Global::sUltraWide = c.ultraWide;
    Global::sFullHD = c.fullHD;
    w.build();
    Menu& m = *w.menu;
    EXPECT_DOUBLE_EQ(m.mScale, c.scale);
    EXPECT_DOUBLE_EQ(m.mMaxY, c.maxY);
    EXPECT_EQ(Menu::sVerticalMenu, c.fullHD);
    // The expected positions are built from decimals without an exact binary form, and the menu
    // may round at other steps, so the last digits can differ.
    constexpr double eps = 1e-9;
    EXPECT_NEAR(m.btnHvezda->scaleX(), c.buttonScale, eps);
    EXPECT_NEAR(m.btnHvezda->x(), c.starX, eps);
    EXPECT_NEAR(m.btnHvezda->y(), c.starY, eps);
    for (auto* b : {m.btnClose.get(), m.btnInfo.get()}) {
        EXPECT_NEAR(b->scaleX(), c.buttonScale, eps) << b->name();
        EXPECT_NEAR(b->x(), c.closeX, eps) << b->name();
        EXPECT_NEAR(b->y(), c.closeY, eps) << b->name();
    }
    EXPECT_NEAR(m.btnGamePad->x(), c.gpX, eps);
    EXPECT_NEAR(m.btnGamePad->y(), c.gpY, eps);
    EXPECT_NEAR(m.btnGamePad->scaleX(), c.buttonScale, eps);
    EXPECT_NEAR(m.btnAchi->x(), c.achiX, eps);
    EXPECT_NEAR(m.btnAchi->y(), c.achiY, eps);
    EXPECT_NEAR(m.btnAchi->scaleY(), c.buttonScale, eps);
    // Pages follow scale alone. In the dense case they stay at 1 while the buttons grow to 1.2.
    for (auto* p : {m.menuSlots.get(), m.menuCredits.get()}) {
        EXPECT_DOUBLE_EQ(p->x(), c.pageX);
        EXPECT_DOUBLE_EQ(p->y(), c.pageY);
        EXPECT_DOUBLE_EQ(p->scaleX(), c.scale);
    }
    // Closed: the menu at 0, the panel wholly above the screen.
    EXPECT_DOUBLE_EQ(m.y(), 0);
    EXPECT_DOUBLE_EQ(m.container->y(), -c.h);
    EXPECT_DOUBLE_EQ(m.ofsContainer, -c.h);
}

// The lambda names each run after its case, as in
// Stages/MenuLayout.PlacesEveryPartForTheStage/dense, so one stage can be picked with a test
// filter.
INSTANTIATE_TEST_SUITE_P(Stages, MenuLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MenuLayout, ResizeKeepsTheStateAtTheNewSize) {
    MenuWorld w;
    w.build();
    Menu& m = *w.menu;
    ASSERT_TRUE(m.open());
    EXPECT_DOUBLE_EQ(m.y(), 995);
    // The two offsets almost cancel: 995 - 994 leaves the panel's top at 1, and the background,
    // which begins one unit higher, at 0.
    EXPECT_DOUBLE_EQ(m.container->y(), -994);

    w.framework->stage().setStageSize(1280, 800);
    m.onResize();
    EXPECT_TRUE(m.isOpen());
    EXPECT_DOUBLE_EQ(m.y(), 737);
    // The menu's y is cut to 737, but the panel keeps the fraction: 62.985 - 800 = -737.015.
    EXPECT_NEAR(m.container->y(), 85 * 0.741 - 800, 1e-9);

    w.framework->stage().setStageSize(1920, 1080);
    m.onResize();
    EXPECT_DOUBLE_EQ(m.y(), 995);
    // A resize puts an open panel at 85 × scale - height, here 85 - 1080 = -995, one unit above
    // the -994 that open sets.
    EXPECT_DOUBLE_EQ(m.container->y(), -995);

    // From here the closed branch of the resize is under test: the panel has to move up by the new
    // height, not the old one.
    m.close();
    w.framework->stage().setStageSize(1280, 800);
    m.onResize();
    EXPECT_FALSE(m.isOpen());
    EXPECT_DOUBLE_EQ(m.y(), 0);
    EXPECT_DOUBLE_EQ(m.container->y(), -800);
}

// ---------------------------------------------------------------------------- open and close

TEST(MenuOpenClose, AtOnceDucksAndRestoresTheVolume) {
    MenuWorld w;
    w.build();
    Menu& m = *w.menu;
    ASSERT_TRUE(m.open(false));
    EXPECT_TRUE(m.isOpen());
    EXPECT_DOUBLE_EQ(m.y(), 995);
    EXPECT_DOUBLE_EQ(m.container->y(), -994);
    EXPECT_TRUE(m.container->visible());
    EXPECT_DOUBLE_EQ(volume(), 0.2);

    m.close(false);
    EXPECT_FALSE(m.isOpen());
    EXPECT_DOUBLE_EQ(m.y(), 0);
    EXPECT_DOUBLE_EQ(m.container->y(), -1080);
    EXPECT_FALSE(m.container->visible());
    EXPECT_DOUBLE_EQ(volume(), 1);
    EXPECT_DOUBLE_EQ(m.menuSlots->alpha(), 1);
}

TEST(MenuOpenClose, AnimatedMovesTakeAFifthOfASecond) {
    MenuWorld w;
    w.build();
    Menu& m = *w.menu;
    ASSERT_TRUE(m.open(true));
    EXPECT_TRUE(m.isOpen());
    EXPECT_DOUBLE_EQ(volume(), 0.2);
    // Six frames are 0.1 s, the middle of the move, so y can be at neither end. With the next
    // eight it is 14 frames, about 0.23 s, past the 0.2 s the move takes.
    w.frames(6);
    EXPECT_GT(m.y(), 0);
    EXPECT_LT(m.y(), 995);
    w.frames(8);
    EXPECT_DOUBLE_EQ(m.y(), 995);
    EXPECT_DOUBLE_EQ(m.container->y(), -994);

    m.close(true);
    // isOpen tells where the menu is heading, not where it is: it changes as the move starts, in
    // both directions.
    EXPECT_FALSE(m.isOpen());
    // The volume comes back once the panel is up.
    EXPECT_DOUBLE_EQ(volume(), 0.2);
    EXPECT_TRUE(m.container->visible());
    w.frames(14);
    EXPECT_DOUBLE_EQ(m.y(), 0);
    EXPECT_DOUBLE_EQ(m.container->y(), -1080);
    EXPECT_DOUBLE_EQ(volume(), 1);
    EXPECT_FALSE(m.container->visible());
}

TEST(MenuOpenClose, RefusalsAndACloseOfAClosedMenu) {
    MenuWorld w;
    w.build();
    Menu& m = *w.menu;
    // With false as the second argument open refuses, and it does so before it touches the state
    // or the volume.
    EXPECT_FALSE(m.open(true, false));
    EXPECT_FALSE(m.isOpen());
    EXPECT_DOUBLE_EQ(volume(), 1);

    // A closed panel does not run the end of a close: no volume, no page, the panel stays shown.
    Global::setGlobalVolume(0.5, 0);
    m.close(true);
    w.settle();
    // 0.5 is neither the open volume 0.2 nor the closed volume 1, so a change by either path would
    // show.
    EXPECT_DOUBLE_EQ(volume(), 0.5);
    EXPECT_TRUE(m.container->visible());

    // While a finger holds the menu, open refuses.
    const platform::Point star = w.starCentre();
    w.press(star.x, star.y);
    EXPECT_FALSE(m.open(true, true));
    // Press and release at one point count as a tap on the star, which opens the menu. The refused
    // call in between leaves that tap intact.
    w.release(star.x, star.y);
    EXPECT_TRUE(m.isOpen());
}

TEST(MenuOpenClose, ALaterMoveWins) {
    MenuWorld w;
    w.build();
    Menu& m = *w.menu;
    m.open(true);
    // Five frames are under half of the opening move. If it kept running beside the close, the
    // menu could end at 995 or the volume at 0.2.
    w.frames(5);
    m.close(true);
    w.settle();
    EXPECT_DOUBLE_EQ(m.y(), 0);
    EXPECT_DOUBLE_EQ(m.container->y(), -1080);
    EXPECT_DOUBLE_EQ(volume(), 1);
}
