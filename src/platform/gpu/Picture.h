#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A decoded picture: RGBA bytes, rows from the top. Image files (PNG, JPEG) decode through SDL_image
// (SdlPictureCodec.cpp).
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    bool premultiplied = false;

    // Decodes PNG or JPEG bytes. False with a reason for damaged or unknown data.
    static bool decode(const void* bytes, std::size_t size, Picture& out, std::string& error);
    bool savePng(const std::string& path, std::string& error) const;
    // Encodes as PNG into memory.
    bool encodePng(std::vector<std::uint8_t>& out, std::string& error) const;
    // Multiplies colour by alpha (once; a premultiplied picture stays as it is).
    void premultiply();
    std::uint32_t pixel(int x, int y) const; // 0xRRGGBBAA
};

} // namespace platform
