#pragma once

namespace platform {

// The order of the bytes of multi-byte numbers in a stream.
enum class ByteOrder { LittleEndian, BigEndian };

} // namespace platform
