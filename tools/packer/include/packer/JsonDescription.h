#pragma once
#include "packer/ArchiveBuilder.h"
#include "packer/Bytes.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace packer {

// Reads the JSON description of an archive (its schema: tools/packer/README.md) into an
// ArchiveBuilder. Faults raise JsonError with the JSON path of the value at fault; definitions
// carry their path, so faults found while building (an unknown name in a frame, a polygon that
// does not triangulate) name it too. Files named in the description are read relative to baseDir.
class JsonDescription {
public:
    static void load(ArchiveBuilder& archive, const nlohmann::json& description,
                     const std::filesystem::path& baseDir);
    // Parses the text, loads it and builds the archive's bytes.
    static Bytes build(const std::string& text, const std::filesystem::path& baseDir);
    static Bytes buildFile(const std::filesystem::path& file);
};

} // namespace packer
