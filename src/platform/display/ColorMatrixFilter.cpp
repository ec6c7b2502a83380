/*
 * Holds a colour transform for the painter and recycles filter objects through a shared pool.
 * toPool() marks a filter as pooled, and fromPool() unmarks it and resets its values before
 * handing it out, or makes a new one when the pool is empty.
 */
#include "platform/display/ColorMatrixFilter.h"

#include "platform/gpu/Painter.h"

#include <vector>

namespace platform {

namespace {
constexpr std::size_t kPoolLimit = 4096;
std::vector<std::shared_ptr<ColorMatrixFilter>>& pool() {
    static std::vector<std::shared_ptr<ColorMatrixFilter>> p;
    return p;
}
} // namespace

void ColorMatrixFilter::applyTo(Painter& painter) const {
    // An identity transform would change no colour, so the painter is left alone.
    if (!mTransform.isIdentity()) painter.concatColorTransform(mTransform);
}

void ColorMatrixFilter::setValues(float rm, float gm, float bm, float am, float ro, float go, float bo,
                                  float ao) {
    mTransform.mul[0] = rm;
    mTransform.mul[1] = gm;
    mTransform.mul[2] = bm;
    mTransform.mul[3] = am;
    mTransform.off[0] = ro;
    mTransform.off[1] = go;
    mTransform.off[2] = bo;
    mTransform.off[3] = ao;
}

void ColorMatrixFilter::setValues(const float v[8]) {
    setValues(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}

std::shared_ptr<ColorMatrixFilter> ColorMatrixFilter::fromPool() {
    auto& p = pool();
    if (p.empty()) return std::make_shared<ColorMatrixFilter>();
    std::shared_ptr<ColorMatrixFilter> f = std::move(p.back());
    p.pop_back();
    f->mInPool = false;
    // Values are reset on the way out, so a pooled filter still carries its old ones.
    f->identity();
    return f;
}

void ColorMatrixFilter::toPool(const std::shared_ptr<ColorMatrixFilter>& filter) {
    // Pooling the same filter twice would later hand one object to two users.
    if (!filter || filter->mInPool) return;
    auto& p = pool();
    // A full pool does not take the filter, which then lives only as long as its other owners keep
    // it.
    if (p.size() >= kPoolLimit) return;
    filter->mInPool = true;
    p.push_back(filter);
}

void ColorMatrixFilter::returnToPool() {
    if (auto self = weak_from_this().lock()) toPool(std::static_pointer_cast<ColorMatrixFilter>(self));
}

std::size_t ColorMatrixFilter::poolSize() {
    return pool().size();
}
void ColorMatrixFilter::clearPool() {
    pool().clear();
}

} // namespace platform
