#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Text from outside (a command-line argument, a name read from a file) made fit for a message:
// control bytes and DEL are written as \xHH, and beyond `maxBytes` the text is cut (never inside a
// UTF-8 sequence) and ends with "...".
std::string printable(std::string_view text, std::size_t maxBytes = 80);

} // namespace platform
