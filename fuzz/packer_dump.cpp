// Feeds arbitrary bytes to the pack writer's dump parser, read as an archive, as a single level pack
// and as a sprite definition. Any crash, hang or sanitizer report is a fault of the parser.
#include "packer/Dumper.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <streambuf>

namespace {
// Takes the text and drops it, so that all formatting still runs.
class Discard : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Discard sink;
    std::ostream out(&sink);
    packer::ByteSpan bytes(data, size);
    packer::Dumper dumper(out);
    dumper.dumpArchive(bytes);
    dumper.dumpPack(bytes);
    dumper.dumpSprite(bytes);
    return 0;
}
