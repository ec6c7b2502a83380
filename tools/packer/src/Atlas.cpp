/*
 * Gathers pictures, or regions of one ready-made sheet, and lays them out as a single atlas
 * picture. Images and flip-books are only collected at first; layout() does the work and returns
 * the rectangles together with the pixels. In sheet mode it checks the flip-book frames and passes
 * the sheet on as it is. Otherwise it sorts the pictures by size, packs them in rows and copies
 * them into a new picture, growing it when no size was given. Image ids come from the level, which
 * is told of each image as it is added.
 */
#include "packer/Atlas.h"

#include "packer/Error.h"
#include "packer/Level.h"

#include <algorithm>
#include <bit>
#include <tuple>

namespace packer {

namespace {
// Free pixels between neighbours. A multiple of 4, like the rounded sides, so each picture starts
// on a 4x4 block boundary and no block holds pixels of two pictures.
constexpr int gap = 4;
constexpr int maxAtlasSide = 4096;

// For v of 0 or more: 5 gives 8, 8 stays 8.
int roundUp4(int v) {
    return (v + 3) / 4 * 4;
}

// Holds pointers so that sorting moves only this small record; the picture and the target
// rectangle must stay where they are until packing and copying are done.
struct Item {
    const Picture* picture;
    std::size_t order;
    Rect* target;
};

// Shelf packing into width x height; false when something does not fit.
bool packShelves(std::vector<Item>& items, int width, int height) {
    // x and y are the next free corner, shelf the tallest rounded height in the current row. With
    // a width of 16, two 5x5 pictures reserve 8 pixels each: the first lands at (0, 0) and x
    // becomes 12; 12 + 8 > 16 then sends the second to (0, 12), which is shelf 8 plus gap 4.
    int x = 0, y = 0, shelf = 0;
    for (Item& item : items) {
        int w = roundUp4(item.picture->width()), h = roundUp4(item.picture->height());
        if (w > width) return false;
        // At x = 0 there is no row to close, and the width check above has shown that the picture
        // fits. The gap behind the last picture of a row may hang over the edge.
        if (x > 0 && x + w > width) {
            x = 0;
            y += shelf + gap;
            shelf = 0;
        }
        if (y + h > height) return false;
        *item.target = Rect{x, y, item.picture->width(), item.picture->height()};
        // The target keeps the picture's own size; the rounded size only reserves space.
        x += w + gap;
        shelf = std::max(shelf, h);
    }
    return true;
}
} // namespace

Atlas::Atlas(Level& level, std::string textureName, TextureFormat format)
    : mLevel(level), mTextureName(std::move(textureName)), mFormat(format) {}

Atlas& Atlas::size(int width, int height) {
    if (width < 1 || height < 1 || width > maxAtlasSide || height > maxAtlasSide)
        throw Error("atlas " + mTextureName + ": a side of 1 to 4096 pixels, not " + std::to_string(width) +
                    "x" + std::to_string(height));
    // S3TC stores whole 4x4 blocks; a PNG atlas takes any side within the range.
    if (mFormat != TextureFormat::Png && (width % 4 || height % 4))
        throw Error("atlas " + mTextureName +
                    ": a compressed atlas needs sides that are multiples of 4, not " + std::to_string(width) +
                    "x" + std::to_string(height));
    mSize = std::make_pair(width, height);
    return *this;
}

std::uint16_t Atlas::image(std::string path, Picture picture, std::optional<std::uint16_t> id) {
    if (sheetMode()) throw Error("atlas " + mTextureName + " is a sheet: give its images as regions");
    if (picture.empty()) throw Error("image " + path + " has no picture");
    // Registered only after the checks, so a refused picture takes no id, and before path is moved
    // away.
    std::uint16_t given = mLevel.registerImage(path, id);
    mImages.push_back(Image{std::move(path), given, std::move(picture), Rect{}});
    return given;
}

Atlas& Atlas::sheet(Picture picture) {
    if (!mImages.empty() && !sheetMode())
        throw Error("atlas " + mTextureName + " already places pictures; it cannot take a sheet too");
    if (picture.empty()) throw Error("atlas " + mTextureName + ": an empty sheet");
    mSheet = std::move(picture);
    return *this;
}

std::uint16_t Atlas::region(std::string path, const Rect& rect, std::optional<std::uint16_t> id) {
    if (!sheetMode()) throw Error("atlas " + mTextureName + " has no sheet to cut region " + path + " from");
    if (rect.x < 0 || rect.y < 0 || rect.width < 1 || rect.height < 1 ||
        rect.x + rect.width > mSheet.width() || rect.y + rect.height > mSheet.height())
        throw Error("region " + path + " (" + std::to_string(rect.x) + ", " + std::to_string(rect.y) + ", " +
                    std::to_string(rect.width) + ", " + std::to_string(rect.height) + ") leaves the " +
                    std::to_string(mSheet.width()) + "x" + std::to_string(mSheet.height()) +
                    " sheet of atlas " + mTextureName);
    std::uint16_t given = mLevel.registerImage(path, id);
    mImages.push_back(Image{std::move(path), given, Picture{}, rect});
    return given;
}

FlipBook& Atlas::flipBook(std::string name) {
    return mFlipBooks.emplace_back(std::move(name));
}

Atlas::Layout Atlas::layout() const {
    Layout result;
    // Sized up front because the items below point into these vectors, and growing them would
    // leave those pointers dangling.
    result.images.resize(mImages.size());
    result.flipBookFrames.resize(mFlipBooks.size());
    for (std::size_t b = 0; b < mFlipBooks.size(); ++b)
        result.flipBookFrames[b].resize(mFlipBooks[b].frames().size());

    if (sheetMode()) {
        if (mSize && (mSize->first != mSheet.width() || mSize->second != mSheet.height()))
            throw Error("atlas " + mTextureName + ": the sheet is " + std::to_string(mSheet.width()) + "x" +
                        std::to_string(mSheet.height()) + ", not the given size");
        if (mFormat != TextureFormat::Png && (mSheet.width() % 4 || mSheet.height() % 4))
            throw Error("atlas " + mTextureName + ": a compressed sheet needs sides that are multiples of 4");
        for (std::size_t i = 0; i < mImages.size(); ++i)
            result.images[i] = mImages[i].region;
        for (std::size_t b = 0; b < mFlipBooks.size(); ++b)
            for (std::size_t f = 0; f < mFlipBooks[b].frames().size(); ++f) {
                // A flip-book is filled after flipBook() has handed it out, so its frames can only
                // be checked here.
                const FlipBook::Frame& frame = mFlipBooks[b].frames()[f];
                const Rect& r = frame.region;
                if (!frame.picture.empty())
                    throw Error("flip-book " + mFlipBooks[b].name() + " of sheet atlas " + mTextureName +
                                " gives a picture; its frames are regions of the sheet");
                if (r.x < 0 || r.y < 0 || r.width < 1 || r.height < 1 || r.x + r.width > mSheet.width() ||
                    r.y + r.height > mSheet.height())
                    throw Error("frame " + std::to_string(f + 1) + " of flip-book " + mFlipBooks[b].name() +
                                " leaves the sheet of atlas " + mTextureName);
                result.flipBookFrames[b][f] = r;
            }
        result.width = mSheet.width();
        result.height = mSheet.height();
        result.picture = mSheet;
        return result;
    }

    std::vector<Item> items;
    // items.size() is read before the push, so order counts 0, 1, 2 through the images and on
    // through the flip-book frames.
    for (std::size_t i = 0; i < mImages.size(); ++i)
        items.push_back(Item{&mImages[i].picture, items.size(), &result.images[i]});
    for (std::size_t b = 0; b < mFlipBooks.size(); ++b)
        for (std::size_t f = 0; f < mFlipBooks[b].frames().size(); ++f) {
            const FlipBook::Frame& frame = mFlipBooks[b].frames()[f];
            if (frame.picture.empty())
                throw Error("flip-book " + mFlipBooks[b].name() + " of atlas " + mTextureName +
                            " gives a region; an atlas without a sheet takes pictures");
            items.push_back(Item{&frame.picture, items.size(), &result.flipBookFrames[b][f]});
        }
    if (items.empty() && !mSize) throw Error("atlas " + mTextureName + " holds nothing and has no size");
    // Tall pictures come first, so the first picture of a row sets its height and lower ones waste
    // little. The order they were added in settles ties, which keeps the layout the same for the
    // same input.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.picture->height() != b.picture->height()) return a.picture->height() > b.picture->height();
        if (a.picture->width() != b.picture->width()) return a.picture->width() > b.picture->width();
        return a.order < b.order;
    });

    int width, height;
    if (mSize) {
        std::tie(width, height) = *mSize;
        if (!packShelves(items, width, height))
            throw Error("the pictures of atlas " + mTextureName + " do not fit its " + std::to_string(width) +
                        "x" + std::to_string(height) + " pixels");
    } else {
        // Starts from the longest side rounded up to a power of two and then doubles width and
        // height in turn: a longest side of 100 tries 128x128, 256x128, 256x256. Starting at 4
        // keeps both sides multiples of 4, as the compressed formats need.
        int side = 4;
        for (const Item& item : items)
            side = std::max({side, item.picture->width(), item.picture->height()});
        width = height = static_cast<int>(std::bit_ceil(static_cast<unsigned>(side)));
        // A successful attempt sets every target again, so positions left by a failed one do no
        // harm.
        while (!packShelves(items, width, height)) {
            if (width == height)
                width *= 2;
            else
                height *= 2;
            if (width > maxAtlasSide || height > maxAtlasSide)
                throw Error("the pictures of atlas " + mTextureName + " do not fit 4096x4096 pixels");
        }
    }
    result.width = width;
    result.height = height;
    result.picture = Picture(width, height);
    for (const Item& item : items)
        result.picture.blit(*item.picture, item.target->x, item.target->y);
    return result;
}

} // namespace packer
