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

// Textured quads that one object batched in a frame, kept by the painter so that a later frame
// drawing them under the same state batches them again without working them out. The vertices
// live in the painter's store; this is the object's ticket to them and what they were drawn
// under. The owner says when its own drawing changes; the painter checks the rest (its state,
// the texture's storage) before it uses them.
struct KeptQuads {
    // The store's identity when the quads were written into it; 0 while nothing is kept.
    std::uint64_t store = 0;
    std::uint32_t offset = 0;   // the first quad in the store
    std::uint32_t capacity = 0; // the quads the place holds, for keeping again in place
    std::uint32_t quads = 0;

    // What they were drawn under: the painter's state and the alpha the object passed its children.
    Matrix modelView;
    ColorTransform color;
    BlendMode blend = BlendMode::Normal;
    double alpha = 0;
    bool entrySet = false; // modelView .. alpha hold the last frame's, kept or not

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
