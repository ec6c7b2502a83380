// The expansion archive's location, the status request and the download on the loader screen.
#include "ShellWorld.h"

#include "com/brackenfold/events/ExpansionProgressEvent.h"
#include "com/brackenfold/events/ExpansionStateEvent.h"
#include "com/brackenfold/events/ExpansionStatusEvent.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pellimor;
using platform::ExtensionValue;
using shelltest::kGoogle;
using shelltest::World;
using shelltest::WorldOptions;

namespace {

// Without the archive the start has to ask the store. The flag selects the desktop host, which
// carries out a real copy, in place of answers that the test sends by hand.
WorldOptions withoutArchive(bool desktop = false) {
    WorldOptions o;
    o.archiveInPlace = false;
    o.desktopHost = desktop;
    return o;
}

// Runs until the root's first frame has asked for the archive.
void runUntilAsked(World& w) {
    w.start();
    // The log line marks the point at which the answer about the archive is known, so callers can
    // look at the request or the text straight away.
    ASSERT_TRUE(w.runUntil([&] { return w.countLog("Init start") > 0; })) << w.dump();
}

} // namespace

TEST(Expansion, ArchiveInPlaceIsFoundOnceAndRemembered) {
    World w;
    runUntilAsked(w);
    EXPECT_EQ(w.scripted->callCount(kGoogle, "getExpansionStatus"), 0u);
    EXPECT_FALSE(w.main->downloadTextField);
    ASSERT_TRUE(Main::GPMainOBB);
    EXPECT_EQ(*Main::GPMainOBB, w.archivePath());
    // Deleting the file makes the next line meaningful: a fresh look at the disk would find
    // nothing, so the path can only come from the remembered location.
    std::filesystem::remove(w.archivePath());
    EXPECT_EQ(Main::getGPMainOBB(), w.archivePath()) << "no second test of the file";
}

