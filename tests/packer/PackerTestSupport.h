#pragma once
// Small helpers of the pack writer's tests: byte literals, and reading a built archive back through
// the packer's own parsers.
#include "packer/ArchiveIndex.h"
#include "packer/Bytes.h"
#include "packer/ParsedPack.h"
#include "packer/ParsedSprite.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

namespace packer::test {

// Bytes from a list where an int is one byte and a string its characters.
struct B {
    Bytes bytes;
    B(std::initializer_list<int> values) {
        for (int v : values)
            bytes.push_back(static_cast<std::uint8_t>(v));
    }
    B(std::string_view text) : bytes(text.begin(), text.end()) {}
};

inline Bytes cat(std::initializer_list<B> parts) {
    Bytes out;
    for (const B& p : parts)
        out.insert(out.end(), p.bytes.begin(), p.bytes.end());
    return out;
}

// The packs of an archive by name, each parsed; fails the test on a malformed index or pack.
inline std::map<std::string, ParsedPack> readArchive(const Bytes& archive) {
    std::map<std::string, ParsedPack> packs;
    ArchiveIndex index = ArchiveIndex::parse(archive);
    for (const ArchiveIndex::Entry& e : index.entries) {
        ParsedPack p = ParsedPack::parse(index.data(archive, e));
        EXPECT_FALSE(p.error) << e.name << ": " << p.error->message << " at " << p.error->offset;
        EXPECT_TRUE(p.ended) << e.name;
        packs[e.name] = std::move(p);
    }
    return packs;
}

// The sprite definition of a timeline id in a parsed pack, or an empty buffer.
inline Bytes definitionOf(const ParsedPack& pack, std::uint16_t id) {
    for (const ParsedCommand& c : pack.commands)
        for (const ParsedSection::Object& o : c.section.objects)
            if (o.id == id) return o.definition;
    return {};
}

} // namespace packer::test

#include "packer/ByteReader.h"
#include "packer/Picture.h"

namespace packer::test {

// Decodes a KTX 1.1 file of DXT1 or DXT5 blocks, as a GPU would, for checks of the encoder.
inline Picture decodeKtx(const Bytes& ktx) {
    ByteReader in(ktx);
    in.bytes(12);
    EXPECT_EQ(in.u32(), 0x04030201u);
    in.u32();
    in.u32();
    in.u32();
    std::uint32_t internal = in.u32();
    in.u32();
    int w = static_cast<int>(in.u32()), h = static_cast<int>(in.u32());
    in.u32();
    in.u32();
    in.u32();
    in.u32();
    std::uint32_t keyValue = in.u32();
    in.bytes(keyValue);
    in.u32(); // image size
    const bool dxt5 = internal == 0x83F3;
    Picture p(w, h);
    auto expand = [](std::uint16_t c) {
        int r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
        return Rgba8{static_cast<std::uint8_t>((r << 3) | (r >> 2)),
                     static_cast<std::uint8_t>((g << 2) | (g >> 4)),
                     static_cast<std::uint8_t>((b << 3) | (b >> 2)), 255};
    };
    for (int by = 0; by < (h + 3) / 4; ++by)
        for (int bx = 0; bx < (w + 3) / 4; ++bx) {
            std::uint8_t alpha[16];
            std::fill(alpha, alpha + 16, 255);
            if (dxt5) {
                int a0 = in.u8(), a1 = in.u8();
                std::uint64_t bits = 0;
                for (int i = 0; i < 6; ++i)
                    bits |= static_cast<std::uint64_t>(in.u8()) << (8 * i);
                int table[8] = {a0, a1};
                if (a0 > a1)
                    for (int i = 2; i < 8; ++i)
                        table[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
                else {
                    for (int i = 2; i < 6; ++i)
                        table[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
                    table[6] = 0;
                    table[7] = 255;
                }
                for (int i = 0; i < 16; ++i)
                    alpha[i] = static_cast<std::uint8_t>(table[(bits >> (3 * i)) & 7]);
            }
            std::uint16_t c0 = in.u16(), c1 = in.u16();
            std::uint32_t indexes = in.u32();
            Rgba8 e0 = expand(c0), e1 = expand(c1), palette[4] = {e0, e1};
            auto mix = [](Rgba8 a, Rgba8 b, int wa, int wb, int d) {
                return Rgba8{static_cast<std::uint8_t>((a.r * wa + b.r * wb) / d),
                             static_cast<std::uint8_t>((a.g * wa + b.g * wb) / d),
                             static_cast<std::uint8_t>((a.b * wa + b.b * wb) / d), 255};
            };
            if (dxt5 || c0 > c1) {
                palette[2] = mix(e0, e1, 2, 1, 3);
                palette[3] = mix(e0, e1, 1, 2, 3);
            } else {
                palette[2] = mix(e0, e1, 1, 1, 2);
                palette[3] = Rgba8{0, 0, 0, 255};
            }
            for (int i = 0; i < 16; ++i) {
                int x = bx * 4 + i % 4, y = by * 4 + i / 4;
                if (x >= w || y >= h) continue;
                Rgba8 c = palette[(indexes >> (2 * i)) & 3];
                c.a = alpha[i];
                p.set(x, y, c);
            }
        }
    EXPECT_TRUE(in.atEnd());
    return p;
}

// The largest difference of one channel between two pictures of one size.
inline int maxDifference(const Picture& a, const Picture& b, bool withAlpha = true) {
    EXPECT_EQ(a.width(), b.width());
    EXPECT_EQ(a.height(), b.height());
    int worst = 0;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x) {
            Rgba8 p = a.at(x, y), q = b.at(x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            if (withAlpha) worst = std::max(worst, std::abs(p.a - q.a));
        }
    return worst;
}

} // namespace packer::test
