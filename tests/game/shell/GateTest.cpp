// The start gate in every order of its conditions, and the silent sign-in at start with the merge
// of the cloud copy.
#include "ShellWorld.h"

#include "com/brackenfold/events/PlayGamesEvent.h"
#include "platform/native/ExtensionBytes.h"

#include <gtest/gtest.h>

using namespace pellimor;
using platform::ExtensionValue;
using platform::ScriptedExtensionHost;
using shelltest::kCommon;
using shelltest::kGoogle;
using shelltest::World;
using shelltest::WorldOptions;

namespace {

WorldOptions wantingLogin() {
    WorldOptions o;
    o.wantLogin = true;
    return o;
}

// The sign-in's answer, held until the test releases it.
void holdSignIn(World& w, const std::string& code, const std::string& value = {}) {
    // The final true keeps the reply back until releaseHeld(). Tests that leave it out get their
    // answer without a release, while the preload is still running.
    w.scripted->reply(kGoogle, "silentSignIn", ScriptedExtensionHost::Reply{code, value, 0, true});
}

bool preloaded(World& w) {
    return w.countLog("ALL PRELOADED (preloadFile) ") > 0;
}

bool fading(World& w) {
    // The tests read the opening of the gate from this value: it is 0 while the gate is shut and
    // set once the fade has begun.
    return w.main->twTime != 0;
}

std::vector<std::string> toastsOf(World& w) {
    std::vector<std::string> texts;
    // A call without arguments or without text still adds an entry, so the list has one element
    // for each toast. The empty check comes first because args[0] must not be read on an empty
    // list.
    for (const auto& call : w.scripted->callsTo(kCommon, "showToast"))
        texts.push_back(call.args.empty() || !call.args[0].asText() ? "<none>" : *call.args[0].asText());
    return texts;
}

} // namespace

TEST(StartGate, PreloadEndsFirstThenTheSignInAnswerOpensIt) {
    World w(wantingLogin());
    holdSignIn(w, "ON_SIGN_IN_SUCCESS");
    w.start();
    ASSERT_TRUE(w.runUntil([&] { return preloaded(w); })) << w.dump();
    // The extra frames give the gate time to open wrongly before the checks that it is still shut.
    w.frames(3);
    EXPECT_TRUE(Main::GPSigning);
    EXPECT_FALSE(fading(w)) << "the gate waits for the answer";
    // A lower bound only, because the test does not fix how often the gate is tried before the
    // answer.
    EXPECT_GE(w.countTrace("GP: not yet ready to start!"), 1u);
    EXPECT_EQ(w.scripted->callCount(kGoogle, "silentSignIn"), 1u);

    w.scripted->releaseHeld();
    w.frame();
    EXPECT_FALSE(Main::GPSigning);
    EXPECT_TRUE(fading(w));
    EXPECT_TRUE(w.runUntilStarted()) << w.dump();
}

TEST(StartGate, SignInAnswerFirstThenThePreloadsEndOpensIt) {
    World w(wantingLogin());
    w.scripted->reply(kGoogle, "silentSignIn", ScriptedExtensionHost::Reply{"ON_SIGN_IN_SUCCESS", ""});
    w.start();
    ASSERT_TRUE(w.runUntil([&] { return w.countTrace("GPSonSignInSuccess: ") > 0; })) << w.dump();
    // Confirms the order this test is about: the answer has come while the preload is still
    // running.
    EXPECT_FALSE(preloaded(w));
    EXPECT_FALSE(Main::GPSigning);
    EXPECT_EQ(w.countTrace("GP: not yet ready to start!"), 1u)
        << "the answer's gate call finds the loader busy";
    EXPECT_FALSE(fading(w));
    ASSERT_TRUE(w.runUntil([&] { return preloaded(w); }));
    // No frame is run between the end of the preload and this check, so the gate must have opened
    // in the same step.
    EXPECT_TRUE(fading(w)) << "the preload's own gate call opens it";
    EXPECT_EQ(w.main->startsAllowed(), 1);
}