TEST(Expansion, MissingArchiveShowsItsDownloadOnTheLoaderScreen) {
    World w(withoutArchive());
    runUntilAsked(w);
    EXPECT_EQ(w.downloadText(), "expansion file missing");
    EXPECT_EQ(w.countTrace("addChild(downloadTextField);"), 1u);
    // The text lies above the figure, under its right part.
    const auto& text = *w.main->downloadTextField;
    const auto& houba = *w.main->LoaderHouba;
    // Child indices and coordinates can be compared only within one parent, so this has to hold
    // before the checks that follow.
    ASSERT_EQ(text.parent(), houba.parent());
    EXPECT_GT(text.parent()->getChildIndex(&text), text.parent()->getChildIndex(&houba));
    EXPECT_DOUBLE_EQ(text.x(), houba.x() + houba.width() - 270);
    EXPECT_DOUBLE_EQ(text.y(), houba.y() + houba.height() + 30);
    EXPECT_DOUBLE_EQ(text.alpha(), 0.6);
    const auto status = w.scripted->callsTo(kGoogle, "getExpansionStatus");
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0].args.at(0), ExtensionValue(std::int32_t{2033000}));

    // The store has no file either: the download starts; the text stays until a state names one.
    w.sendGoogle("EXPANSION_STATUS", "missing");
    w.frame();
    EXPECT_TRUE(w.sawLog("Status:  main: false patch: false"));
    EXPECT_TRUE(w.sawLog("start dl"));
    EXPECT_TRUE(w.sawLog("PERMISION WRITE: true"));
    EXPECT_TRUE(w.sawLog("initDownloadText null [object Sprite]"));
    EXPECT_EQ(w.downloadText(), "expansion file missing");
    const auto download = w.scripted->callsTo(kGoogle, "startExpansionDownload");
    ASSERT_EQ(download.size(), 1u);
    EXPECT_EQ(download[0].args.at(0), ExtensionValue(std::string())) << "the build's key, empty by default";
    // The status handler is removed with its first answer, so a repeated answer would not start a
    // second download through it.
    EXPECT_FALSE(GoogleExtension::instance().hasEventListener(ExpansionStatusEvent::EXPANSION_STATUS));

    // States: the texts they name, and whether the figure stands still.
    struct Step {
        const char* state;
        // The text expected after the state, which is that of an earlier row where the state
        // itself names none.
        const char* text;
        bool paused;
    };
    // The rows build on each other and cannot be reordered. The text carries over, while the pause
    // is decided anew by each state: 6 sets text and pause, then 4 keeps the text but lets the
    // figure move again. State 5 is left out because it removes the text and ends the download.
    const Step steps[] = {
        {"3", "Connecting", false},
        {"6", "Network unavailable", true},
        {"4", "Network unavailable", false}, // state 4 names no text
        {"10", "Need Wi-Fi", true},
        {"x", "Need Wi-Fi", false}, // not a number: 0
        {"13", "Network setup failure", true},
        {"1", "Network setup failure", false},
        {"14", "Network setup failure", true},
        {"7", "Paused", true},
        {"16", "Failed fetching URL", true},
        {"17", "SD Card full!", true},
        {"2", "SD Card full!", false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.state);
        w.sendGoogle("EXPANSION_STATE", s.state);
        w.frame();
        EXPECT_EQ(w.downloadText(), s.text);
        EXPECT_EQ(Main::bHoubaPaused, s.paused);
    }

    // Progress: done;total;text, parsed as 64-bit numbers; the bar shows the share plus a tenth.
    struct Progress {
        const char* status;
        // The share plus 0.1, cut off at 0: 50 of 100 gives 0.6, 90 of 100 gives 1.0, and -50 of
        // 100 would give -0.4 and so becomes 0. With a total of 0 nothing is divided and the bar
        // stays where it was.
        double bar;
        const char* text;
    };
    // These rows are also a sequence. An empty third part keeps the text shown before, so the
    // first row still has the one left by the state table, and "abc;100;" keeps "Nearly". The row
    // with 3000000000 would not fit into 32 bits.
    const Progress progress[] = {
        {"50;100;", 0.6, "SD Card full!"},         {"1;2", 0.6, "SD Card full!"}, // two parts: ignored
        {"1;2;a;b", 0.6, "SD Card full!"},                                        // four parts: ignored
        {"5;0;Waiting", 0.6, "Waiting"},                                          // no total: the text only
        {"3000000000;6000000000;Big", 0.6, "Big"}, {"-50;100;Odd", 0.0, "Odd"},   // never below 0
        {"90;100;Nearly", 1.0, "Nearly"},          {"abc;100;", 0.1, "Nearly"},   // no number: 0
    };
    for (const Progress& p : progress) {
        SCOPED_TRACE(p.status);
        w.sendGoogle("EXPANSION_PROGRESS", p.status);
        w.frame();
        // A tolerance is needed because tenths have no exact binary form.
        EXPECT_NEAR(w.maskScale(), p.bar, 1e-12);
        EXPECT_EQ(w.downloadText(), p.text);
    }

    // Completed: the text goes, the handlers go, and the preload resumes with the file in place.
    World::writeArchive(shelltest::makeArchive(), w.archivePath());
    w.sendGoogle("EXPANSION_STATE", "5");
    w.frame();
    EXPECT_TRUE(w.sawLog("EXPANSION DOWNLOAD COMPLETED"));
    EXPECT_FALSE(w.main->downloadTextField);
    EXPECT_EQ(w.main->LoaderHouba->parent()->numChildren(), 2) << "cover and figure";
    EXPECT_FALSE(GoogleExtension::instance().hasEventListener(ExpansionStateEvent::EXPANSION_STATE));
    EXPECT_FALSE(GoogleExtension::instance().hasEventListener(ExpansionProgressEvent::EXPANSION_PROGRESS));
    EXPECT_TRUE(w.runUntilStarted()) << w.dump();
    // Still the one request from the start: resuming after the download finds the file without
    // asking the store again.
    EXPECT_EQ(w.scripted->callCount(kGoogle, "getExpansionStatus"), 1u);
}

TEST(Expansion, StateWithoutTheTextStillAppliesTheFiguresRule) {
    World w(withoutArchive());
    runUntilAsked(w);
    w.sendGoogle("EXPANSION_STATUS", "missing");
    w.frame();
    // The text is taken out of the display tree and the reference dropped, so the handlers meet a
    // null field. They must skip the text but still set the pause and the bar.
    w.main->downloadTextField->removeFromParent(false);
    w.main->downloadTextField.reset();
    w.sendGoogle("EXPANSION_STATE", "6");
    w.frame();
    EXPECT_FALSE(w.main->downloadTextField);
    EXPECT_TRUE(Main::bHoubaPaused);
    w.sendGoogle("EXPANSION_STATE", "3");
    // Both messages are sent before a single frame, and both have taken effect after it: state 3
    // ends the pause, and 1 of 4 plus a tenth puts the bar at 0.35.
    w.sendGoogle("EXPANSION_PROGRESS", "1;4;Downloading");
    w.frame();
    EXPECT_FALSE(Main::bHoubaPaused);
    EXPECT_NEAR(w.maskScale(), 0.35, 1e-12);
}

