#include "platform/io/PrintableText.h"

#include <gtest/gtest.h>

using platform::printable;

TEST(PrintableText, ControlBytesAreEscapedAndLongTextCut) {
    struct Case {
        std::string in;
        std::size_t max;
        std::string out;
    };
    const Case cases[] = {
        {"plain name", 80, "plain name"},
        {std::string("a\nb\x1b[2Jc\x7f\0", 10), 80, "a\\x0Ab\\x1B[2Jc\\x7F\\x00"},
        {std::string(100, 'q'), 10, "qqqqqqqqqq..."},
        {"exactly10!", 10, "exactly10!"},
        {"ab\xC3\xA9" "cd", 3, "ab..."}, // not inside the two bytes of "é"
        {"ab\xC3\xA9" "cd", 4, "ab\xC3\xA9..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(printable(c.in, c.max), c.out) << c.in;
}
