#pragma once
#include "packer/Bytes.h"
#include "packer/ParsedPack.h"
#include "packer/ParsedSprite.h"

#include <map>
#include <ostream>
#include <string>

namespace packer {

// Prints what an archive, a pack or a sprite definition holds, one line per command with its
// operands, sprite definitions frame by frame. Malformed bytes end the part they are in with a line
// naming the offset; nothing read from the input is trusted (texts are printed escaped).
// String pool indexes are shown with the text the packs read so far gave them.
class Dumper {
public:
    explicit Dumper(std::ostream& out) : mOut(out) {}

    // The index, then every pack in index order, or only the entry named. False when anything was
    // malformed or the entry is missing.
    bool dumpArchive(ByteSpan archive, const std::string& entry = {});
    bool dumpPack(ByteSpan pack, const std::string& indent = "  ");
    bool dumpSprite(ByteSpan definition, const std::string& indent = "  ");

    // A text as a quoted, escaped literal: control bytes and bytes that are no UTF-8 as \xNN.
    static std::string quote(const std::string& text);

private:
    bool printPack(const ParsedPack& pack, const std::string& indent);
    void printCommand(const ParsedCommand& c, const std::string& indent, bool& ok);
    void printSprite(const ParsedSprite& sprite, const std::string& indent);
    void printOp(const ParsedOp& o, const std::string& indent);
    void learnStrings(const ParsedPack& pack);
    std::string pooled(std::uint8_t index) const;

    std::ostream& mOut;
    std::map<int, std::string> mStrings;
};

} // namespace packer
