#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace platform {

// Work that finished elsewhere (a texture upload, a decode, a sound's end, a native answer) and must
// run on the game thread. Any thread may post; the runtime drains the queue at a fixed step of each
// frame, so a completion never runs inside the call that posted it. A drain runs what was queued
// when it began; anything posted while it runs waits for the next drain.
class CompletionQueue {
public:
    using Task = std::function<void()>;
    void post(Task task);
    // Runs the queued tasks in the order posted; each is guarded (an exception is reported and the
    // drain goes on). Returns how many ran.
    size_t drain();
    size_t pending() const;
    void clear();

private:
    mutable std::mutex mMutex;
    std::vector<Task> mQueue;
    std::vector<Task> mRunning; // kept to reuse its capacity
};

} // namespace platform
