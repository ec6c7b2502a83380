// The painter's store of quads kept between frames: an object that drew the same textured quads
// two frames in a row keeps their vertices here, and later frames copy them into the batch.
#include "platform/gpu/Painter.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/Texture.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {
constexpr std::size_t kQuadFloats = 4 * Painter::kLeanFloatsPerVertex;
// Identities handed out to painters' places, so that no two painters, nor two fillings of one,
// share one; drawing runs on one thread.
std::uint32_t gKeptIds = 0;
} // namespace

void Painter::startKeepingOver() {
    if (mKeptStore.empty()) {
        mKeptPlaces.resize(kKeptPlaces);
        mKeptStore.resize(static_cast<std::size_t>(kKeptStoreQuads) * kQuadFloats);
    }
    mKeptId = ++gKeptIds;
    if (mKeptId == 0) mKeptId = ++gKeptIds; // 0 names nothing
    mKeptPlacesUsed = 0;
    mKeptStoreUsed = 0;
}

KeptQuads* Painter::keptQuads(const KeptTicket& ticket) {
    if (ticket.id == 0 || ticket.id != mKeptId) return nullptr;
    return &mKeptPlaces[ticket.place];
}

bool Painter::noteKeptState(KeptTicket& ticket, double alpha) {
    KeptQuads* kept = keptQuads(ticket);
    if (!kept) {
        if (mKeptId == 0 || mKeptPlacesUsed == kKeptPlaces) startKeepingOver();
        ticket = {mKeptId, mKeptPlacesUsed++};
        kept = &mKeptPlaces[ticket.place];
        *kept = KeptQuads{};
    }
    const bool same = kept->entrySet && keptUnder(*kept, alpha);
    kept->modelView = mState.modelView;
    kept->color = mState.color;
    kept->blend = mState.blend;
    kept->alpha = alpha;
    kept->entrySet = true;
    return same;
}

bool Painter::keepQuads(const QuadMark& mark, int quads, KeptTicket& ticket) {
    if (!keptQuads(ticket) || quads < 0 || mState.clip || mRuns > 0) return false;
    const std::uint64_t batched = mQuadsBatched - mark.quads;
    if (batched != static_cast<std::uint64_t>(quads) || batched > kKeptStoreQuads) return false;
    const auto n = static_cast<std::uint32_t>(batched);
    if (n > 0) {
        // All of them in the running batch: its last n quads when it was not drawn since the mark,
        // else the whole of it. In a batch of full vertices they are kept without their offsets,
        // which are zero.
        const auto inBatch = static_cast<std::uint32_t>(mQuads);
        const bool inRunningBatch = mark.batchesEnded == mBatchesEnded ? n <= inBatch : n == inBatch;
        if (!inRunningBatch || !mKey.textured || mKey.clip || !mState.zeroOffset || !mBatchTexture ||
            mBatchTexture->handle() != mKey.texture)
            return false;
    }
    // Their room in the store: the one they had when they still fit there, else after what the
    // store holds; a full store starts over, and the place moves to the first of the new ones.
    KeptQuads* kept = keptQuads(ticket);
    if (!kept->hasQuads || n > kept->capacity) {
        if (mKeptStoreUsed + n > kKeptStoreQuads) {
            const KeptQuads noted = *kept;
            startKeepingOver();
            ticket = {mKeptId, mKeptPlacesUsed++};
            kept = &mKeptPlaces[ticket.place];
            *kept = noted;
        }
        kept->offset = mKeptStoreUsed;
        kept->capacity = n;
        mKeptStoreUsed += n;
    }
    kept->hasQuads = true;
    kept->quads = n;
    kept->subTextureChanges = SubTexture::changes();
    if (n == 0) return true;
    float* to = mKeptStore.data() + static_cast<std::size_t>(kept->offset) * kQuadFloats;
    if (mBatchLean) {
        std::memcpy(to,
                    mVertices.data() + static_cast<std::size_t>(mQuads - static_cast<int>(n)) * kQuadFloats,
                    static_cast<std::size_t>(n) * kQuadFloats * sizeof(float));
    } else {
        const float* from =
            mVertices.data() + static_cast<std::size_t>(mQuads - static_cast<int>(n)) * 4 * kFloatsPerVertex;
        for (std::uint32_t v = 0; v < n * 4; ++v, to += kLeanFloatsPerVertex, from += kFloatsPerVertex)
            std::memcpy(to, from, kLeanFloatsPerVertex * sizeof(float));
    }
    const Texture& t = *mBatchTexture;
    kept->texture = &t;
    kept->handle = mKey.texture;
    kept->width = t.width();
    kept->height = t.height();
    kept->mipmaps = t.mipmaps();
    kept->premultiplied = t.premultipliedAlpha();
    kept->colourWithinAlpha = t.colourWithinAlpha();
    kept->smoothing = mKey.smoothing;
    kept->mip = mKey.mip;
    kept->alphaOnly = kept->premultiplied && mState.zeroOffset && mState.alphaOnlyMultiplier;
    return true;
}

bool Painter::batchKeptQuads(const KeptQuads& kept, double alpha) {
    if (!kept.hasQuads || !keptUnder(kept, alpha)) return false;
    if (kept.quads == 0) return true;
    const Texture& t = *kept.texture;
    if (t.handle() != kept.handle || t.width() != kept.width || t.height() != kept.height ||
        t.mipmaps() != kept.mipmaps || t.premultipliedAlpha() != kept.premultiplied ||
        t.colourWithinAlpha() != kept.colourWithinAlpha)
        return false;
    const float* from = mKeptStore.data() + static_cast<std::size_t>(kept.offset) * kQuadFloats;
    std::uint32_t left = kept.quads;
    while (left > 0) {
        // The same batching as batchTexturedQuad's for each quad, for as many as the batch takes
        // (unclipped: always joins).
        joinTexturedBatch(kept.handle, kept.smoothing, kept.mip, kept.premultiplied);
        const auto n = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(kMaxBatchQuads - mQuads));
        const std::size_t need =
            static_cast<std::size_t>(mQuads + static_cast<int>(n)) * 4 * kFloatsPerVertex;
        if (mVertices.size() < need) growVertices(need);
        if (mQuads == 0) mBatchLean = true; // kept quads have no offset
        mBatchAlphaOnly = kept.alphaOnly && (mQuads == 0 || mBatchAlphaOnly);
        mBatchColourWithinAlpha = kept.colourWithinAlpha;
        mBatchTexture = kept.texture;
        if (mBatchLean) {
            std::memcpy(mVertices.data() + static_cast<std::size_t>(mQuads) * kQuadFloats, from,
                        static_cast<std::size_t>(n) * kQuadFloats * sizeof(float));
        } else {
            // A batch with offsets: each vertex widened with a zero offset.
            float* to = mVertices.data() + static_cast<std::size_t>(mQuads) * 4 * kFloatsPerVertex;
            for (std::uint32_t v = 0; v < n * 4; ++v, to += kFloatsPerVertex) {
                std::memcpy(to, from + static_cast<std::size_t>(v) * kLeanFloatsPerVertex,
                            kLeanFloatsPerVertex * sizeof(float));
                std::fill(to + kLeanFloatsPerVertex, to + kFloatsPerVertex, 0.0f);
            }
        }
        mQuads += static_cast<int>(n);
        mQuadsBatched += n;
        mKeptQuadsBatched += n;
        left -= n;
        from += static_cast<std::size_t>(n) * kQuadFloats;
    }
    return true;
}

} // namespace platform
