// The menu as a player meets it: built over a running scene, pulled down, a slot tapped.
#include "MenuWorld.h"

#include <gtest/gtest.h>

using namespace menutest;
using pellimor::Global;
using pellimor::Menu;
using pellimor::States;

TEST(MenuPlay, PullDownTapASlotAndPlayOn) {
    MenuWorld w;
    writeFile(w.saveFile(), bigEndian(1, 0));
    w.signedIn(true);
    w.loadShared();
    ASSERT_TRUE(w.enter("LevelA")) << w.dump();

    // The start-up sign-in's snapshot answer came before the menu: a lower cloud record.
    w.host->answer(kGoogle, "readSnapshot", platform::ExtensionBytes(littleEndian(0, 0)));
    Global::instance().guiMenu.reset();
    pellimor::PlayGamesEvent ready(pellimor::PlayGamesEvent::ON_OPEN_SNAPSHOT_READY, "q7save.bin");
    Menu::onSnapshotAnswer(ready);
    Global::instance().guiMenu = w.menu;

    w.menu->addToTarget(*w.root, 1);
    EXPECT_EQ(w.root->getChildAt(w.root->numChildren() - 1), w.menu);
    EXPECT_EQ(w.unlockedTiles(), 2);
    EXPECT_EQ(readFile(w.saveFile()), bigEndian(1, 0));
    ASSERT_EQ(w.cloudWrites().size(), 1u);
    EXPECT_EQ(w.cloudWrites()[0].bytes, littleEndian(1, 0));
    w.frames(60); // the star has faded in

    // Pull the menu down by its star.
    platform::Point finger = w.starCentre();
    w.press(finger.x, finger.y);
    for (int step = 0; step < 8; ++step) {
        finger.y += 120;
        w.moveTo(finger.x, finger.y);
    }
    EXPECT_LT(Global::globalVolume(), 0.5);
    w.release(finger.x, finger.y);
    w.settle();
    ASSERT_TRUE(w.menu->isOpen());
    EXPECT_DOUBLE_EQ(w.menu->y(), 995);
    EXPECT_DOUBLE_EQ(Global::globalVolume(), 0.2);

    // Tap slot 1: black, the menu slides shut, and "Poklop" starts afresh.
    w.tapAt(w.centre(*w.tile(1)));
    EXPECT_EQ(w.global().lastScenePosition, "Load");
    ASSERT_TRUE(w.runUntilSceneShown("Poklop")) << w.dump();
    EXPECT_FALSE(w.menu->isOpen());
    EXPECT_DOUBLE_EQ(w.menu->y(), 0);
    EXPECT_FALSE(w.menu->container->visible());
    EXPECT_DOUBLE_EQ(Global::globalVolume(), 1);
    // Its fade-in ends with no position marker: the fresh entry.
    EXPECT_EQ(w.logPoklop.markersAtZatmeni, std::vector<std::string>{""});
    EXPECT_TRUE(w.global().lastScenePosition.empty());
    EXPECT_EQ(w.logA.disposals, 1);
    EXPECT_TRUE(w.menu->visible());

    // The level reports its chapter: the resume slot is saved, locally and in the cloud.
    Global::addAchievement("Poklop");
    EXPECT_EQ(States::resumeLevel, 1);
    EXPECT_EQ(readFile(w.saveFile()), bigEndian(1, 1));
    const auto writes = w.cloudWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].bytes, littleEndian(1, 1));
    EXPECT_DOUBLE_EQ(writes[1].time, 1);
    EXPECT_TRUE(w.errors.empty()) << w.dump();
}
