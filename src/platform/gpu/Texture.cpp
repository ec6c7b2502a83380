/*
 * Creates GPU textures from pictures or compressed KTX data, fills them and brings them back after
 * the context is lost. Uploads go through uploadPicture and uploadCompressed, which make storage
 * when needed and, unless restoring is excluded, keep a copy of what they sent. contextLost drops
 * the handle without freeing it, and contextRestored makes new storage and sends the kept copy
 * again. The asynchronous calls copy the caller's bytes at once and leave decoding and GPU work to
 * a task on the context's completion queue, which hands the outcome to the callback.
 */
#include "platform/gpu/Texture.h"

#include "platform/gpu/GpuContext.h"
#include "platform/gpu/KtxFile.h"
#include "platform/gpu/MissingContextError.h"
#include "platform/gpu/Picture.h"
#include "platform/runtime/CompletionQueue.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

namespace platform {

namespace {
// The shared buffer of a pending upload: copied once at the call, read by the queued task.
using Bytes = std::shared_ptr<const std::vector<std::uint8_t>>;

Bytes copyBytes(const void* bytes, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(bytes);
    // A null pointer counts as no bytes whatever the size says, so the range below is empty
    // instead of reading from null.
    if (!p) size = 0;
    return std::make_shared<const std::vector<std::uint8_t>>(p, p + size);
}

CompletionQueue& queueOf(GpuContext& context) {
    CompletionQueue* q = context.completions();
    if (!q) throw std::logic_error("asynchronous texture work needs a runtime or a completion queue");
    return *q;
}

// The one asynchronous-creation step: copies the bytes now; on the completion step `build` makes the
// texture from them (null with the reason on failure) and the callback gets its answer.
using Build = std::function<std::shared_ptr<Texture>(
    GpuContext& context, const std::vector<std::uint8_t>& bytes, std::string& error)>;
void postCreation(GpuContext& context, const void* bytes, std::size_t size, Texture::CreateCallback callback,
                  Build build) {
    Bytes data = copyBytes(bytes, size);
    // The task holds the context by plain pointer, so the context must still exist when the queue
    // runs it. The bytes are shared, so the caller may free its buffer as soon as this returns.
    GpuContext* ctx = &context;
    queueOf(context).post([ctx, data, cb = std::move(callback), build = std::move(build)] {
        std::string error;
        std::shared_ptr<Texture> t = build(*ctx, *data, error);
        if (cb) cb(t, t != nullptr, t ? std::string() : error);
    });
}

void premultiplyInto(const Picture& pic, std::vector<std::uint8_t>& out) {
    // Works on a copy so that the caller's picture stays as it is, and rounds as
    // Picture::premultiply does: colour 200 at alpha 64 gives (12800 + 127) / 255 = 50.
    out = pic.rgba;
    if (pic.premultiplied) return;
    for (std::size_t i = 0; i + 3 < out.size(); i += 4) {
        unsigned a = out[i + 3];
        for (int c = 0; c < 3; ++c)
            out[i + c] = static_cast<std::uint8_t>((out[i + c] * a + 127) / 255);
    }
}
// Premultiplied pixels whose every colour channel is at most their alpha (as premultiplying makes them).
bool colourWithinAlphaEverywhere(const std::vector<std::uint8_t>& rgba) {
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const std::uint8_t a = rgba[i + 3];
        // One channel above its alpha, such as 200 at alpha 100, settles the answer for the whole
        // picture; empty data passes.
        if (rgba[i] > a || rgba[i + 1] > a || rgba[i + 2] > a) return false;
    }
    return true;
}
} // namespace

Texture::Texture(GpuContext* context, int width, int height, TextureFormat format, int levels,
                 bool premultipliedAlpha)
    : GpuResource(context), mWidth(width), mHeight(height), mFormat(format), mLevels(levels),
      mPremultiplied(premultipliedAlpha) {}

Texture::~Texture() {
    freeStorage();
}

