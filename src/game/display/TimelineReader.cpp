/*
 * Sets up the reader's bounds and composes the error texts, which fail and failNamed throw as
 * std::runtime_error.
 */
#include "display/TimelineReader.h"

#include "platform/heap/MemoryHeap.h"

#include <algorithm>
#include <stdexcept>

namespace pellimor {

// Limiting the tail to the heap's capacity makes a block that claims to reach past the heap end in
// the truncation error instead of a read beyond the data.
TimelineReader::TimelineReader(const platform::MemoryHeap& heap, std::uint32_t position, std::uint32_t tail,
                               Context context, const std::string& name)
    : mData(heap.data()), mPos(position), mTail(std::min(tail, heap.capacity())), mContext(context),
      mName(name) {}

std::string TimelineReader::prefix(Context context, const std::string& name) {
    const std::string& shown = name.empty() ? std::string("null") : name;
    switch (context) {
    case Context::Update:
        return "[movie/update] " + shown;
    case Context::Seek:
        return "[movie/seek]";
    case Context::Sprite:
        return "[sprite] " + shown;
    }
    return {};
}

std::string TimelineReader::prefix() const {
    return prefix(mContext, mName);
}

std::string TimelineReader::objectPrefix() const {
    // The Update and Sprite prefixes carry the name already, so only Seek has it added here; an
    // unnamed object shows as "[movie/seek] null".
    if (mContext != Context::Seek) return prefix();
    return prefix() + " " + (mName.empty() ? std::string("null") : mName);
}

void TimelineReader::failNamed(const std::string& what) const {
    throw std::runtime_error(objectPrefix() + " " + what);
}

void TimelineReader::fail(const std::string& what) const {
    throw std::runtime_error(prefix() + " " + what);
}

void TimelineReader::truncated() const {
    fail("truncated definition");
}

} // namespace pellimor
