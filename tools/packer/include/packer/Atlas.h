#pragma once
#include "packer/FlipBook.h"
#include "packer/Picture.h"
#include "packer/Rect.h"
#include "packer/TextureEncoding.h"

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace packer {

class Level;

// A texture atlas of a level and the images cut from it. Either pictures that the atlas places
// itself (image), or one sheet picture with rectangles given (sheet + region); the two do not mix.
// Image ids come from the level's image id space.
//
// Left to the writer: placed pictures go on shelves, tallest first (then widest, then in the order
// they were added), each at a position that is a multiple of 4 with 4 free pixels to its
// neighbours, so that no 4x4 compression block holds two pictures. Without a given size the atlas
// is the smallest power-of-two square that fits, widened then heightened by doubling, 4096 at most.
class Atlas {
public:
    struct Image {
        std::string path;
        std::uint16_t id;
        Picture picture; // empty in sheet mode
        Rect region;     // sheet mode
    };
    struct Layout {
        int width = 0, height = 0;
        std::vector<Rect> images;                      // in the order of images()
        std::vector<std::vector<Rect>> flipBookFrames; // per flip-book, per frame
        Picture picture;                               // the composed atlas
    };

    Atlas(Level& level, std::string textureName, TextureFormat format);

    // The texture's size in pixels; for DXT formats both must be multiples of 4.
    Atlas& size(int width, int height);
    // Places a picture; returns its image id. The image name is the level name, a slash and `path`.
    std::uint16_t image(std::string path, Picture picture, std::optional<std::uint16_t> id = {});
    Atlas& sheet(Picture picture);
    std::uint16_t region(std::string path, const Rect& rect, std::optional<std::uint16_t> id = {});
    FlipBook& flipBook(std::string name);

    const std::string& textureName() const { return mTextureName; }
    TextureFormat format() const { return mFormat; }
    const std::vector<Image>& images() const { return mImages; }
    const std::deque<FlipBook>& flipBooks() const { return mFlipBooks; }
    bool sheetMode() const { return !mSheet.empty(); }

    // Computes the placement and composes the picture; raises Error when things do not fit.
    Layout layout() const;

private:
    Level& mLevel;
    std::string mTextureName;
    TextureFormat mFormat;
    std::optional<std::pair<int, int>> mSize;
    Picture mSheet;
    std::vector<Image> mImages;
    std::deque<FlipBook> mFlipBooks;
};

} // namespace packer