std::shared_ptr<Texture> Texture::create(GpuContext& context, int width, int height, TextureFormat format,
                                         bool premultipliedAlpha, bool mipmaps) {
    context.require();
    int maxSide = context.backend().maxTextureSize();
    if (width <= 0 || height <= 0 || width > maxSide || height > maxSide)
        throw std::invalid_argument("texture size " + std::to_string(width) + "x" + std::to_string(height) +
                                    " out of range");
    if (!context.backend().supportsFormat(format))
        throw std::invalid_argument("texture format " + std::string(formatName(format)) + " not supported");
    int levels = 1;
    // Each level halves both sides, never below 1, until both are 1: 8 by 3, 4 by 1, 2 by 1 and 1
    // by 1 make 4 levels.
    if (mipmaps)
        for (int w = width, h = height; w > 1 || h > 1; w = std::max(1, w / 2), h = std::max(1, h / 2))
            ++levels;
    std::shared_ptr<Texture> t(new Texture(&context, width, height, format, levels, premultipliedAlpha));
    if (!t->makeStorage()) throw std::runtime_error("the GPU could not make a texture");
    return t;
}

std::shared_ptr<Texture> Texture::fromPicture(GpuContext& context, const Picture& picture,
                                              bool premultipliedAlpha) {
    auto t = create(context, picture.width, picture.height, TextureFormat::Rgba8, premultipliedAlpha);
    std::string error;
    if (!t->uploadPicture(picture, &error)) throw std::runtime_error(error);
    return t;
}

// Replaces any old storage with an empty one of the current size, format and level count, so these
// fields must be set first. The kept copy is not touched; contextRestored relies on that.
bool Texture::makeStorage() {
    GpuContext* c = context();
    if (!c || !c->hasContext()) return false;
    freeStorage();
    mHandle = c->backend().createTexture(mWidth, mHeight, mFormat, mLevels);
    mHasContent = mColourWithinAlpha = false;
    return mHandle != 0;
}

void Texture::freeStorage() {
    GpuContext* c = context();
    // A handle from a lost context names nothing in the new one, so without a context it is only
    // forgotten.
    if (mHandle && c && c->hasContext()) c->backend().destroyTexture(mHandle);
    mHandle = 0;
    mHasContent = mColourWithinAlpha = false;
}

void Texture::recreateStorage() {
    if (GpuContext* c = context()) c->require();
    makeStorage();
}

void Texture::dispose() {
    freeStorage();
    mKept = Kept::Nothing;
    mKeptData.clear();
    mKeptData.shrink_to_fit();
}

// Takes effect at once by dropping the kept copy. Setting it back to false does not bring the copy
// back; the next successful picture or KTX upload keeps one again.
void Texture::setRestoreExcluded(bool excluded) {
    mRestoreExcluded = excluded;
    if (excluded) {
        mKept = Kept::Nothing;
        mKeptData.clear();
        mKeptData.shrink_to_fit();
    }
}

void Texture::contextLost() {
    mHandle = 0; // gone with the context; nothing to free
    mHasContent = mColourWithinAlpha = false;
}

void Texture::contextRestored() {
    if (!makeStorage()) return;
    std::string error;
    if (mKept == Kept::Pixels) {
        std::vector<std::uint8_t> data = std::move(mKeptData);
        mKept = Kept::Nothing;
        // The kept pixels are already premultiplied where the texture is, so they go up as they
        // are; a second pass would darken them. makeStorage cleared the flag, so it is worked out
        // again.
        mColourWithinAlpha = uploadPixels(data.data(), &error) && mPremultiplied && colourWithinAlphaEverywhere(data);
        mKeptData = std::move(data);
        mKept = Kept::Pixels;
    } else if (mKept == Kept::Compressed) {
        // Moved out first because uploadCompressed assigns its input to mKeptData, which must not
        // be the vector it reads from.
        std::vector<std::uint8_t> data = std::move(mKeptData);
        mKept = Kept::Nothing;
        uploadCompressed(data.data(), data.size(), error);
        if (mKept == Kept::Nothing) { // the upload keeps a copy itself when it succeeds
            mKeptData = std::move(data);
            mKept = Kept::Compressed;
        }
    }
}

