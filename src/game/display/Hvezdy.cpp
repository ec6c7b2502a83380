/*
 * Builds and draws the star layer from mesh blocks that stay in the memory heap. Assets::getHvezdy
 * makes the shared instance on the first request and puts it at the stage centre at each call that
 * finds a framework. The constructor checks the mesh, uploads it and registers the shaders; a new
 * GPU context repeats the last two steps from the same blocks. update() turns, scales and places
 * the layer, while render() advances the shared star time, from which the vertex shader works out
 * where each star is on its path.
 */
#include "display/Hvezdy.h"

#include "core/Assets.h"
#include "core/Global.h"
#include "platform/display/Framework.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/IndexBuffer.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/SubTexture.h"
#include "platform/gpu/VertexBuffer.h"
#include "platform/heap/MemoryHeap.h"

#include <stdexcept>
#include <string>

namespace pellimor {

double Hvezdy::speed = Hvezdy::sDefaultSpeed;
double Hvezdy::rotSpeed = Hvezdy::sDefaultRotSpeed;
std::array<double, 4> Hvezdy::sConstants = {1, 1, 1, 1};
std::shared_ptr<platform::SubTexture> Hvezdy::mTexture;
Hvezdy::StarValues Hvezdy::sValues;
std::shared_ptr<Hvezdy> Hvezdy::sInstance;

namespace {

// T = vc[0].y; each vertex slides from yStart to yEnd by frac(phase + rate × T); the position goes
// through the model-view-projection rows in vc[1..4]. highp: T keeps growing for the whole run.
const char* kVertexProgram = R"(#version 300 es
precision highp float;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aPath;
layout(location = 3) in vec2 aMotion;
uniform vec4 vc[5];
out vec2 vUv;
void main() {
    float f = fract(aMotion.x + aMotion.y * vc[0].y);
    vec4 p = vec4(aPosition.x, aPath.x + (aPath.y - aPath.x) * f, 0.0, 1.0);
    gl_Position = vec4(dot(vc[1], p), dot(vc[2], p), dot(vc[3], p), dot(vc[4], p));
    vUv = aUv;
}
)";

const char* kFragmentProgram = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D fs1;
out vec4 fragColor;
void main() {
    fragColor = texture(fs1, vUv);
}
)";

[[noreturn]] void missing(const char* input) {
    throw std::runtime_error(std::string("[Hvezdy] missing star-field input: ") + input);
}

// Counts up from 1, so a tag is not handed out twice and differs from the member's default of 0.
std::uintptr_t nextListenerTag() {
    static std::uintptr_t tag = 0;
    return ++tag;
}

} // namespace

// ------------------------------------------------------------------------------- making

std::shared_ptr<Hvezdy> Assets::getHvezdy() {
    // A framework is required only to make the star field. Without one, an existing instance is
    // returned where it stands.
    platform::Framework* framework = platform::Framework::current();
    if (!Hvezdy::sInstance) {
        if (!framework) throw std::runtime_error("[Hvezdy] no display framework");
        Hvezdy::sInstance = Hvezdy::create(framework->gpu());
    }
    if (framework) {
        Hvezdy::sInstance->setX(framework->stage().stageWidth() / 2);
        Hvezdy::sInstance->setY(framework->stage().stageHeight() / 2);
    }
    return Hvezdy::sInstance;
}

std::shared_ptr<Hvezdy> Hvezdy::create(platform::GpuContext& context) {
    auto stars = std::make_shared<Hvezdy>(Passkey{}, context);
    // The listener is added here and not in the constructor, because a weak pointer can be taken
    // only once a shared pointer owns the object. Holding it weakly keeps the listener from
    // prolonging the star field's life.
    std::weak_ptr<Hvezdy> weak = stars;
    stars->mListenerTag = nextListenerTag();
    context.addContextListener(platform::ListenerId{&sValues, stars->mListenerTag}, 0, [weak] {
        if (std::shared_ptr<Hvezdy> alive = weak.lock(); alive && alive->mListening)
            alive->onContextCreated();
    });
    stars->mListening = true;
    return stars;
}

