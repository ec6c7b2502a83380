#include "platform/native/ExtensionBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

using platform::ExtensionBytes;

TEST(ExtensionBytes, ReadsLittleEndianFromThePosition) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::function<double(ExtensionBytes&)> read;
        double expected;
    };
    const Case cases[] = {
        {"int", {0x01, 0x02, 0x03, 0x04}, [](ExtensionBytes& b) { return b.readInt(); }, 0x04030201},
        {"negative int", {0xFE, 0xFF, 0xFF, 0xFF}, [](ExtensionBytes& b) { return b.readInt(); }, -2},
        {"unsigned int",
         {0xFF, 0xFF, 0xFF, 0xFF},
         [](ExtensionBytes& b) { return b.readUnsignedInt(); },
         4294967295.0},
        {"short", {0x00, 0x80}, [](ExtensionBytes& b) { return b.readShort(); }, -32768},
        {"unsigned short", {0x00, 0x80}, [](ExtensionBytes& b) { return b.readUnsignedShort(); }, 32768},
        {"byte", {0xC8}, [](ExtensionBytes& b) { return b.readUnsignedByte(); }, 200},
        {"float", {0x00, 0x00, 0xC0, 0x3F}, [](ExtensionBytes& b) { return b.readFloat(); }, 1.5},
        {"double", {0, 0, 0, 0, 0, 0, 0x04, 0xC0}, [](ExtensionBytes& b) { return b.readDouble(); }, -2.5},
    };
    for (const Case& c : cases) {
        ExtensionBytes b(c.bytes);
        EXPECT_EQ(c.read(b), c.expected) << c.name;
        EXPECT_EQ(b.position(), c.bytes.size()) << c.name;
        EXPECT_EQ(b.bytesAvailable(), 0u) << c.name;
    }
}

TEST(ExtensionBytes, ReadingPastTheEndThrowsAndKeepsThePosition) {
    ExtensionBytes b({1, 0, 0, 0, 9, 9, 9});
    EXPECT_EQ(b.readInt(), 1);
    EXPECT_THROW(b.readInt(), std::out_of_range); // three bytes left
    EXPECT_EQ(b.position(), 4u);
    EXPECT_EQ(b.readUnsignedByte(), 9);
    b.setPosition(100);
    EXPECT_EQ(b.bytesAvailable(), 0u);
    EXPECT_THROW(b.readUnsignedByte(), std::out_of_range);
    ExtensionBytes empty;
    EXPECT_THROW(empty.readShort(), std::out_of_range);
}

TEST(ExtensionBytes, WritesAtThePositionAndGrows) {
    ExtensionBytes b;
    b.writeInt(7);
    b.writeInt(-1);
    EXPECT_EQ(b.bytes(), (std::vector<std::uint8_t>{7, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
    b.setPosition(2);
    b.writeShort(0x0102); // overwrites inside, then grows by nothing
    b.setPosition(6);
    b.writeDouble(0.25); // runs past the end: grows
    EXPECT_EQ(b.length(), 14u);
    b.setPosition(0);
    EXPECT_EQ(b.readInt(), 0x01020007);
    EXPECT_EQ(b.readUnsignedShort(), 0xFFFF);
    EXPECT_EQ(b.readDouble(), 0.25);
}
