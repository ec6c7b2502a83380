/*
 * Tests the scripted host itself: which extensions it can open, what it records of each call, and
 * how it hands out scripted answers and statuses. Contexts are mostly made directly from the host,
 * then called, and the host's records are compared with what was asked. Statuses pass through the
 * runtime's completion queue, so rt.step() is needed before a log shows them.
 */
#include "platform/native/ScriptedExtensionHost.h"
#include "platform/runtime/HeadlessRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {
constexpr const char* kA = "com.example.A";
constexpr const char* kB = "com.example.B";

struct StatusLog {
    std::vector<std::string> lines;
    void attach(ExtensionContext& c) {
        c.addEventListener(StatusEvent::STATUS, ListenerId{this}, [this](Event& e) {
            auto& s = static_cast<StatusEvent&>(e);
            lines.push_back(s.code() + ":" + s.level());
        });
    }
};
} // namespace

TEST(ScriptedExtensionHost, MissingExtensionsCannotBeOpenedAndEveryAttemptIsCounted) {
    HeadlessRuntime rt;
    ScriptedExtensionHost host(rt.completions(), {kA});
    EXPECT_EQ(host.createContext(kB, ""), nullptr);
    EXPECT_EQ(host.createContext(kB, "x"), nullptr);
    // Failed openings count too, and their context types are kept: the list below holds "" and "x"
    // from the failures, then "t" from the success.
    EXPECT_EQ(host.openAttempts(kB), 2);
    host.addExtension(kB);
    EXPECT_NE(host.createContext(kB, "t"), nullptr);
    EXPECT_EQ(host.contextTypes(kB), (std::vector<std::string>{"", "x", "t"}));
    host.removeExtension(kA);
    EXPECT_EQ(host.createContext(kA, ""), nullptr);
}

TEST(ScriptedExtensionHost, RecordsCallsAndAnswersTheScriptWithTheLastRepeating) {
    HeadlessRuntime rt;
    ScriptedExtensionHost host(rt.completions(), {kA, kB});
    // Two answers for three calls: the first call takes 1, the second "two", and the third gets
    // "two" again because the last answer repeats.
    host.script(kA, "next", {{ExtensionValue(std::int32_t(1)), {}}, {ExtensionValue("two"), {}}});
    auto a = host.createContext(kA, "");
    auto b = host.createContext(kB, "");
    EXPECT_EQ(a->call("next", {ExtensionValue(true), ExtensionValue(2.5)}), ExtensionValue(std::int32_t(1)));
    EXPECT_EQ(a->call("next"), ExtensionValue("two"));
    EXPECT_EQ(a->call("next"), ExtensionValue("two"));
    EXPECT_TRUE(b->call("next").isNone()); // scripts belong to one extension
    EXPECT_TRUE(a->call("unscripted", {ExtensionValue(std::vector<std::string>{"p", "q"})}).isNone());

    // Calls of both extensions share one list in call order, unscripted ones included: indexes 0
    // to 2 are "next" on a, 3 is "next" on b, 4 is "unscripted".
    ASSERT_EQ(host.calls().size(), 5u);
    EXPECT_EQ(host.calls()[0].args, (std::vector<ExtensionValue>{ExtensionValue(true), ExtensionValue(2.5)}));
    EXPECT_EQ(host.calls()[3].extensionId, kB);
    EXPECT_EQ(host.calls()[4].function, "unscripted");
    EXPECT_EQ(host.callCount(kA, "next"), 3u);
    EXPECT_EQ(host.callsTo(kA, "unscripted").at(0).args.at(0),
              ExtensionValue(std::vector<std::string>{"p", "q"}));
    host.clearCalls();
    EXPECT_TRUE(host.calls().empty());
}

TEST(ScriptedExtensionHost, HeldRepliesWaitForReleaseAndUnsolicitedStatusReachesOpenContexts) {
    HeadlessRuntime rt;
    ScriptedExtensionHost host(rt.completions(), {kA, kB});
    // The last field, true, makes the host hold the status back; the 0 before it is the delay in
    // frames.
    host.script(kA, "ask", {{{}, {{"answer", "1", 0, true}}}, {{}, {{"answer", "2", 0, true}}}});
    auto a1 = host.createContext(kA, "");
    auto a2 = host.createContext(kA, "");
    auto b = host.createContext(kB, "");
    StatusLog l1, l2, lb;
    l1.attach(*a1);
    l2.attach(*a2);
    lb.attach(*b);
    a1->call("ask");
    a1->call("ask");
    // Steps alone never free a held reply, so three of them leave both waiting.
    rt.step(3);
    EXPECT_TRUE(l1.lines.empty());
    EXPECT_EQ(host.heldCount(), 2u);
    // Releases just the oldest held reply; the call without a count below releases what is left,
    // ahead of the news.
    host.releaseHeld(1);
    rt.step();
    EXPECT_EQ(l1.lines, (std::vector<std::string>{"answer:1"}));
    host.releaseHeld();
    host.sendStatus(kA, "news", "n");
    rt.step();
    EXPECT_EQ(l1.lines, (std::vector<std::string>{"answer:1", "answer:2", "news:n"}));
    EXPECT_EQ(l2.lines, (std::vector<std::string>{"news:n"})); // replies go to the asking context only
    EXPECT_TRUE(lb.lines.empty());
    EXPECT_EQ(host.heldCount(), 0u);
}
