#pragma once
#include <string>

namespace platform {

// The name of the operating system the program runs on, as SDL reports it: "Linux", "Windows",
// "Mac OS X", "Android", "iOS" and so on.
std::string operatingSystemName();

} // namespace platform
