#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>

namespace packer {

// Malformed bytes met by the parsers: the message and the offset (from the start of the parsed
// buffer) where reading failed.
class FormatError : public std::runtime_error {
public:
    FormatError(std::size_t offset, const std::string& message)
        : std::runtime_error("offset " + std::to_string(offset) + ": " + message), mOffset(offset),
          mDetail(message) {}
    std::size_t offset() const { return mOffset; }
    const std::string& detail() const { return mDetail; }

private:
    std::size_t mOffset;
    std::string mDetail;
};

} // namespace packer
