/*
 * Checks which listeners a dispatch calls, how an event climbs through parents, and what happens
 * when a listener changes the registrations, drops the dispatcher or throws. The listeners write
 * to local counters and string logs captured by reference, and the expectations read these once
 * dispatchEvent has returned. Dispatchers are held by shared_ptr, so a test can give up ownership
 * in the middle of a call.
 */
#include "platform/events/EventDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform;

namespace {

// The parent link is a plain pointer and owns nothing, so a test has to hold the ancestors itself
// while an event bubbles. A null parent ends the climb.
struct Node : EventDispatcher {
    Node* parent = nullptr;
    EventDispatcher* bubbleParent() const override { return parent; }
};

struct Owner {
    int calls = 0;
    void onEvent(Event&) { ++calls; }
    // Adding 100 instead of 1 lets a single total show which handler ran and how often.
    void onOther(Event&) { calls += 100; }
};

} // namespace

TEST(EventDispatcher, SameIdentityTwiceKeepsOneRegistrationAndRemovalGoesByIdentity) {
    auto d = std::make_shared<EventDispatcher>();
    Owner o;
    d->addEventListener("x", &o, &Owner::onEvent);
    d->addEventListener("x", &o, &Owner::onEvent);
    d->addEventListener("x", &o, &Owner::onOther); // another member: another identity
    Event e("x");
    d->dispatchEvent(e);
    // 101 is one onEvent call plus 100 from onOther; a kept duplicate would give 102. The next
    // dispatch, without onOther, adds only 1.
    EXPECT_EQ(o.calls, 101);
    d->removeEventListener("x", &o, &Owner::onOther);
    d->dispatchEvent(e);
    EXPECT_EQ(o.calls, 102);
    EXPECT_TRUE(d->hasEventListener("x"));
    d->removeEventListener("x", &o, &Owner::onEvent);
    EXPECT_FALSE(d->hasEventListener("x"));
}

TEST(EventDispatcher, DispatchRunsOverASnapshot) {
    auto d = std::make_shared<EventDispatcher>();
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;
    d->addEventListener("x", ListenerId{&a}, [&](Event&) {
        calls.push_back("a");
        // added during the dispatch: not called in it
        d->addEventListener("x", ListenerId{&c}, [&](Event&) { calls.push_back("c"); });
        // removed during the dispatch: not called after its removal
        d->removeEventListener("x", ListenerId{&b});
    });
    d->addEventListener("x", ListenerId{&b}, [&](Event&) { calls.push_back("b"); });
    Event e("x");
    d->dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
    calls.clear();
    // The first listener adds "c" again in this round, but under the identity already registered,
    // so it is still called once.
    d->dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "c"}));
}

TEST(EventDispatcher, BubblesFromTargetToAncestorsAndStops) {
    auto root = std::make_shared<Node>(), mid = std::make_shared<Node>(), leaf = std::make_shared<Node>();
    mid->parent = root.get();
    leaf->parent = mid.get();
    std::vector<std::string> order;
    int k = 0;
    root->addEventListener("t", ListenerId{&k, 1}, [&](Event& e) {
        order.push_back("root");
        EXPECT_EQ(e.target(), leaf.get());
        EXPECT_EQ(e.currentTarget(), root.get());
    });
    mid->addEventListener("t", ListenerId{&k, 2}, [&](Event&) { order.push_back("mid"); });
    leaf->addEventListener("t", ListenerId{&k, 3}, [&](Event&) { order.push_back("leaf"); });
    Event bubbling("t", true);
    leaf->dispatchEvent(bubbling);
    EXPECT_EQ(order, (std::vector<std::string>{"leaf", "mid", "root"}));

    order.clear();
    Event flat("t", false);
    leaf->dispatchEvent(flat);
    EXPECT_EQ(order, (std::vector<std::string>{"leaf"}));

    order.clear();
    // The number 4 makes this a different identity from the logger under 2, so both stay on mid.
    // "mid" is still logged, and only the climb to root is cut off.
    mid->addEventListener("t", ListenerId{&k, 4}, [&](Event& e) { e.stopPropagation(); });
    Event stopped("t", true);
    leaf->dispatchEvent(stopped);
    EXPECT_EQ(order, (std::vector<std::string>{"leaf", "mid"}));
}

TEST(EventDispatcher, ListenerMayReleaseTheLastOwnerOfItsDispatcher) {
    auto d = std::make_shared<EventDispatcher>();
    std::weak_ptr<EventDispatcher> weak = d;
    int after = 0, k = 0;
    d->addEventListener("x", ListenerId{&k, 1}, [&](Event&) { d.reset(); });
    d->addEventListener("x", ListenerId{&k, 2}, [&](Event&) { ++after; });
    Event e("x");
    // The first listener empties d while the call is running, so the dispatch starts from a plain
    // pointer taken beforehand.
    EventDispatcher* raw = d.get();
    raw->dispatchEvent(e);
    EXPECT_EQ(after, 1); // kept alive for the dispatch
    EXPECT_TRUE(weak.expired());
}

TEST(EventDispatcher, AThrowingListenerDoesNotStopTheOthers) {
    auto d = std::make_shared<EventDispatcher>();
    int k = 0, after = 0;
    d->addEventListener("x", ListenerId{&k, 1}, [](Event&) { throw std::runtime_error("boom"); });
    d->addEventListener("x", ListenerId{&k, 2}, [&](Event&) { ++after; });
    Event e("x");
    // The exception must not leave this call, or the test would fail before it reaches the count.
    d->dispatchEvent(e);
    EXPECT_EQ(after, 1);
}