Hvezdy::Hvezdy(Passkey, platform::GpuContext& context) : mContext(context) {
    const std::optional<TimelineMemoryBlock> vertices = Assets::getSoundRAWMemory(kVertexBlockName);
    if (!vertices) missing(kVertexBlockName);
    const std::optional<TimelineMemoryBlock> indices = Assets::getSoundRAWMemory(kIndexBlockName);
    if (!indices) missing(kIndexBlockName);
    memVertexData = *vertices;
    memIndexData = *indices;
    // Three u16 indices take 6 bytes, and a remainder is dropped: 20 bytes give 3 triangles.
    mNumTriangles = static_cast<std::int32_t>(memIndexData.length() / 6);
    // Looked up first, so an unknown name ends in the error that names the input before the
    // texture is requested.
    if (Assets::mImageNameIDs.find(kTextureName) == Assets::mImageNameIDs.end()) missing(kTextureName);
    mTexture = Assets::getSubTexture(kTextureName);
    if (!mTexture || !mTexture->root()) missing(kTextureName);

    // The mesh is checked once here, before any of it reaches the GPU.
    const platform::MemoryHeap& heap = Assets::heap();
    // The loop below reads the heap through these ranges, so both ends must lie inside it and in
    // order.
    if (memVertexData.tail() > heap.capacity() || memVertexData.tail() < memVertexData.head())
        missing(kVertexBlockName);
    if (memIndexData.tail() > heap.capacity() || memIndexData.tail() < memIndexData.head())
        missing(kIndexBlockName);
    // A vertex takes 8 × 4 = 32 bytes: a block of 96 bytes holds 3 vertices, and the highest index
    // allowed is 2.
    const std::uint32_t vertexCount = memVertexData.length() / (kFloatsPerVertex * 4);
    const std::uint32_t indexCount = static_cast<std::uint32_t>(mNumTriangles) * 3;
    for (std::uint32_t i = 0; i < indexCount; ++i) {
        const std::uint16_t index = heap.u16(memIndexData.head() + 2 * i);
        if (index >= vertexCount)
            throw std::runtime_error("[Hvezdy] star index " + std::to_string(index) +
                                     " at or above vertex count " + std::to_string(vertexCount));
    }

    reset();
    buildBuffers();
    registerProgram(mContext);
    // Read once, when the star field is made; a later change of scene or of its scale does not
    // alter baseScale here. Without a scene that is a display object it is 1.
    auto* scene = dynamic_cast<platform::DisplayObject*>(Global::currentScene.get());
    baseScale = scene ? scene->scaleX() : 1;
    setPivotX(1500);
    setPivotY(1500);
}

// Defined here because the header only forward-declares the buffer classes, and unique_ptr needs
// their full types to delete them.
Hvezdy::~Hvezdy() = default;

void Hvezdy::resetForTests() {
    if (sInstance) sInstance->mListening = false;
    sInstance.reset();
    mTexture.reset();
    speed = sDefaultSpeed;
    rotSpeed = sDefaultRotSpeed;
    sConstants = {1, 1, 1, 1};
}

void Hvezdy::buildBuffers() {
    mContext.require();
    mVertexBuffer.reset();
    mIndexBuffer.reset();
    const platform::MemoryHeap& heap = Assets::heap();
    const int vertexCount = static_cast<int>(memVertexData.length() / (kFloatsPerVertex * 4));
    const int indexCount = static_cast<int>(memIndexData.length() / 2);
    // An empty block leaves its buffer null, which render() takes as nothing to draw.
    if (vertexCount > 0) {
        mVertexBuffer = platform::VertexBuffer::create(mContext, vertexCount, kFloatsPerVertex);
        mVertexBuffer->upload(heap.data() + memVertexData.head(),
                              static_cast<std::size_t>(vertexCount) * kFloatsPerVertex * 4);
    }
    if (indexCount > 0) {
        mIndexBuffer = platform::IndexBuffer::create(mContext, indexCount);
        mIndexBuffer->upload(heap.data() + memIndexData.head(), static_cast<std::size_t>(indexCount) * 2);
    }
}

void Hvezdy::onContextCreated() {
    // The heap blocks must still hold the mesh at this point, since the buffers are filled from
    // them again.
    buildBuffers();
    registerProgram(mContext);
}

void Hvezdy::registerProgram(platform::GpuContext& context) {
    if (context.hasProgram(PROGRAM_NAME)) return;
    context.registerProgram(PROGRAM_NAME, kVertexProgram, kFragmentProgram);
}

// ------------------------------------------------------------------------------- placing

void Hvezdy::reset() {
    speed = sDefaultSpeed;
    rotSpeed = sDefaultRotSpeed;
    centerX = sDefaultCenterX;
    centerY = sDefaultCenterY;
    setVisible(true);
}