TEST(StartGate, WithoutAWishToSignInOnlyThePreloadCounts) {
    World w;
    w.start();
    ASSERT_TRUE(w.runUntil([&] { return preloaded(w); })) << w.dump();
    EXPECT_TRUE(fading(w));
    EXPECT_EQ(w.scripted->callCount(kGoogle, "silentSignIn"), 0u);
    EXPECT_TRUE(toastsOf(w).empty());
    // With no sign-in to wait for, the gate is not tried in vain even once.
    EXPECT_EQ(w.countTrace("GP: not yet ready to start!"), 0u);
    EXPECT_TRUE(w.countTrace("GPSignIn-> IS SIGNED: false") == 1u);
    EXPECT_FALSE(Main::GPSO().has("wantLogin")) << "a first start writes no wish";
}

TEST(StartGate, LostContextHoldsTheGateUntilTheRestoreCallsItAgain) {
    World w(wantingLogin());
    // A cancelled sign-in also ends the waiting, so once it is released the lost context is the
    // only thing left that can hold the gate.
    holdSignIn(w, "ON_SIGN_IN_FAIL", "CANCEL");
    w.start();
    ASSERT_TRUE(w.runUntil([&] { return preloaded(w); })) << w.dump();
    // Lost after the preload and before the answer, so the gate call made by the answer is the one
    // that meets the missing context.
    w.gpu->loseContext();
    ASSERT_EQ(w.gpu->driverInfo(), "Disposed");
    w.scripted->releaseHeld();
    w.frame();
    EXPECT_FALSE(Main::GPSigning);
    EXPECT_FALSE(fading(w)) << "the context reads \"Disposed\"";
    EXPECT_EQ(w.main->startsAllowed(), 0);

    // The loader restores what it had once a new context exists, then calls the gate.
    ASSERT_TRUE(w.gpu->createContext());
    EXPECT_TRUE(w.runUntilStarted()) << w.dump();
    // The program has to be back in the new context, as the old one took its programs with it.
    EXPECT_TRUE(w.gpu->hasProgram("TimelineShape2"));
}