// Sends level 0 only. The caller must see to it that rgba holds mWidth * mHeight * 4 bytes, as
// only the pointer arrives here.
bool Texture::uploadPixels(const std::uint8_t* rgba, std::string* error) {
    GpuContext* c = context();
    if (!c || !c->hasContext()) {
        if (error) *error = MissingContextError().what();
        return false;
    }
    if (!mHandle && !makeStorage()) {
        if (error) *error = "the GPU could not make a texture";
        return false;
    }
    if (!c->backend().uploadTexture(mHandle, 0, mWidth, mHeight, rgba)) {
        if (error) *error = "the GPU refused the picture";
        return false;
    }
    mHasContent = true;
    return true;
}

bool Texture::uploadPicture(const Picture& picture, std::string* error) {
    if (mFormat != TextureFormat::Rgba8) {
        if (error) *error = "a picture needs an RGBA texture";
        return false;
    }
    if (picture.width != mWidth || picture.height != mHeight ||
        picture.rgba.size() < static_cast<std::size_t>(mWidth) * mHeight * 4) {
        if (error)
            *error = "picture size " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
                     " does not match the texture's " + std::to_string(mWidth) + "x" +
                     std::to_string(mHeight);
        return false;
    }
    std::vector<std::uint8_t> data;
    if (mPremultiplied)
        premultiplyInto(picture, data);
    else
        data = picture.rgba;
    // Cleared before the upload, so that a failure cannot leave the old picture's answer standing.
    mColourWithinAlpha = false;
    if (!uploadPixels(data.data(), error)) return false;
    mColourWithinAlpha = mPremultiplied && colourWithinAlphaEverywhere(data);
    if (!mRestoreExcluded) {
        mKept = Kept::Pixels;
        mKeptData = std::move(data);
    }
    return true;
}

// The file decides size, format and levels, and the texture changes to fit. Parsing and the device
// checks come before the first change, so a failure in them leaves the texture as it was.
bool Texture::uploadCompressed(const void* bytes, std::size_t size, std::string& error) {
    KtxFile ktx;
    if (!KtxFile::parse(bytes, size, ktx, error)) return false;
    GpuContext* c = context();
    if (!c || !c->hasContext()) {
        error = MissingContextError().what();
        return false;
    }
    if (!c->backend().supportsFormat(ktx.format)) {
        error = "the GPU does not offer the texture format " + std::string(formatName(ktx.format));
        return false;
    }
    int maxSide = c->backend().maxTextureSize();
    if (ktx.width > maxSide || ktx.height > maxSide) {
        error = "texture size out of range for this GPU";
        return false;
    }
    if (!mHandle || ktx.width != mWidth || ktx.height != mHeight || ktx.format != mFormat ||
        ktx.levelCount != mLevels) {
        mWidth = ktx.width;
        mHeight = ktx.height;
        mFormat = ktx.format;
        mLevels = ktx.levelCount;
        if (!makeStorage()) {
            error = "the GPU could not make a texture";
            return false;
        }
    }
    mColourWithinAlpha = false; // blocks are not checked
    for (int i = 0; i < ktx.levelCount; ++i) {
        const KtxFile::Level& l = ktx.levels[i];
        if (!c->backend().uploadCompressedTexture(mHandle, i, ktx.format, l.width, l.height, l.data,
                                                  l.size)) {
            error = "the GPU refused the compressed data";
            // Earlier levels may already be replaced, so the texture counts as empty rather than
            // as partly new.
            mHasContent = false;
            return false;
        }
    }
    mHasContent = true;
    if (!mRestoreExcluded) {
        mKept = Kept::Compressed;
        const auto* p = static_cast<const std::uint8_t*>(bytes);
        // The whole file is kept, so restoring runs through the same parse and checks.
        mKeptData.assign(p, p + size);
    }
    return true;
}

void Texture::createFromCompressedAsync(GpuContext& context, const void* bytes, std::size_t size,
                                        CreateCallback callback, bool premultipliedAlpha) {
    postCreation(
        context, bytes, size, std::move(callback),
        [premultipliedAlpha](GpuContext& ctx, const std::vector<std::uint8_t>& data, std::string& error) {
            std::shared_ptr<Texture> t;
            KtxFile ktx;
            if (!KtxFile::parse(data.data(), data.size(), ktx, error)) return t;
            // Checked when the task runs, as the context can be lost after the call was made.
            if (!ctx.hasContext()) {
                error = MissingContextError().what();
            } else if (!ctx.backend().supportsFormat(ktx.format)) {
                error = "the GPU does not offer the texture format " + std::string(formatName(ktx.format));
            } else {
                // The parse above only supplies the format check and the constructor's arguments;
                // uploadCompressed parses again and, finding no handle, makes the storage.
                t.reset(
                    new Texture(&ctx, ktx.width, ktx.height, ktx.format, ktx.levelCount, premultipliedAlpha));
                if (!t->uploadCompressed(data.data(), data.size(), error)) t.reset();
            }
            return t;
        });
}

