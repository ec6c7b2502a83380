#pragma once

namespace platform {
class Juggler;
class Random;
} // namespace platform

namespace pellimor {

// The frame clock the game's animations, fades and delayed calls run on: the current runtime's
// juggler. Without a runtime (tools, some tests) a standby clock that nothing advances stands in,
// so that registering never fails.
platform::Juggler& frameClock();

// Uniform numbers in [0, 1) for the game's random choices: the current runtime's source (tests
// inject theirs there), or a fixed-seed standby without a runtime.
double randomUnit();

} // namespace pellimor
