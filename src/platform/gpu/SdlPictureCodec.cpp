// Picture's image files through SDL_image: PNG and JPEG decoding, PNG writing.
#include "platform/gpu/Picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <mutex>

namespace platform {

namespace {
// Limit for each side of a decoded picture; at 16384 by 16384 the RGBA bytes already take 1 GiB.
constexpr int kMaxSide = 16384;

// The once flag lets several threads call this: the first initialises and the others wait until it
// is done.
void initImageLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
}

// Converts the source format to bytes in R, G, B, A order on either endianness, then copies row by
// row, because a surface's pitch may be larger than width * 4. When the conversion fails, out is
// left as it was.
bool surfaceToPicture(SDL_Surface* src, Picture& out, std::string& error) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        error = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.premultiplied = false;
    out.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<std::size_t>(y) * rgba->w * 4,
                    static_cast<const std::uint8_t*>(rgba->pixels) +
                        static_cast<std::size_t>(y) * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

// Wraps the picture's bytes without copying them, so the picture must outlive the surface and its
// rgba must not be resized meanwhile. Freeing the surface leaves the bytes alone. Null with a
// reason when there are fewer bytes than the size needs.
SDL_Surface* pictureSurface(const Picture& pic, std::string& error) {
    if (pic.width <= 0 || pic.height <= 0 ||
        pic.rgba.size() < static_cast<std::size_t>(pic.width) * pic.height * 4) {
        error = "empty picture";
        return nullptr;
    }
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pic.rgba.data()), pic.width, pic.height,
                                           32, pic.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) error = std::string("cannot wrap the picture: ") + SDL_GetError();
    return s;
}
} // namespace

bool Picture::decode(const void* bytes, std::size_t size, Picture& out, std::string& error) {
    if (!bytes || size == 0) {
        error = "no image data";
        return false;
    }
    // The stream takes its size as an int, so a larger size would not survive the cast below.
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        error = "image data too large";
        return false;
    }
    initImageLibrary();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes, static_cast<int>(size));
    if (!rw) {
        error = SDL_GetError();
        return false;
    }
    // The 1 makes the loader close rw on success and on failure, so no path below closes it.
    SDL_Surface* s = IMG_Load_RW(rw, 1);
    if (!s) {
        error = std::string("cannot decode the image: ") + IMG_GetError();
        return false;
    }
    bool ok = true;
    if (s->w <= 0 || s->h <= 0 || s->w > kMaxSide || s->h > kMaxSide) {
        error = "image size out of range";
        ok = false;
    } else {
        ok = surfaceToPicture(s, out, error);
    }
    SDL_FreeSurface(s);
    return ok;
}

bool Picture::savePng(const std::string& path, std::string& error) const {
    initImageLibrary();
    SDL_Surface* s = pictureSurface(*this, error);
    if (!s) return false;
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = std::string("cannot write ") + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool Picture::encodePng(std::vector<std::uint8_t>& out, std::string& error) const {
    initImageLibrary();
    SDL_Surface* s = pictureSurface(*this, error);
    if (!s) return false;
    // Grow a memory stream: SDL has no growing writer, so write to a bound buffer large enough
    // for an uncompressed PNG of this size.
    std::size_t cap =
        static_cast<std::size_t>(width) * height * 4 + static_cast<std::size_t>(height) * 8 + 4096;
    // For 100 by 50 pixels cap is 20000 + 400 + 4096 = 24496 bytes. The vector must not be resized
    // while rw writes through its pointer.
    out.assign(cap, 0);
    SDL_RWops* rw = SDL_RWFromMem(out.data(), static_cast<int>(cap));
    // The 0 leaves rw open, because its position, read next, is the length of the PNG.
    int rc = IMG_SavePNG_RW(s, rw, 0);
    Sint64 written = SDL_RWtell(rw);
    SDL_RWclose(rw);
    SDL_FreeSurface(s);
    if (rc != 0 || written <= 0) {
        error = std::string("cannot encode PNG: ") + IMG_GetError();
        out.clear();
        return false;
    }
    out.resize(static_cast<std::size_t>(written));
    return true;
}

} // namespace platform
