#pragma once
#include "packer/ArchiveBuilder.h"
#include "packer/Bytes.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace packer {

// Reads the JSON description of an archive (its schema: tools/packer/README.md) into an
// ArchiveBuilder. Faults raise JsonError with the JSON path of the value at fault; definitions
// carry their path, so faults found while building (an unknown name in a frame, a polygon that
// does not triangulate) name it too. Files named in the description are read relative to baseDir.
class JsonDescription {
public:
    // `where` goes before every JSON path the description's faults quote (a file name and a
    // colon, when levels come from several files).
    static void load(ArchiveBuilder& archive, const nlohmann::json& description,
                     const std::filesystem::path& baseDir, const std::string& where = {});
    // Parses the text, loads it and builds the archive's bytes.
    static Bytes build(const std::string& text, const std::filesystem::path& baseDir);
    static Bytes buildFile(const std::filesystem::path& file);
    // One archive of the levels of several descriptions, in the order of the files and of the levels
    // in each; a level may be described in one file only. Each file reads its own files relative to
    // its folder, and with more than one file every fault names its file first.
    static Bytes buildFiles(const std::vector<std::filesystem::path>& files);
};

} // namespace packer
