// End to end on the GPU: 10,000 textured quads of one 64 x 64 texture drawn at 1280 x 720 on SDL's
// offscreen driver (OpenGL ES on Mesa), one pixel read back a frame so that each frame finishes,
// by the painter and, in the same run and alternating with it, by SDL_Renderer drawing the same
// quads with SDL_RenderGeometry, both sampling bilinearly. "ratio_to_baseline" is the painter's time
// over SDL_Renderer's.
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Picture.h"
#include "platform/gpu/Texture.h"
#include "support/GpuFixtures.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1280, kHeight = 720, kQuads = 10000, kSide = 64;
constexpr float kQuadSize = 16;

// Columns step 12.6 pixels while quads are 16 wide, so neighbours overlap and a later quad covers
// part of an earlier one. The last column starts at 99 * 12.6 = 1247.4 and ends at 1263.4, inside
// the 1280 pixel width.
float quadX(int i) {
    return static_cast<float>(i % 100) * 12.6f;
}
float quadY(int i) {
    // The integer division picks the row: quad 9999 is in row 99, at y = 693, and ends at 709 of
    // 720.
    return static_cast<float>(i / 100) * 7.0f;
}

platform::Picture picture() {
    return testsupport::makePicture(kSide, kSide, [](int x, int y) {
        // With a side of 64, x * 4 and y * 4 reach at most 252, so each stays within its own byte.
        return (static_cast<std::uint32_t>(x * 4) << 24) | (static_cast<std::uint32_t>(y * 4) << 16) | 0x80FFu;
    });
}

// The texture is declared after the context, so it is released first. When no context can be made,
// gpu stays null, and frame() must not be called.
struct Engine {
    std::unique_ptr<platform::GpuContext> gpu;
    std::shared_ptr<platform::Texture> texture;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    explicit Engine(std::string& error) {
        gpu = testsupport::makeGlContext(kWidth, kHeight, error);
        if (!gpu) return;
        // makeGlContext leaves its window and context current. They are kept here because the
        // peer's renderer makes another context current, and frame() has to switch back before
        // drawing.
        window = SDL_GL_GetCurrentWindow();
        context = SDL_GL_GetCurrentContext();
        texture = platform::Texture::fromPicture(*gpu, picture());
    }
    void frame() {
        SDL_GL_MakeCurrent(window, context); // SDL_Renderer's context was current
        platform::RenderBackend& be = gpu->backend();
        platform::Painter& p = gpu->painter();
        be.clear(0, 0, 0, 1);
        p.setProjection(kWidth, kHeight, 0, 0, kWidth, kHeight);
        platform::Matrix m;
        for (int i = 0; i < kQuads; ++i) {
            // The quad is given in local coordinates from 0 to 16, so its place on screen comes
            // from this translation alone and must be set before each quad is batched.
            m.setTo(1, 0, 0, 1, quadX(i), quadY(i));
            p.setModelViewMatrix(m);
            p.batchTexturedQuad(*texture, platform::TextureSmoothing::Bilinear, false, 0, 0, kQuadSize,
                                kQuadSize, 0, 0, 1, 1, 1.0);
        }
        // Quads still held in the batch have to be submitted before the pixel is read, or the
        // timed frame would leave out their drawing.
        p.flush();
        std::uint8_t pixel[4];
        be.readPixels(0, 0, 1, 1, pixel);
        benchmark::DoNotOptimize(pixel[0]);
    }
};

struct Peer {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::string name;

    // A failure at either step leaves renderer null and the reason in error. The destructor still
    // runs after the early return and frees a window made without a renderer.
    explicit Peer(std::string& error) {
        window = SDL_CreateWindow("peer", 0, 0, kWidth, kHeight, SDL_WINDOW_HIDDEN);
        if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) {
            error = SDL_GetError();
            return;
        }
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0) name = info.name;
        const platform::Picture pic = picture();
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, kSide, kSide);
        SDL_UpdateTexture(texture, nullptr, pic.rgba.data(), kSide * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // SDL_Renderer samples nearest texels unless told otherwise; the painter's quads sample
        // bilinearly, so the peer does too (the same pixels, the same work per pixel).
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        vertices.resize(static_cast<std::size_t>(kQuads) * 4);
        // Corners run top left, top right, bottom left, bottom right, so each quad is two
        // triangles sharing the edge 1-2. Quad 1 gives 4, 5, 6 and 5, 7, 6. The indices never
        // change, so they are built once.
        for (int q = 0; q < kQuads; ++q)
            for (int k : {0, 1, 2, 1, 3, 2})
                indices.push_back(q * 4 + k);
    }
    ~Peer() {
        // Destroying a renderer also frees its textures, so the texture has to go first.
        if (texture) SDL_DestroyTexture(texture);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    void frame() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        const SDL_Color white{255, 255, 255, 255};
        // The vertices are rewritten every frame, so the peer's time includes building geometry,
        // as the painter's includes batching.
        for (int i = 0; i < kQuads; ++i) {
            const float x = quadX(i), y = quadY(i);
            SDL_Vertex* v = vertices.data() + static_cast<std::size_t>(i) * 4;
            v[0] = {{x, y}, white, {0, 0}};
            v[1] = {{x + kQuadSize, y}, white, {1, 0}};
            v[2] = {{x, y + kQuadSize}, white, {0, 1}};
            v[3] = {{x + kQuadSize, y + kQuadSize}, white, {1, 1}};
        }
        SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()));
        SDL_Rect one{0, 0, 1, 1};
        std::uint8_t pixel[4];
        // SDL queues render commands, and this read flushes them. Nothing is presented, so without
        // it the queued quads would not be drawn within the timed frame.
        SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ABGR8888, pixel, 4);
        benchmark::DoNotOptimize(pixel[0]);
    }
};

double since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void BM_TexturedQuadsAgainstSdlRenderer(benchmark::State& state) {
    std::string error;
    // The engine comes before the peer so that the context it records is its own.
    Engine engine(error);
    if (!engine.gpu) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    Peer peer(error);
    if (!peer.renderer) {
        state.SkipWithError(("no SDL renderer: " + error).c_str());
        return;
    }
    engine.frame(); // warm up: programs, buffers, first uploads
    peer.frame();
    double painter = 0, sdl = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        engine.frame();
        painter += since(t0);
        t0 = std::chrono::steady_clock::now();
        peer.frame();
        sdl += since(t0);
    }
    const auto frames = static_cast<double>(state.iterations());
    state.SetLabel("peer: SDL_Renderer " + peer.name);
    // The sums are in seconds. With 3.0 and 2.0 over 200 iterations, the counters show 15 ms, 10
    // ms and a ratio of 1.5; below 1 the painter is the faster.
    state.counters["painter_ms"] = painter * 1e3 / frames;
    state.counters["sdl_renderer_ms"] = sdl * 1e3 / frames;
    state.counters["ratio_to_baseline"] = painter / sdl;
}
// Wall time counts the waits for the GPU, which CPU time can miss. The benchmark's own time per
// iteration covers both frames together; only the counters separate them.
BENCHMARK(BM_TexturedQuadsAgainstSdlRenderer)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
