/*
 * Copies text into a message-ready string, first choosing where to cut it and then escaping
 * control bytes one at a time.
 */
#include "platform/io/PrintableText.h"

namespace platform {

std::string printable(std::string_view text, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    std::size_t end = text.size();
    bool cut = false;
    if (end > maxBytes) {
        // "aé" is three bytes; with a limit of 2, text[2] is a continuation byte, so the cut moves
        // back to 1 and gives "a...".
        end = maxBytes;
        // Back to the start of a UTF-8 sequence (continuation bytes are 10xxxxxx).
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        cut = true;
    }
    out.reserve(end + 3);
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7F) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    if (cut) out += "...";
    return out;
}

} // namespace platform
