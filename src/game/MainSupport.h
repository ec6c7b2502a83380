#pragma once
// Helpers shared by the parts of the game's start (Main*.cpp); not for other code.
#include <string>

namespace pellimor::maindetail {

inline std::string boolText(bool v) {
    return v ? "true" : "false";
}

} // namespace pellimor::maindetail
