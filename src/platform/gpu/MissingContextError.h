#pragma once
#include <stdexcept>

namespace platform {

// Raised by GPU work that needs a context while none exists (lost, or not made yet).
class MissingContextError : public std::runtime_error {
public:
    MissingContextError() : std::runtime_error("This call requires a GPU context, which is not available") {}
};

} // namespace platform
