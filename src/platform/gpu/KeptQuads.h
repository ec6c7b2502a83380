#pragma once
#include "platform/display/BlendMode.h"
#include "platform/display/Matrix.h"
#include "platform/gpu/ColorTransform.h"
#include "platform/gpu/RenderBackend.h"
#include "platform/gpu/TextureSmoothing.h"

#include <cstdint>

namespace platform {

class Texture;

// Where a painter's batching stands: the batches drawn or dropped and the quads batched, counted
// from its start. Taken before an object batches its quads, it tells afterwards whether they all
// went into the running batch.
struct QuadMark {
    std::uint64_t batchesEnded = 0;
    std::uint64_t quads = 0;
};

// What an object holds of the quads a painter keeps for it: the identity of the painter's places
// when one was handed out, and which. 0: none.
struct KeptTicket {
    std::uint32_t id = 0;
    std::uint32_t place = 0;
};

// Textured quads that one object batched in a frame, kept by the painter in one of its places so
// that a later frame drawing them under the same state batches them again without working them
// out; their vertices live in the painter's store. The object says when its own drawing changes;
// the painter checks the rest (its state, the texture's storage) before it uses them.
struct KeptQuads {
    bool hasQuads = false;      // quads were kept here (their vertices are in the store)
    std::uint32_t offset = 0;   // the first quad in the store
    std::uint32_t capacity = 0; // the quads the room there holds, for keeping again in place
    std::uint32_t quads = 0;
    // For the object: SubTexture::changes() when its pictures were last found current.
    std::uint64_t subTextureChanges = 0;

    // What they were drawn under: the painter's state and the alpha the object passed its children.
    Matrix modelView;
    ColorTransform color;
    BlendMode blend = BlendMode::Normal;
    double alpha = 0;
    bool entrySet = false; // modelView .. alpha hold the state noted last, kept or not

    // The texture of the quads and what the batch took of it (unused when there are no quads).
    const Texture* texture = nullptr;
    RenderBackend::Handle handle = 0;
    int width = 0, height = 0;
    bool mipmaps = false, premultiplied = true, colourWithinAlpha = false;
    TextureSmoothing smoothing = TextureSmoothing::Bilinear;
    bool mip = false;
    bool alphaOnly = false;
};

} // namespace platform
