/*
 * Looks up the current runtime at each call and uses its juggler or random source, or a standby
 * built on first need when there is no runtime.
 */
#include "core/FrameClock.h"

#include "platform/animation/Juggler.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Runtime.h"

namespace pellimor {

platform::Juggler& frameClock() {
    if (platform::Runtime* runtime = platform::Runtime::current()) return runtime->juggler();
    static platform::Juggler standby;
    return standby;
}

double randomUnit() {
    if (platform::Runtime* runtime = platform::Runtime::current()) return runtime->random().next();
    static platform::Random standby;
    return standby.next();
}

} // namespace pellimor
