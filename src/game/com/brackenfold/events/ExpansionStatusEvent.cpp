/*
 * Splits the status text at commas and sets the flags only when exactly three pieces arrive and
 * the first is "found".
 */
#include "com/brackenfold/events/ExpansionStatusEvent.h"

#include "trace.h"

#include <string>

namespace pellimor {

ExpansionStatusEvent::ExpansionStatusEvent(std::string_view type, std::string_view status)
    : Event(type, false) {
    trace("ExpansionStatusEvent... " + std::string(status));
    if (status == "missing") return;
    // Exactly three comma-separated pieces, compared as they are (nothing trimmed).
    std::string_view pieces[3];
    std::size_t count = 0, start = 0;
    for (;;) {
        const std::size_t comma = status.find(',', start);
        // Tested before the store, so "found,true,true,x" returns here instead of writing past the
        // array, and both flags stay false.
        if (count == 3) return; // a fourth piece
        pieces[count++] =
            status.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    if (count != 3 || pieces[0] != "found") return;
    main = pieces[1] == "true";
    patch = pieces[2] == "true";
}

} // namespace pellimor
