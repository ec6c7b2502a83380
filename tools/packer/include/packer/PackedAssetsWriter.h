#pragma once
#include "packer/ByteWriter.h"
#include "packer/Bytes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace packer {

// The packed assets block of cmdPackedAssets: rectangles cut from an atlas (code 3) and flip-books
// (codes 4, 6, 7, 5). bytes() ends the block with the code 0.
class PackedAssetsWriter {
public:
    struct Label {
        std::uint16_t frame; // counted from 1
        std::string text;
    };

    PackedAssetsWriter& defineImage(std::uint16_t id, std::uint16_t x, std::uint16_t y, std::uint16_t width,
                                    std::uint16_t height);
    PackedAssetsWriter& startMovie(std::string_view name);
    PackedAssetsWriter& addMovieTexture(std::uint16_t x, std::uint16_t y, std::uint16_t width,
                                        std::uint16_t height);
    PackedAssetsWriter& addMovieTextureWithFrame(std::uint16_t x, std::uint16_t y, std::uint16_t width,
                                                 std::uint16_t height, std::int32_t frameX,
                                                 std::int32_t frameY, std::uint16_t frameWidth,
                                                 std::uint16_t frameHeight);
    PackedAssetsWriter& endMovie(const std::vector<Label>& labels);
    // Any byte, for blocks with a code outside the table.
    PackedAssetsWriter& raw(std::uint8_t byte);

    Bytes bytes() const;

private:
    ByteWriter mOut;
};

} // namespace packer
