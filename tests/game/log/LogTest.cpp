/*
 * Checks the log's outputs by redirecting Debug's console and trace sinks into vectors and
 * comparing what arrives there, in the on-screen text and in the log file. Debug's state is static
 * and shared by the tests, so the fixture resets it before and after each one. Tests that check
 * time stamps create a HeadlessRuntime and advance its clock before logging.
 */
#include "log.h"
#include "display/Debug.h"

#include "platform/runtime/HeadlessRuntime.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using pellimor::Debug;

namespace {
struct LogFixture : ::testing::Test {
    std::vector<std::string> console, traces;
    void SetUp() override {
        Debug::reset();
        // Both sinks capture the fixture, so one still installed after the test would write into
        // destroyed vectors; hence the reset in TearDown.
        Debug::setConsoleSink([this](std::string_view l) { console.emplace_back(l); });
        Debug::setTraceSink([this](std::string_view l) { traces.emplace_back(l); });
    }
    void TearDown() override { Debug::reset(); }
};
} // namespace

TEST_F(LogFixture, LinesCarryTheMillisecondsOfTheRuntimeClock) {
    platform::HeadlessRuntime rt;
    // The fraction is cut, not rounded: 75.6 is stamped as 75.
    rt.advanceClock(75.6);
    pellimor::log("Init start");
    pellimor::log("[ASSETS] unload");
    EXPECT_EQ(console, (std::vector<std::string>{"[LOG][75] Init start", "[LOG][75][ASSETS] unload"}));
    EXPECT_TRUE(traces.empty());
}

TEST_F(LogFixture, EmptyMessageClearsTheTextAndWritesNothing) {
    auto text = Debug::getMainTextInstance();
    pellimor::log("a");
    pellimor::log();
    pellimor::log("");
    EXPECT_EQ(console.size(), 1u);
    EXPECT_EQ(text->text(), "");
}

TEST_F(LogFixture, OnScreenTextNewestFirstWithoutStampsFromItsCreationOn) {
    // Logged too early to be shown: the text starts empty and isn't filled with earlier lines.
    pellimor::log("before the text exists");
    auto text = Debug::getMainTextInstance();
    EXPECT_EQ(text->x(), 55);
    EXPECT_EQ(text->boxWidth(), 400);
    EXPECT_EQ(text->color(), 0xFF0000u);
    EXPECT_FALSE(text->touchable());
    EXPECT_EQ(Debug::getMainTextInstance(), text); // made once
    pellimor::log("first");
    pellimor::log("second");
    EXPECT_EQ(text->text(), "second\nfirst\n");
}

TEST_F(LogFixture, OnScreenTextKeepsOnlyTheNewestLines) {
    auto text = Debug::getMainTextInstance();
    for (int i = 0; i < 120; ++i)
        pellimor::log("line " + std::to_string(i));
    const std::string& t = text->text();
    EXPECT_EQ(std::count(t.begin(), t.end(), '\n'), Debug::kMaxScreenLines);
    EXPECT_EQ(t.rfind("line 119\n", 0), 0u);
    EXPECT_NE(t.find("line 70\n"), std::string::npos);
    EXPECT_EQ(t.find("line 69\n"), std::string::npos);
    EXPECT_EQ(console.size(), 120u); // the console keeps every line
}

TEST_F(LogFixture, TracesGoToTheirOwnOutput) {
    // Creates the text, so that debugText can be dereferenced below.
    Debug::getMainTextInstance();
    Debug::trace("GP: not yet ready to start!");
    EXPECT_EQ(traces, (std::vector<std::string>{"GP: not yet ready to start!"}));
    EXPECT_TRUE(console.empty());
    EXPECT_EQ(Debug::debugText->text(), "");
}

TEST_F(LogFixture, FileLogIsSwitchedOffAndLivesUnderTheApplicationStorageWhenOn) {
    auto dir = std::filesystem::temp_directory_path() / ("pellimor-log-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    Debug::setFileLogDirectory(dir.string());
    // Enabling alone opens no file while the switch is off.
    Debug::enableFileLog();
    pellimor::log("off");
    EXPECT_EQ(Debug::debugFileStream, nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir / Debug::kFileLogName));

    { std::ofstream(dir / Debug::kFileLogName) << "old run"; }
    Debug::setFileLogSwitchedOn(true);
    platform::HeadlessRuntime rt;
    rt.advanceClock(5);
    Debug::enableFileLog();
    // The two UTF-8 bytes of é become the single byte E9; the euro sign has no place in ISO-8859-1
    // and becomes a question mark.
    pellimor::log("caf\xC3\xA9 \xE2\x82\xAC");
    // Reset before reading, since an open stream may still hold buffered output.
    Debug::reset();
    std::ifstream in(dir / Debug::kFileLogName, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(content, "[5] caf\xE9 ?\r\n"); // replaced once per run, ISO-8859-1, CR LF
    std::filesystem::remove_all(dir);
}
