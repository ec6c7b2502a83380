#pragma once
#include "packer/Bytes.h"

#include <filesystem>

namespace packer {

// The whole file; raises Error when it cannot be read.
Bytes readFile(const std::filesystem::path& path);
// Writes through a temporary beside the file and renames it into place, so that a failed write
// leaves no half file under the name. Raises Error on failure.
void writeFileAtomically(const std::filesystem::path& path, ByteSpan data);

} // namespace packer
