/*
 * Reads whole files into memory and writes them by way of a temporary file, throwing Error when a
 * step fails.
 */
#include "packer/FileIo.h"

#include "packer/Error.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace packer {

Bytes readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Error("cannot open " + path.string());
    Bytes data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw Error("cannot read " + path.string());
    return data;
}

void writeFileAtomically(const std::filesystem::path& path, ByteSpan data) {
    std::filesystem::path temp = path;
    temp += ".part";
    std::error_code ignored;
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        if (!file) throw Error("cannot write " + temp.string());
        file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Closing here flushes the buffered bytes, so a full disk shows in the check below; the
        // destructor would swallow that failure.
        file.close();
        if (!file) {
            std::filesystem::remove(temp, ignored);
            throw Error("cannot write " + temp.string());
        }
    }
    std::error_code ec;
    // Until this rename an existing file at path is untouched, so a failed write leaves the old
    // content in place.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::filesystem::remove(temp, ignored);
        throw Error("cannot replace " + path.string() + ": " + ec.message());
    }
}

} // namespace packer