// Unlike uploadPicture, takes a picture of another size by remaking the storage as RGBA with one
// level, so a texture made with mipmaps ends up without them. A failed range check changes
// nothing.
bool Texture::adoptPicture(const Picture& picture, std::string& error) {
    GpuContext* c = context();
    if (!c || !c->hasContext()) {
        error = MissingContextError().what();
        return false;
    }
    int maxSide = c->backend().maxTextureSize();
    if (picture.width <= 0 || picture.height <= 0 || picture.width > maxSide || picture.height > maxSide) {
        error = "picture size out of range for this GPU";
        return false;
    }
    if (!mHandle || picture.width != mWidth || picture.height != mHeight || mFormat != TextureFormat::Rgba8 ||
        mLevels != 1) {
        mWidth = picture.width;
        mHeight = picture.height;
        mFormat = TextureFormat::Rgba8;
        mLevels = 1;
        if (!makeStorage()) {
            error = "the GPU could not make a texture";
            return false;
        }
    }
    return uploadPicture(picture, &error);
}

void Texture::createFromImageAsync(GpuContext& context, const void* bytes, std::size_t size,
                                   CreateCallback callback, bool premultipliedAlpha) {
    postCreation(
        context, bytes, size, std::move(callback),
        [premultipliedAlpha](GpuContext& ctx, const std::vector<std::uint8_t>& data, std::string& error) {
            std::shared_ptr<Texture> t;
            Picture pic;
            if (!Picture::decode(data.data(), data.size(), pic, error)) return t;
            if (!ctx.hasContext()) {
                error = MissingContextError().what();
            } else {
                t.reset(
                    new Texture(&ctx, pic.width, pic.height, TextureFormat::Rgba8, 1, premultipliedAlpha));
                // A reset here turns the failure into the null that postCreation reports.
                if (!t->adoptPicture(pic, error)) t.reset();
            }
            return t;
        });
}

void Texture::uploadImageAsync(const void* bytes, std::size_t size, UploadCallback callback) {
    GpuContext* c = context();
    if (!c) {
        // With no context there is no queue either, so this answer comes during the call and not
        // from a queued task.
        if (callback) callback(false, "the texture has no GPU context");
        return;
    }
    Bytes data = copyBytes(bytes, size);
    // A weak reference, so that a waiting upload does not keep the texture alive. It locks only if
    // a shared_ptr owns the texture.
    std::weak_ptr<Texture> weak = weak_from_this();
    queueOf(*c).post([weak, data, cb = std::move(callback)] {
        // Stands only when the lock fails; otherwise decode or adoptPicture puts in its own
        // reason.
        std::string error = "the texture was destroyed";
        bool ok = false;
        Picture pic;
        if (auto t = weak.lock()) {
            ok = Picture::decode(data->data(), data->size(), pic, error) && t->adoptPicture(pic, error);
        }
        if (cb) cb(ok, ok ? std::string() : error);
    });
}

void Texture::uploadCompressedAsync(const void* bytes, std::size_t size, UploadCallback callback) {
    GpuContext* c = context();
    if (!c) {
        if (callback) callback(false, "the texture has no GPU context");
        return;
    }
    Bytes data = copyBytes(bytes, size);
    std::weak_ptr<Texture> weak = weak_from_this();
    queueOf(*c).post([weak, data, cb = std::move(callback)] {
        std::string error = "the texture was destroyed";
        bool ok = false;
        // The strong reference lasts for the upload alone and ends before the callback runs.
        if (auto t = weak.lock()) ok = t->uploadCompressed(data->data(), data->size(), error);
        if (cb) cb(ok, ok ? std::string() : error);
    });
}

} // namespace platform
