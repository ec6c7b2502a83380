#pragma once
#include "platform/gpu/GpuResource.h"
#include "platform/gpu/RenderBackend.h"
#include "platform/gpu/TextureFormat.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class GpuContext;
struct Picture;

// GPU storage of one picture. A texture owned by the framework keeps the data it was last given
// (pixels or compressed bytes) and is restored from it when a new context exists; a texture that
// is excluded from that restore keeps nothing and gets empty storage of its size then, to be
// filled again by its owner (for compressed data: uploadCompressedAsync into the same texture).
class Texture : public GpuResource, public std::enable_shared_from_this<Texture> {
public:
    using Handle = RenderBackend::Handle;
    using CreateCallback =
        std::function<void(std::shared_ptr<Texture> texture, bool ok, const std::string& reason)>;
    using UploadCallback = std::function<void(bool ok, const std::string& reason)>;

    // Empty storage of that size. Raises MissingContextError without a context and
    // std::invalid_argument for a size outside 1 .. the backend's maximum or an unsupported format.
    static std::shared_ptr<Texture> create(GpuContext& context, int width, int height,
                                           TextureFormat format = TextureFormat::Rgba8,
                                           bool premultipliedAlpha = true, bool mipmaps = false);
    // A texture of the picture's size holding it (premultiplied on upload when the texture is).
    static std::shared_ptr<Texture> fromPicture(GpuContext& context, const Picture& picture,
                                                bool premultipliedAlpha = true);
    // A texture from a KTX container of compressed blocks. The bytes are copied at the call; the
    // upload and the callback run from the completion queue, never inside this call. On failure
    // the callback gets no texture and a reason.
    static void createFromCompressedAsync(GpuContext& context, const void* bytes, std::size_t size,
                                          CreateCallback callback, bool premultipliedAlpha = false);

    // A texture from image-file bytes (PNG, JPEG), decoded through SDL_image. Bytes copied at the
    // call; decoding, upload and callback from the completion queue.
    static void createFromImageAsync(GpuContext& context, const void* bytes, std::size_t size,
                                     CreateCallback callback, bool premultipliedAlpha = true);

    ~Texture() override;

    // Decodes image-file bytes into this texture (its storage takes the picture's size). Bytes
    // copied at the call; decoding, upload and callback from the completion queue.
    void uploadImageAsync(const void* bytes, std::size_t size, UploadCallback callback);

    // Uploads a KTX container into this texture (its storage takes the container's size and
    // format). Bytes copied at the call; upload and callback from the completion queue.
    void uploadCompressedAsync(const void* bytes, std::size_t size, UploadCallback callback);
    // The same, at once: false and a reason for bad data, an unsupported format or no context.
    bool uploadCompressed(const void* bytes, std::size_t size, std::string& error);
    // Uploads a decoded picture of the texture's size (premultiplying it when the texture is).
    bool uploadPicture(const Picture& picture, std::string* error = nullptr);
    // New, empty storage of the same size and format on the current context.
    void recreateStorage();
    // Frees the storage and the kept data; the object stays usable for new uploads.
    void dispose();

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    TextureFormat format() const { return mFormat; }
    bool premultipliedAlpha() const { return mPremultiplied; }
    // Whether the last upload was premultiplied pixels none of whose colour channels exceeds its
    // alpha (checked at upload; false for compressed data and for storage never uploaded).
    bool colourWithinAlpha() const { return mColourWithinAlpha; }
    bool mipmaps() const { return mLevels > 1; }
    int levels() const { return mLevels; }
    // The backend's handle; 0 while there is no storage (lost, disposed, not uploaded yet).
    Handle handle() const { return mHandle; }
    bool hasStorage() const { return mHandle != 0; }
    // Whether the storage holds a picture (an upload succeeded since it was made).
    bool hasContent() const { return mHandle != 0 && mHasContent; }

    // Excluded textures are not restored by the framework after a context loss.
    bool restoreExcluded() const { return mRestoreExcluded; }
    void setRestoreExcluded(bool excluded);

protected:
    Texture(GpuContext* context, int width, int height, TextureFormat format, int levels,
            bool premultipliedAlpha);
    void contextLost() override;
    void contextRestored() override;

private:
    enum class Kept { Nothing, Pixels, Compressed };
    bool makeStorage();
    void freeStorage();
    bool uploadPixels(const std::uint8_t* rgba, std::string* error);
    // Uploads a picture of any size, making storage of its size first when it differs.
    bool adoptPicture(const Picture& picture, std::string& error);

    int mWidth, mHeight;
    TextureFormat mFormat;
    int mLevels;
    bool mPremultiplied;
    bool mRestoreExcluded = false;
    bool mHasContent = false;
    bool mColourWithinAlpha = false;
    Handle mHandle = 0;
    Kept mKept = Kept::Nothing;
    std::vector<std::uint8_t> mKeptData;
};

} // namespace platform
