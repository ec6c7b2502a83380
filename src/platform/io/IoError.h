#pragma once
#include <stdexcept>
#include <string>

namespace platform {

// A file that cannot be opened, read, written, flushed or renamed, or bytes that do not hold what
// their format says.
class IoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A read that wants more bytes than the stream has left.
class EofError : public IoError {
public:
    using IoError::IoError;
};

} // namespace platform
