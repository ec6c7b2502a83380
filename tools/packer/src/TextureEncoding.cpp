/*
 * Encodes a picture either as a KTX container with S3TC blocks or as a PNG file, and maps the
 * format names to the enum and back. encodeTexture picks the encoder by format. Both encoders
 * reject an empty picture, and they report failure by throwing Error.
 */
#include "packer/TextureEncoding.h"

#include "packer/ByteWriter.h"
#include "packer/Error.h"
#include "packer/Picture.h"

#include <stb_dxt.h>
#include <stb_image_write.h>

#include <algorithm>

namespace packer {

std::string_view textureFormatName(TextureFormat format) {
    switch (format) {
    case TextureFormat::Dxt5:
        return "dxt5";
    case TextureFormat::Dxt1:
        return "dxt1";
    case TextureFormat::Png:
        return "png";
    }
    // Reached only by a value outside the enumerators above; textureFormatFromName does not accept
    // this name.
    return "?";
}

// The match is exact and case-sensitive, so "DXT5" gives nullopt.
std::optional<TextureFormat> textureFormatFromName(std::string_view name) {
    if (name == "dxt5") return TextureFormat::Dxt5;
    if (name == "dxt1") return TextureFormat::Dxt1;
    if (name == "png") return TextureFormat::Png;
    return std::nullopt;
}

Bytes encodeKtx(const Picture& picture, TextureFormat format) {
    // Needed because the code below treats any format other than Dxt5 as Dxt1.
    if (format == TextureFormat::Png) throw Error("a PNG texture is no KTX container");
    if (picture.empty()) throw Error("cannot compress an empty picture");
    const bool dxt5 = format == TextureFormat::Dxt5;
    const int w = picture.width(), h = picture.height();
    // Rounds up to whole 4x4 blocks: a width of 4 gives 1 block, a width of 5 gives 2.
    const int blocksX = (w + 3) / 4, blocksY = (h + 3) / 4;
    const std::size_t blockBytes = dxt5 ? 16 : 8;
    // Widened before multiplying so that the product is not computed in int. A 5x5 picture has 2x2
    // blocks, so 32 bytes as DXT1 and 64 as DXT5.
    const std::size_t imageSize =
        static_cast<std::size_t>(blocksX) * static_cast<std::size_t>(blocksY) * blockBytes;

    static const std::uint8_t identifier[12] = {0xAB, 'K',  'T',  'X',  ' ',  '1',
                                                '1',  0xBB, '\r', '\n', 0x1A, '\n'};
    ByteWriter out;
    out.bytes(identifier);
    out.u32(0x04030201);                                                // endianness: written little-endian
    out.u32(0);                                                         // glType: compressed
    out.u32(1);                                                         // glTypeSize
    out.u32(0);                                                         // glFormat: compressed
    out.u32(dxt5 ? glCompressedRgbaS3tcDxt5 : glCompressedRgbS3tcDxt1); // glInternalFormat
    out.u32(dxt5 ? glRgba : glRgb);                                     // glBaseInternalFormat
    out.u32(static_cast<std::uint32_t>(w));
    out.u32(static_cast<std::uint32_t>(h));
    out.u32(0); // pixelDepth
    out.u32(0); // numberOfArrayElements
    out.u32(1); // numberOfFaces
    out.u32(1); // numberOfMipmapLevels
    out.u32(0); // bytesOfKeyValueData
    // Has to equal the number of bytes the block loop appends, since a reader uses it to find the
    // end of the image.
    out.u32(static_cast<std::uint32_t>(imageSize));

    std::uint8_t block[16 * 4];
    std::uint8_t compressed[16];
    // Blocks go out row by row, left to right within a row.
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx) {
            for (int py = 0; py < 4; ++py)
                for (int px = 0; px < 4; ++px) {
                    // Clamping repeats the last column and row in partly covered blocks. With a
                    // width of 5, the second block asks for columns 4 to 7 and reads column 4 each
                    // time.
                    Rgba8 c = picture.at(std::min(bx * 4 + px, w - 1), std::min(by * 4 + py, h - 1));
                    std::uint8_t* p = block + (py * 4 + px) * 4;
                    p[0] = c.r;
                    p[1] = c.g;
                    p[2] = c.b;
                    p[3] = c.a;
                }
            // With the alpha argument 0 the compressor emits an 8-byte DXT1 block and ignores
            // p[3]; with 1 it emits 16 bytes.
            stb_compress_dxt_block(compressed, block, dxt5 ? 1 : 0, STB_DXT_HIGHQUAL);
            out.bytes(ByteSpan(compressed, blockBytes));
        }
    // Each mip level is padded to 4 bytes; S3TC block data always is a multiple of 8.
    return out.take();
}

Bytes encodePng(const Picture& picture) {
    if (picture.empty()) throw Error("cannot write an empty picture");
    Bytes out;
    // The lambda captures nothing so that it converts to the C callback pointer stb expects; the
    // output vector travels through context instead. It appends, so data may arrive in several
    // pieces.
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<Bytes*>(context);
        auto* begin = static_cast<const std::uint8_t*>(data);
        bytes->insert(bytes->end(), begin, begin + size);
    };
    // The stride of width * 4 requires rows of 4-byte pixels without padding.
    if (!stbi_write_png_to_func(sink, &out, picture.width(), picture.height(), 4, picture.pixels().data(),
                                picture.width() * 4))
        throw Error("PNG encoding failed");
    return out;
}

Bytes encodeTexture(const Picture& picture, TextureFormat format) {
    return format == TextureFormat::Png ? encodePng(picture) : encodeKtx(picture, format);
}

} // namespace packer