TEST(SignInAtStart, AnswersAndWhatTheyLeave) {
    struct Case {
        const char* name;
        bool available;
        const char* code; // none: no sign-in runs
        const char* value;
        std::vector<std::string> toasts;
        bool noLoginFile;
    };
    const std::vector<Case> cases = {
        {"success", true, "ON_SIGN_IN_SUCCESS", "", {}, false},
        {"cancelled", true, "ON_SIGN_IN_FAIL", "CANCEL", {}, true},
        {"failed", true, "ON_SIGN_IN_FAIL", "SIGN_IN_REQUIRED", {"Login failed"}, false},
        {"helper unavailable", false, nullptr, "", {"Play Games services unavailable!"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorldOptions o = wantingLogin();
        o.signInAvailable = c.available;
        World w(o);
        // The toast of the failed case takes its wording from this resource lookup, so the
        // scripted host must supply it.
        w.scripted->script(kCommon, "getResourceString", {{ExtensionValue(std::string("Login failed")), {}}});
        if (c.code) holdSignIn(w, c.code, c.value);
        w.start();
        ASSERT_TRUE(w.runUntil([&] { return preloaded(w); })) << w.dump();
        EXPECT_EQ(w.scripted->callCount(kGoogle, "silentSignIn"), c.code ? 1u : 0u);
        // GPSigning is up only while an answer is outstanding. With the helper unavailable no
        // request is made, and the flag stays down.
        EXPECT_EQ(Main::GPSigning, c.code != nullptr);
        w.scripted->releaseHeld();
        EXPECT_TRUE(w.runUntilStarted()) << w.dump();

        EXPECT_EQ(toastsOf(w), c.toasts);
        EXPECT_TRUE(Main::GPSO().getBool("wantLogin")) << "the wish stays for the next start";
        // Only a cancel by the player leaves the file, and it does so without a toast. Another
        // failure shows a toast and leaves no file.
        EXPECT_EQ(std::filesystem::exists(w.appFile(".noLogin")), c.noLoginFile);
        if (c.noLoginFile) {
            EXPECT_EQ(World::readBytes(w.appFile(".noLogin")), std::vector<std::uint8_t>{1});
        }
        // The snapshot of the save record is opened after a success only.
        const auto opened = w.scripted->callsTo(kGoogle, "openSnapshot");
        ASSERT_EQ(opened.size(), std::string(c.name) == "success" ? 1u : 0u);
        if (!opened.empty()) {
            EXPECT_EQ(opened[0].args.at(0), ExtensionValue(std::string("q7save.bin")));
        }
        // Both handlers must be gone whichever answer came, and also when no sign-in ran at all.
        EXPECT_FALSE(GoogleExtension::instance().hasEventListener(PlayGamesEvent::ON_SIGN_IN_SUCCESS));
        EXPECT_FALSE(GoogleExtension::instance().hasEventListener(PlayGamesEvent::ON_SIGN_IN_FAIL));
    }
}

TEST(SignInAtStart, CloudValueBeforeTheMenuIsReadAsTheMenuReadsIt) {
    struct Case {
        // The first four bytes are the level, lowest byte first, so {5, 0, 0, 0} is 5 and four
        // times 0xFF is -1. The bytes after them do not affect the result.
        std::vector<std::uint8_t> bytes;
        std::int32_t localMax;
        // The larger of the local value and the cloud value, the latter capped at 11: local 2 with
        // cloud 20 gives 11, and local 7 with cloud 3 stays 7. Too few bytes count as -1 and so
        // never lower the local value.
        std::int32_t merged;
    };
    const std::vector<Case> cases = {
        {{5, 0, 0, 0, 2, 0, 0, 0}, -1, 5},  // raises
        {{3, 0, 0, 0}, 7, 7},               // lower than the local progress
        {{20, 0, 0, 0}, 2, 11},             // at most the last slot
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1, -1}, // -1: none
        {{9, 0}, 1, 1},                     // fewer than 4 bytes: -1
        {{}, 1, 1},                         // no bytes
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        World w(wantingLogin());
        w.scripted->reply(kGoogle, "silentSignIn", ScriptedExtensionHost::Reply{"ON_SIGN_IN_SUCCESS", ""});
        // The snapshot's answer waits until the test sends it.
        w.scripted->answer(kGoogle, "readSnapshot", platform::ExtensionBytes(c.bytes));
        w.start();
        ASSERT_TRUE(w.runUntil([&] { return w.scripted->callCount(kGoogle, "openSnapshot") == 1; }))
            << w.dump();
        // These cases cover the merge before a menu exists; the next test covers the one after it.
        ASSERT_FALSE(w.global().guiMenu);
        States::maxLevel = c.localMax;
        // Neither a failure for the right name nor a success for another name may lead to a read.
        w.sendGoogle("openSnapshotFailed", "q7save.bin");
        w.sendGoogle("openSnapshotReady", "other.bin");
        w.frame();
        EXPECT_EQ(w.scripted->callCount(kGoogle, "readSnapshot"), 0u)
            << "only the save record's answer counts";
        w.sendGoogle("openSnapshotReady", "q7save.bin");
        w.frame();
        EXPECT_EQ(w.scripted->callCount(kGoogle, "readSnapshot"), 1u);
        EXPECT_EQ(States::maxLevel, c.merged);
    }
}

TEST(SignInAtStart, CloudValueAfterTheMenuIsBuiltUnlocksAndSaves) {
    World w(wantingLogin());
    w.scripted->reply(kGoogle, "silentSignIn", ScriptedExtensionHost::Reply{"ON_SIGN_IN_SUCCESS", ""});
    w.scripted->answer(kGoogle, "readSnapshot", platform::ExtensionBytes({4, 0, 0, 0, 0, 0, 0, 0}));
    w.start();
    // The start completes although the snapshot has not been answered, so the cloud copy can
    // arrive late and the merge must then work on a menu already built.
    ASSERT_TRUE(w.runUntilStarted()) << w.dump();
    w.sendGoogle("openSnapshotReady", "q7save.bin");
    w.frame();
    EXPECT_EQ(States::maxLevel, 4);
    // The byte orders differ: the cloud copy has the lowest byte first, {4, 0, 0, 0}, while the
    // local file has the highest first, {0, 0, 0, 4}. Copying the bytes unchanged would store a
    // wrong level.
    EXPECT_EQ(World::readBytes(w.appFile("q7save.bin")), (std::vector<std::uint8_t>{0, 0, 0, 4, 0, 0, 0, 0}));
}
