/*
 * Draws a range of triangles from a vertex and index buffer pair held by the level's data, and
 * recycles the shape objects through a class pool. New and recycled shapes both go through take,
 * which looks up the pair by number and stores the range; completeDispose lets go of the buffers
 * when a shape is given back. render needs the program that registerPrograms puts into the GPU
 * context, and shares its cached handle between all shapes.
 */
#include "display/TimelineShape2.h"

#include "core/AssetsPerLevel.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Framework.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/IndexBuffer.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/VertexBuffer.h"

#include <stdexcept>
#include <string>

namespace pellimor {

TimelineShape2::ProgramLookup TimelineShape2::sProgram;
ClassPool<TimelineShape2, TimelineShape2::kPoolCapacity> TimelineShape2::sPool;

namespace {
// The position through the model-view-projection rows in vc[0..3]; the vertex colour with its alpha
// scaled by vc[4] (1, 1, 1, render alpha).
const char* kVertexProgram = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
uniform vec4 vc[5];
out vec4 vColor;
void main() {
    vec4 p = vec4(aPosition, 0.0, 1.0);
    gl_Position = vec4(dot(vc[0], p), dot(vc[1], p), dot(vc[2], p), dot(vc[3], p));
    vColor = aColor * vc[4];
}
)";

// No texture is involved: each pixel gets the colour interpolated between the triangle's vertices,
// its alpha already scaled by the vertex program.
const char* kFragmentProgram = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";
} // namespace

TimelineShape2::TimelineShape2(std::shared_ptr<AssetsPerLevel> perLevelData, int bufferNumber,
                               std::uint32_t first, std::uint32_t triangles) {
    take(std::move(perLevelData), bufferNumber, first, triangles);
}

TimelineShape2::~TimelineShape2() = default;

void TimelineShape2::take(std::shared_ptr<AssetsPerLevel> perLevelData, int bufferNumber, std::uint32_t first,
                          std::uint32_t triangles) {
    mPerLevelData = std::move(perLevelData);
    mBufferNumber = bufferNumber;
    // The lookup reads mPerLevelData and mBufferNumber, so both must be set before this call.
    updateBuffers();
    firstIndex = first;
    numTriangles = triangles;
}

TimelineShape2& TimelineShape2::reset(std::shared_ptr<AssetsPerLevel> perLevelData, int bufferNumber,
                                      std::uint32_t first, std::uint32_t triangles) {
    resetForReuse();
    setInPool(false);
    take(std::move(perLevelData), bufferNumber, first, triangles);
    return *this;
}

std::shared_ptr<TimelineShape2> TimelineShape2::fromPool(std::shared_ptr<AssetsPerLevel> perLevelData,
                                                         int bufferNumber, std::uint32_t first,
                                                         std::uint32_t triangles) {
    if (std::shared_ptr<TimelineShape2> shape = sPool.take()) {
        shape->reset(std::move(perLevelData), bufferNumber, first, triangles);
        return shape;
    }
    return std::make_shared<TimelineShape2>(std::move(perLevelData), bufferNumber, first, triangles);
}

void TimelineShape2::toPool(const std::shared_ptr<TimelineShape2>& shape) {
    sPool.give(shape, [](TimelineShape2& s) { s.completeDispose(); });
}

void TimelineShape2::resetForTests() {
    sPool.clear();
    sProgram = {};
}

// Dropping these references keeps a pooled shape from holding on to a level's data and buffers.
// The triangle range keeps its old values until take sets it again; without buffers, render
// returns before using it.
void TimelineShape2::completeDispose() {
    mPerLevelData.reset();
    mIndexBuffer.reset();
    mVertexBuffer.reset();
    dispose();
}

void TimelineShape2::updateBuffers() {
    // Both pointers are cleared first, so that missing level data, a negative number or one past
    // the end of a list leaves null instead of the previous buffer. With three index buffers,
    // numbers 0 to 2 find one and 3 does not. The two lists are checked separately, so one buffer
    // may be found without the other; render then draws nothing.
    mIndexBuffer.reset();
    mVertexBuffer.reset();
    if (!mPerLevelData || mBufferNumber < 0) return;
    const auto n = static_cast<std::size_t>(mBufferNumber);
    if (n < mPerLevelData->indexBuffers.size()) mIndexBuffer = mPerLevelData->indexBuffers[n];
    if (n < mPerLevelData->vertexBuffers.size()) mVertexBuffer = mPerLevelData->vertexBuffers[n];
}

// A fixed rectangle, not one measured from the vertices. The target space is ignored, so the
// result is the same whichever object the caller asks about.
void TimelineShape2::getBounds(const platform::DisplayObject*, platform::Rectangle& out) const {
    out.setTo(-100, -100, 200, 200);
}

void TimelineShape2::localBounds(platform::Rectangle& out) const {
    out.setTo(-100, -100, 200, 200);
}

void TimelineShape2::render(platform::Painter& painter, double parentAlpha) {
    platform::GpuContext& context = painter.context();
    context.require();
    // A buffer pair that is missing or has no storage (a restore under way) draws nothing.
    if (!mVertexBuffer || !mIndexBuffer || !mVertexBuffer->isValid() || !mIndexBuffer->isValid()) return;
    // The program is looked up by name only when the context's programs have changed.
    if (sProgram.version != context.programsVersion())
        sProgram = {context.programsVersion(), context.programHandle(PROGRAM_NAME)};
    // Unlike a missing buffer, a missing program is an error. A zero handle is cached like any
    // other, so the throw repeats for each drawable shape until the context's programs version
    // changes.
    if (!sProgram.handle) throw std::invalid_argument("Unknown program: " + std::string(PROGRAM_NAME));
    // Consecutive shapes go to the GPU together (see Painter::batchTriangles).
    painter.batchTriangles(sProgram.handle, *mVertexBuffer, *mIndexBuffer, static_cast<int>(firstIndex),
                           static_cast<int>(numTriangles), parentAlpha * alpha());
}

void TimelineShape2::registerPrograms() {
    // Without a current framework there is no context to register with, and the call does nothing.
    if (platform::Framework* framework = platform::Framework::current()) registerPrograms(framework->gpu());
}

void TimelineShape2::registerPrograms(platform::GpuContext& context) {
    // A program already registered under the name is left in place, so the call can be repeated on
    // the same context.
    if (context.hasProgram(PROGRAM_NAME)) return;
    context.registerProgram(PROGRAM_NAME, kVertexProgram, kFragmentProgram);
}

} // namespace pellimor
