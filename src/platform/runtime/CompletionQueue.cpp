/*
 * Hands tasks from posting threads to the draining one by swapping two vectors under a mutex.
 */
#include "platform/runtime/CompletionQueue.h"

#include "platform/runtime/Diagnostics.h"

namespace platform {

void CompletionQueue::post(Task task) {
    if (!task) return;
    std::lock_guard lock(mMutex);
    mQueue.push_back(std::move(task));
}

size_t CompletionQueue::drain() {
    {
        // Held only for the swap, so a running task can post without deadlock. mRunning is used
        // outside the lock, so drains must not overlap or nest.
        std::lock_guard lock(mMutex);
        if (mQueue.empty()) return 0;
        mRunning.swap(mQueue);
    }
    size_t n = mRunning.size();
    for (auto& task : mRunning) guarded("completion", task);
    mRunning.clear();
    return n;
}

size_t CompletionQueue::pending() const {
    std::lock_guard lock(mMutex);
    return mQueue.size();
}

void CompletionQueue::clear() {
    std::lock_guard lock(mMutex);
    mQueue.clear();
}

} // namespace platform
