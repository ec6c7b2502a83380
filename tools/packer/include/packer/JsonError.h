#pragma once
#include "packer/Error.h"

#include <string>

namespace packer {

// A fault in a JSON description: the JSON path of the value at fault ("/levels/0/timelines/2"),
// then the reason.
class JsonError : public Error {
public:
    JsonError(const std::string& path, const std::string& message)
        : Error((path.empty() ? std::string("/") : path) + ": " + message), mPath(path.empty() ? "/" : path) {
    }
    const std::string& path() const { return mPath; }

private:
    std::string mPath;
};

} // namespace packer
