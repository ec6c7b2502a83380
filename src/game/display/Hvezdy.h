#pragma once
#include "display/TimelineMemoryBlock.h"
#include "platform/animation/TweenProperty.h"
#include "platform/display/DisplayObject.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {
class GpuContext;
class IndexBuffer;
class SubTexture;
class VertexBuffer;
} // namespace platform

namespace pellimor {

// The star field: one background layer for the run, a mesh of small textured triangles that turns
// about its pivot while every star slides along its own vertical path and starts again at the other
// end. The sliding is computed on the GPU by the program "Hvezdy" from one time value that grows at
// every draw; turning, scaling and placing follow the scene camera through update().
//
// The mesh comes from the shared pack's raw blocks "Univerzal/HvezdyVB" (vertices of eight floats:
// x, y, u, v, yStart, yEnd, phase, rate) and "Univerzal/HvezdyIB" (u16 indices, three a triangle),
// the texture from the atlas holding "Univerzal/Hvezdy/H0". Missing inputs, or an index at or above
// the vertex count, raise an error that names them.
class Hvezdy : public platform::DisplayObject {
    struct Passkey {};

public:
    static constexpr const char* PROGRAM_NAME = "Hvezdy";
    static constexpr const char* kVertexBlockName = "Univerzal/HvezdyVB";
    static constexpr const char* kIndexBlockName = "Univerzal/HvezdyIB";
    static constexpr const char* kTextureName = "Univerzal/Hvezdy/H0";
    static constexpr double sDefaultCenterX = 860;
    static constexpr double sDefaultCenterY = -800;
    static constexpr double sDefaultSpeed = 2.5e-7;
    static constexpr double sDefaultRotSpeed = 0.0006;
    static constexpr int kFloatsPerVertex = 8;

    // The target under which tweens animate the class-wide values "speed" and "rotSpeed".
    struct StarValues {};
    static StarValues* values() { return &sValues; }

    // The star time advances by 20 × speed at every draw; rotSpeed is added to the rotation at every
    // update. Scenes read and write both at any time, also through tweens.
    static double speed;
    static double rotSpeed;
    // Vertex constant 0; its second component is the star time, which starts at 1 and is never reset
    // during the run (kept in double precision here, the program reads it in highp).
    static std::array<double, 4> sConstants;
    static std::shared_ptr<platform::SubTexture> mTexture;
    static double defaultSpeed() { return sDefaultSpeed; }

    // Made by Assets::getHvezdy. Needs the shared pack's raw blocks and texture, and a GPU context.
    Hvezdy(Passkey, platform::GpuContext& context);
    ~Hvezdy() override;
    static std::shared_ptr<Hvezdy> create(platform::GpuContext& context);
    // The star field of the run, if made. Dropped by resetForTests only.
    static const std::shared_ptr<Hvezdy>& current() { return sInstance; }
    // Drops the star field and returns the class-wide values to their start. Tests only.
    static void resetForTests();

    void center(double x, double y) {
        centerX = x;
        centerY = y;
    }
    // speed, rotSpeed, centre and visibility back to their defaults; the star time, rotation, scale
    // and pivot stay.
    void reset();
    // Turns by rotSpeed, scales to baseScale + scalePercent × 0.05 and places the layer by its centre
    // and the camera (pt is not used).
    void update(double pt, double scX, double scY, double tx, double ty, double scalePercent);

    // Stops listening for new GPU contexts, frees both buffers, then the display object's dispose.
    void dispose() override;
    // An empty rectangle at the origin, whatever the target space.
    void getBounds(const platform::DisplayObject* targetSpace, platform::Rectangle& out) const override;
    void render(platform::Painter& painter, double parentAlpha) override;

    // Registers the program with the context unless it holds one of that name.
    static void registerProgram(platform::GpuContext& context);

    double centerX = sDefaultCenterX;
    double centerY = sDefaultCenterY;
    double baseScale = 1;

    int numTriangles() const { return mNumTriangles; }
    const platform::VertexBuffer* vertexBuffer() const { return mVertexBuffer.get(); }
    const platform::IndexBuffer* indexBuffer() const { return mIndexBuffer.get(); }

private:
    friend class Assets;
    // Frees the buffers and makes them anew from the raw blocks in the memory heap.
    void buildBuffers();
    void onContextCreated();

    platform::GpuContext& mContext;
    std::int32_t mNumTriangles = 0;
    TimelineMemoryBlock memVertexData;
    TimelineMemoryBlock memIndexData;
    std::unique_ptr<platform::VertexBuffer> mVertexBuffer;
    std::unique_ptr<platform::IndexBuffer> mIndexBuffer;
    bool mListening = false;
    // Its own tag: a later star field at the same address must not be taken for this one.
    std::uintptr_t mListenerTag = 0;

    static StarValues sValues;
    static std::shared_ptr<Hvezdy> sInstance;
};

// "speed" and "rotSpeed" of the star field, for tweens on Hvezdy::values().
platform::TweenProperty tweenProperty(Hvezdy::StarValues* target, std::string_view name);

} // namespace pellimor
