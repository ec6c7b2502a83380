#pragma once
#include <stdexcept>
#include <string>

namespace packer {

// A description that cannot be written: an id outside its level's range, two definitions that
// collide, a reference to nothing, a value that does not fit its field.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

} // namespace packer