void Hvezdy::update(double /*pt*/, double scX, double scY, double tx, double ty, double scalePercent) {
    // The turn is a fixed step per call, whatever time has passed, so its pace follows how often
    // update() is called.
    setRotation(rotation() + rotSpeed);
    const double k = 1 + scalePercent * 0.05;
    // Must come before the placing, which reads the new scale back. Example with baseScale 1, scX
    // 1, scalePercent 2 and tx 100: k and the scale are 1.1, the centre gives 860 × 1.1 = 946, the
    // camera gives 935 - 850 + 5 = 90, and x becomes 1036.
    setScale(baseScale + scalePercent * 0.05);
    setX(centerX * scaleX() + (850 * k - 850 + tx * 0.05) * scX);
    setY(centerY * scaleY() + (600 * k - 600 + ty * 0.05) * scY);
}

// ------------------------------------------------------------------------------- drawing

void Hvezdy::dispose() {
    // The flag is tested before it is cleared, so a second dispose does not remove the listener
    // again.
    if (mListening) mContext.removeContextListener(platform::ListenerId{&sValues, mListenerTag});
    mListening = false;
    mVertexBuffer.reset();
    mIndexBuffer.reset();
    platform::DisplayObject::dispose();
}

void Hvezdy::getBounds(const platform::DisplayObject*, platform::Rectangle& out) const {
    out.setTo(0, 0, 0, 0);
}

void Hvezdy::render(platform::Painter& painter, double) {
    painter.flush();
    painter.context().require();
    // The stars replace what lies below them; no alpha reaches them.
    painter.setBlendFactors(platform::BlendFactor::One, platform::BlendFactor::Zero);
    painter.setProgram(PROGRAM_NAME);
    // Advanced before the check below, so time runs on even when nothing can be drawn. The default
    // speed adds 20 × 2.5e-7 = 0.000005 a draw; the sum is kept in double so that such small steps
    // are not lost as it grows.
    sConstants[1] += 20 * speed;
    if (!mVertexBuffer || !mIndexBuffer || !mVertexBuffer->isValid() || !mIndexBuffer->isValid() || !mTexture)
        return;
    // Example of the shader's use of the second value: at time 1, a star with phase 0.25 and rate
    // 0.5 has gone 0.75 of its path, so from yStart 0 to yEnd 200 it stands at 150. When the
    // fraction wraps to 0 it is back at yStart.
    const float constants[4] = {static_cast<float>(sConstants[0]), static_cast<float>(sConstants[1]),
                                static_cast<float>(sConstants[2]), static_cast<float>(sConstants[3])};
    painter.setVertexConstants(0, constants, 1);
    // The matrix takes constants 1 to 4, after the time in constant 0; together they fill the
    // shader's vc[5].
    painter.setVertexConstantsFromMatrix(1, painter.mvpMatrix(), true);
    painter.setTextureAt(1, mTexture->root(), platform::TextureSmoothing::Bilinear);
    // The slots match the shader's layout locations, and the offsets count floats within a vertex:
    // position at 0, uv at 2, path at 4, motion at 6. A change to the vertex layout must be made
    // in both places.
    painter.setVertexBufferAt(0, mVertexBuffer.get(), 0, platform::VertexFormat::Float2);
    painter.setVertexBufferAt(1, mVertexBuffer.get(), 2, platform::VertexFormat::Float2);
    painter.setVertexBufferAt(2, mVertexBuffer.get(), 4, platform::VertexFormat::Float2);
    painter.setVertexBufferAt(3, mVertexBuffer.get(), 6, platform::VertexFormat::Float2);
    painter.drawTriangles(*mIndexBuffer, 0, mNumTriangles);
    // Unbinds the four attributes and the texture, so that later draws do not inherit them.
    painter.setVertexBufferAt(0, nullptr);
    painter.setVertexBufferAt(1, nullptr);
    painter.setTextureAt(1, nullptr);
    painter.setVertexBufferAt(2, nullptr);
    painter.setVertexBufferAt(3, nullptr);
}

// The pointer only selects this overload, as both values are static. Any other name gives an empty
// property.
platform::TweenProperty tweenProperty(Hvezdy::StarValues*, std::string_view name) {
    if (name == "speed") return platform::TweenProperty::of(Hvezdy::speed);
    if (name == "rotSpeed") return platform::TweenProperty::of(Hvezdy::rotSpeed);
    return {};
}

} // namespace pellimor
