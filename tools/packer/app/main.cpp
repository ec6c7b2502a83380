// packer: writes expansion archives of level packs from JSON descriptions and prints what an
// archive holds.
//   packer build DESCRIPTION.json... -o ARCHIVE
//   packer dump ARCHIVE [ENTRY]
#include "packer/Dumper.h"
#include "packer/Error.h"
#include "packer/FileIo.h"
#include "packer/JsonDescription.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {
// Returns status 2 after printing, so that callers can end with its result.
int usage() {
    std::cerr << "usage: packer build DESCRIPTION.json... -o ARCHIVE\n"
                 "       packer dump ARCHIVE [ENTRY]\n";
    return 2;
}

// The -o pair may stand anywhere: a.json -o out b.json builds from a.json, then b.json.
int build(const std::vector<std::string>& args) {
    std::vector<std::filesystem::path> descriptions;
    std::string output;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o") {
            // Refuses a second output path and a trailing -o, which would send args[++i] past the
            // end.
            if (i + 1 == args.size() || !output.empty()) return usage();
            output = args[++i];
        } else {
            descriptions.emplace_back(args[i]);
        }
    }
    if (descriptions.empty() || output.empty()) return usage();
    // The archive is complete in memory before writing starts, so a description that raises an
    // error leaves the output untouched.
    packer::Bytes archive = packer::JsonDescription::buildFiles(descriptions);
    packer::writeFileAtomically(output, archive);
    std::cout << "wrote " << output << " (" << archive.size() << " bytes)\n";
    return 0;
}

int dump(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return usage();
    packer::Bytes data = packer::readFile(args[0]);
    packer::Dumper dumper(std::cout);
    // Malformed bytes or a missing entry make dumpArchive return false, which becomes status 1.
    return dumper.dumpArchive(data, args.size() == 2 ? args[1] : std::string()) ? 0 : 1;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string command = argv[1];
    // The argc check keeps this range valid; with argc 2 it is empty, and both commands then print
    // the usage.
    std::vector<std::string> args(argv + 2, argv + argc);
    try {
        if (command == "build") return build(args);
        if (command == "dump") return dump(args);
    } catch (const std::exception& e) {
        std::cerr << "packer: " << e.what() << "\n";
        return 1;
    }
    return usage();
}
