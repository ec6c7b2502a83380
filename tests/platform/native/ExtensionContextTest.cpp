/*
 * Drives extension contexts through a scripted host on a headless runtime and checks when, in what
 * order and whether their status messages arrive. The runtime's completion queue links the two: a
 * scripted answer or a sendStatus puts messages there, and rt.step() hands them to the listeners.
 * A context is created through the current host, so a host must exist first. The later tests stack
 * several hosts and destroy them in different orders to check which one is current.
 */
#include "platform/native/ExtensionContext.h"
#include "platform/native/ScriptedExtensionHost.h"
#include "platform/runtime/HeadlessRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {
constexpr const char* kExt = "com.example.Ext";

// Records the status messages a context dispatches, as "code:level".
struct StatusLog {
    std::vector<std::string> lines;
    void attach(ExtensionContext& c) {
        // The listener keeps this log's address, so the log must neither move nor be destroyed
        // while the context can still dispatch.
        c.addEventListener(StatusEvent::STATUS, ListenerId{this}, [this](Event& e) {
            auto& s = static_cast<StatusEvent&>(e);
            lines.push_back(s.code() + ":" + s.level());
        });
    }
};
} // namespace

TEST(ExtensionContext, StatusArrivesAtTheCompletionStepInOrderAlsoWhilePaused) {
    HeadlessRuntime rt;
    ScriptedExtensionHost host(rt.completions(), {kExt});
    // One scripted answer: the value that call() returns, then the statuses it queues, each a code
    // and a level.
    host.script(kExt, "go", {{ExtensionValue(true), {{"first", "1"}, {"second", "2"}}}});
    auto ctx = ExtensionContext::createExtensionContext(kExt, "");
    ASSERT_TRUE(ctx);
    StatusLog log;
    log.attach(*ctx);
    // A completion posted before the call runs first: the answers wait their turn in the queue.
    rt.post([&] { log.lines.push_back("earlier completion"); });
    EXPECT_EQ(ctx->call("go"), ExtensionValue(true));
    EXPECT_TRUE(log.lines.empty()); // never inside the call
    // Sent directly rather than by the script, yet it goes through the same queue and so lands
    // behind the two scripted statuses.
    ctx->sendStatus("third", "3");
    // Pausing ahead of the step shows that status delivery does not depend on the runtime being
    // unpaused.
    rt.pause();
    rt.step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"earlier completion", "first:1", "second:2", "third:3"}));
}

TEST(ExtensionContext, DelayedStatusWaitsItsFrames) {
    HeadlessRuntime rt;
    ScriptedExtensionHost host(rt.completions(), {kExt});
    auto ctx = ExtensionContext::createExtensionContext(kExt, "");
    StatusLog log;
    log.attach(*ctx);
    // A delay of 2 means two steps pass without it and the third delivers it, so "now", sent later
    // with no delay, overtakes it.
    ctx->sendStatus("late", "", 2);
    ctx->sendStatus("now", "");
    rt.step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"now:"}));
    rt.step();
    EXPECT_EQ(log.lines.size(), 1u);
    rt.step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"now:", "late:"}));
}

TEST(ExtensionContext, DisposedOrDroppedContextDeliversNothingAndAnswersNone) {
    HeadlessRuntime rt;
    ScriptedExtensionHost host(rt.completions(), {kExt});
    host.answer(kExt, "f", ExtensionValue(std::int32_t(5)));
    auto ctx = ExtensionContext::createExtensionContext(kExt, "");
    StatusLog log;
    log.attach(*ctx);
    ctx->sendStatus("queued", "");
    int hooks = 0;
    ctx->setDisposeHook([&] { ++hooks; });
    // The first dispose runs the hook and drops the status queued above; the second must do
    // nothing, so the hook count stays 1.
    ctx->dispose();
    ctx->dispose();
    EXPECT_EQ(hooks, 1);
    // The host has an answer of 5 ready for "f", but a disposed context returns none without
    // asking it, which is why callCount is 0 below.
    EXPECT_TRUE(ctx->call("f").isNone());
    ctx->sendStatus("after", "");
    rt.step();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(host.callCount(kExt, "f"), 0u);

    // A context let go with a message still queued: the message goes nowhere.
    auto other = ExtensionContext::createExtensionContext(kExt, "");
    other->sendStatus("orphan", "");
    other.reset();
    rt.step(); // must not touch the freed context
}

TEST(ExtensionContext, HostsNestAndDisposeTheirContextsWhenTheyGo) {
    HeadlessRuntime rt;
    EXPECT_EQ(ExtensionHost::current(), nullptr);
    EXPECT_EQ(ExtensionContext::createExtensionContext(kExt, ""), nullptr); // no host at all
    EXPECT_EQ(ExtensionHost::deviceManufacturer(), "");
    ScriptedExtensionHost outer(rt.completions(), {kExt});
    outer.setManufacturer("outer");
    // Declared outside the inner block so that the context outlives the host that created it.
    std::shared_ptr<ExtensionContext> held;
    {
        ScriptedExtensionHost inner(rt.completions(), {kExt});
        inner.answer(kExt, "f", ExtensionValue(true));
        EXPECT_EQ(ExtensionHost::current(), &inner);
        held = ExtensionContext::createExtensionContext(kExt, "");
        EXPECT_EQ(held->call("f"), ExtensionValue(true));
    }
    EXPECT_EQ(ExtensionHost::current(), &outer);
    EXPECT_EQ(ExtensionHost::deviceManufacturer(), "outer");
    EXPECT_TRUE(held->isDisposed());
    EXPECT_TRUE(held->call("f").isNone()); // its host is gone
}

TEST(ExtensionContext, HostsDestroyedOutOfOrderLeaveTheNewestLiveOneCurrent) {
    HeadlessRuntime rt;
    // Each row destroys three stacked hosts (0 oldest) in the given order; after each step the
    // current host is the newest one still alive.
    const std::vector<std::vector<int>> orders = {{0, 1, 2}, {1, 0, 2}, {0, 2, 1}, {1, 2, 0}, {2, 0, 1}};
    // The runtime is shared by all rows; each row ends with no host alive, so the next starts from
    // an empty stack.
    for (const auto& order : orders) {
        std::vector<std::unique_ptr<ScriptedExtensionHost>> hosts;
        for (int i = 0; i < 3; ++i) {
            hosts.push_back(std::make_unique<ScriptedExtensionHost>(rt.completions(),
                                                                    std::vector<std::string>{kExt}));
            hosts.back()->setManufacturer("host" + std::to_string(i));
        }
        for (int gone : order) {
            // reset() leaves an empty slot rather than erasing it, so an index still means the
            // host's age. For {1, 0, 2} host 2 stays current until the last step, while for {2, 0,
            // 1} host 1 takes over at once.
            hosts[gone].reset();
            ScriptedExtensionHost* newest = nullptr;
            // Runs from oldest to newest, so the last live pointer assigned is the newest host.
            for (auto& h : hosts)
                if (h) newest = h.get();
            EXPECT_EQ(ExtensionHost::current(), newest) << "after destroying host " << gone;
            EXPECT_EQ(ExtensionHost::deviceManufacturer(), newest ? newest->manufacturer() : "");
        }
        EXPECT_EQ(ExtensionHost::current(), nullptr);
    }
}
