#pragma once
#include "display/ClassPool.h"
#include "platform/display/DisplayObject.h"

#include <cstdint>
#include <memory>

namespace platform {
class GpuContext;
class IndexBuffer;
class VertexBuffer;
} // namespace platform

namespace pellimor {

class AssetsPerLevel;

// A vector shape: a run of coloured triangles in one of its level's shape buffer pairs, drawn with
// the program "TimelineShape2". Vertices are six floats (x, y, r, g, b, a, colour not premultiplied);
// the program scales only their alpha by the render alpha. The buffers belong to the level's record;
// a shape only refers to them. Consecutive shapes whose buffers keep a copy in memory are drawn in
// one draw call.
class TimelineShape2 : public platform::DisplayObject {
public:
    static constexpr const char* PROGRAM_NAME = "TimelineShape2";
    static constexpr int kPoolCapacity = 512;
    static constexpr int kFloatsPerVertex = 6;

    TimelineShape2(std::shared_ptr<AssetsPerLevel> perLevelData, int bufferNumber,
                   std::uint32_t firstIndex = 0, std::uint32_t numTriangles = 1);
    ~TimelineShape2() override;

    // The reset hook for pooled display objects, then what the constructor does.
    TimelineShape2& reset(std::shared_ptr<AssetsPerLevel> perLevelData, int bufferNumber,
                          std::uint32_t firstIndex = 0, std::uint32_t numTriangles = 1);
    // The shape pooled last, reset, else a new one.
    static std::shared_ptr<TimelineShape2> fromPool(std::shared_ptr<AssetsPerLevel> perLevelData,
                                                    int bufferNumber, std::uint32_t firstIndex = 0,
                                                    std::uint32_t numTriangles = 1);
    // Takes the shape off its parent (without disposing it), drops its references, and keeps it
    // when fewer than 512 are pooled.
    static void toPool(const std::shared_ptr<TimelineShape2>& shape);
    static int poolSize() { return sPool.size(); }
    // Empties the class pool. Tests only.
    static void resetForTests();

    // Drops the record and both buffers, then the display object's dispose.
    void completeDispose();
    // Takes the buffer pair of its number from the record again (after a restore rebuilt them).
    void updateBuffers();

    // x -100, y -100, 200 by 200, whatever the target space; hits use the same box.
    void getBounds(const platform::DisplayObject* targetSpace, platform::Rectangle& out) const override;
    void render(platform::Painter& painter, double parentAlpha) override;

    // Registers the program with the current framework's GPU context unless it holds one of that
    // name already (a new context forgets its programs).
    static void registerPrograms();
    static void registerPrograms(platform::GpuContext& context);

    const std::shared_ptr<AssetsPerLevel>& perLevelData() const { return mPerLevelData; }
    const std::shared_ptr<platform::VertexBuffer>& vertexBuffer() const { return mVertexBuffer; }
    const std::shared_ptr<platform::IndexBuffer>& indexBuffer() const { return mIndexBuffer; }
    int bufferNumber() const { return mBufferNumber; }

    std::uint32_t firstIndex = 0;
    std::uint32_t numTriangles = 1;

protected:
    void localBounds(platform::Rectangle& out) const override;

private:
    void take(std::shared_ptr<AssetsPerLevel> perLevelData, int bufferNumber, std::uint32_t first,
              std::uint32_t triangles);

    std::shared_ptr<platform::IndexBuffer> mIndexBuffer;
    std::shared_ptr<platform::VertexBuffer> mVertexBuffer;
    std::shared_ptr<AssetsPerLevel> mPerLevelData;
    std::int32_t mBufferNumber = 0;

    // The program's handle and the version of the context's programs it was looked up in.
    struct ProgramLookup {
        std::uint64_t version = 0;
        std::uint32_t handle = 0;
    };
    static ProgramLookup sProgram;
    static ClassPool<TimelineShape2, kPoolCapacity> sPool;
};

} // namespace pellimor