TEST(Expansion, MainFileReportedPresentButMissingWaitsWithoutEnd) {
    World w(withoutArchive());
    runUntilAsked(w);
    // The store's word that the main file exists rules out a download, although the disk has none.
    // Nothing then moves the start on: after 120 frames the text is unchanged and no scene exists.
    w.sendGoogle("EXPANSION_STATUS", "found,true,false");
    w.frames(120);
    EXPECT_TRUE(w.sawLog("Status:  main: true patch: false"));
    EXPECT_EQ(w.scripted->callCount(kGoogle, "startExpansionDownload"), 0u);
    EXPECT_EQ(w.downloadText(), "expansion file missing");
    EXPECT_FALSE(Main::bHoubaPaused);
    EXPECT_NE(w.shownFrame(), 0) << "the figure animates on";
    EXPECT_FALSE(Global::currentScene);
}

TEST(Expansion, DownloadThroughTheDesktopStandIn) {
    World w(withoutArchive(true));
    // The source from which the desktop host copies; the file at archivePath() is still absent and
    // is compared with this one at the end.
    World::writeArchive(shelltest::makeArchive(), w.sourceArchivePath());
    std::vector<std::string> texts;
    std::vector<double> bars;
    w.start();
    ASSERT_TRUE(w.runUntil(
        [&] {
            // A text is recorded only when it differs from the last one, so the list shows the
            // order of changes however many frames each lasts. The bar is sampled on every check
            // while the text exists.
            if (texts.empty() || texts.back() != w.downloadText()) texts.push_back(w.downloadText());
            if (w.main->downloadTextField) bars.push_back(w.maskScale());
            return Global::currentScene != nullptr;
        },
        3000))
        << w.dump();
    // Missing, then the downloader's text while it copies, then none once it has completed.
    EXPECT_EQ(texts, (std::vector<std::string>{"<none>", "expansion file missing", "Downloading", "<none>"}));
    EXPECT_TRUE(w.sawLog("expansionFilesStateHandler info.state:3"));
    EXPECT_TRUE(w.sawLog("expansionFilesStateHandler info.state:4"));
    EXPECT_TRUE(w.sawLog("EXPANSION DOWNLOAD COMPLETED"));
    // Three samples at least make bars[1] and bars.back() two different ones, as the comparison
    // below needs.
    ASSERT_GE(bars.size(), 3u);
    EXPECT_TRUE(std::is_sorted(bars.begin() + 1, bars.end())) << "the copy moves the bar on";
    // A sorted run may consist of equal values, so this strict comparison is what proves that the
    // bar moved.
    EXPECT_LT(bars[1], bars.back());
    EXPECT_EQ(World::readBytes(w.archivePath()), World::readBytes(w.sourceArchivePath()));
    EXPECT_EQ(w.countLog("ALL PRELOADED (preloadFile) "), 1u);
}

TEST(Expansion, PackageNamesThatAreNoPlainIdentifierAreRefused) {
    struct Case {
        const char* name;
        bool accepted;
    };
    // The cases outline the rule: parts of letters, digits and underscores joined by single dots.
    // An empty part, a leading digit, a slash, a space or an empty name is refused.
    const Case cases[] = {
        {"com.brackenfold.pellimor2", true},
        {"a_b.c9", true},
        {"../../etc", false},
        {"com/evil", false},
        {"a..b", false},
        {".a", false},
        {"a.", false},
        {"1a.b", false},
        {"", false},
        {"a.b c", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A location once found is remembered, so each case gets its own world. getGPMainOBB() is
        // called directly, without starting the game.
        World w;
        w.scripted->answer(kGoogle, "getPackageName", std::string(c.name));
        const auto location = Main::getGPMainOBB();
        EXPECT_EQ(w.countLog("[MAIN] package name refused: "), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_FALSE(location);
            // A refused name ends the search early: neither a location nor a request to the store
            // comes of it.
            EXPECT_EQ(w.scripted->callCount(kGoogle, "getExpansionStatus"), 0u);
        } else {
            // The world's archive lies under the real package name only; another name asks the store.
            const bool inPlace = std::string(c.name) == shelltest::kPackage;
            EXPECT_EQ(location.has_value(), inPlace);
            // "a_b.c9" is accepted but has no archive, so it returns no location and causes one
            // request; the real name returns its path and causes none.
            EXPECT_EQ(w.scripted->callCount(kGoogle, "getExpansionStatus"), inPlace ? 0u : 1u);
        }
    }
}
