#pragma once
#include <cstddef>
#include <string>

namespace packer {

// Where a parser stopped on malformed bytes, and why.
struct ParseError {
    std::size_t offset = 0;
    std::string message;
};

} // namespace packer
