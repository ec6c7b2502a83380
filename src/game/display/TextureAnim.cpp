/*
 * Builds a flip-book on the platform image: the textures and the rate are checked before the base
 * class receives the first frame, and the timing follows from them once. Labels go into two
 * tables, for lookup by frame and by text.
 */
#include "display/TextureAnim.h"

#include <stdexcept>

namespace pellimor {

namespace {
std::string fpsText(double fps) {
    std::string s = std::to_string(fps);
    // Trailing zeros of the fixed form say nothing: "0.000000" reads "0", "-2.500000" "-2.5".
    if (s.find('.') != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    return s;
}

const std::vector<std::shared_ptr<platform::SubTexture>>&
checked(const std::vector<std::shared_ptr<platform::SubTexture>>& textures, double fps) {
    if (textures.empty()) throw std::invalid_argument("Empty texture array");
    // Written as a negation so that NaN is refused along with zero and negative rates.
    if (!(fps > 0)) throw std::invalid_argument("Invalid fps: " + fpsText(fps));
    return textures;
}
} // namespace

// The check must run inside the base initialiser, because front() of an empty vector is undefined.
// 24 textures at 12 fps give 1/12 s per frame and 2 s in total.
TextureAnim::TextureAnim(std::string_view id,
                         const std::vector<std::shared_ptr<platform::SubTexture>>& textures, double fps)
    : Image(checked(textures, fps).front()), mId(id), mTextures(textures), mFps(static_cast<unsigned>(fps)),
      mFrameDuration(1.0 / fps), mTotalTime(mFrameDuration * static_cast<double>(textures.size())) {
    setSmoothing(platform::TextureSmoothing::Trilinear);
    setName(id);
}

void TextureAnim::addLabel(std::int32_t frame, const std::string& label) {
    mLabelNames[frame] = label;
    mLabelNumbers[label] = frame;
}

void TextureAnim::dispose() {
    mPlaying = false;
    onFrameLabel = nullptr;
    removeFromParent(false);
    Image::dispose();
}

} // namespace pellimor
