#pragma once
#include "packer/Error.h"

#include <string>

namespace packer {

// A fault in a JSON description: the JSON path of the value at fault ("/levels/0/timelines/2"),
// then the reason.
class JsonError : public Error {
public:
    JsonError(const std::string& path, const std::string& message)
        : Error(rooted(path) + ": " + message), mPath(rooted(path)) {}
    const std::string& path() const { return mPath; }

private:
    // The root is "/", also after a file name ("demo.json:/").
    static std::string rooted(const std::string& path) {
        return path.empty() || path.back() == ':' ? path + "/" : path;
    }
    std::string mPath;
};

} // namespace packer
