// Loading a synthetic expansion archive of about 64 MiB (sprite definitions, raw data blocks, image
// names and a packed assets block, a few compressed textures) through preloadFiles on the null
// backend, against reading the same bytes from the file into a buffer kept from run to run (and,
// for the first load of a run, into a buffer made for the read). Reports the throughputs and ratios.
#include "Main.h"
#include "com/brackenfold/AndroidCommon.h"
#include "com/brackenfold/AndroidPermissions.h"
#include "com/brackenfold/GoogleExtension.h"
#include "core/Assets.h"
#include "display/Debug.h"
#include "packer/ArchiveWriter.h"
#include "packer/PackWriter.h"
#include "packer/PackedAssetsWriter.h"
#include "packer/Picture.h"
#include "packer/TextureEncoding.h"
#include "packer/TimelineSectionWriter.h"
#include "platform/display/Framework.h"
#include "platform/display/Image.h"
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/NullBackend.h"
#include "platform/gpu/SubTexture.h"
#include "platform/heap/MemoryHeap.h"
#include "platform/native/ScriptedExtensionHost.h"
#include "platform/runtime/HeadlessRuntime.h"
#include "trace.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace pellimor;

constexpr const char* kPackage = "com.brackenfold.bench";

std::vector<packer::Bytes> syntheticPacks() {
    std::vector<packer::Bytes> packs;
    // Compressed textures: eight 1024 x 1024 DXT5 atlases (1 MiB each).
    packer::PackWriter textures;
    textures.useLevel("Bench");
    const packer::Bytes ktx =
        packer::encodeKtx(packer::Picture::gradient(1024, 1024, {0, 0, 0, 255}, {255, 128, 0, 255}),
                          packer::TextureFormat::Dxt5);
    for (int i = 0; i < 8; ++i)
        textures.compressedTexture("Atlas" + std::to_string(i), ktx);
    packs.push_back(textures.bytes());

    // Sprite definitions: 2,900 of 8 KiB, their names, and sound groups.
    packer::PackWriter sprites;
    sprites.useLevel("Bench");
    packer::TimelineSectionWriter section;
    packer::Bytes definition(8192, 0x21);
    definition[0] = 2;
    definition[1] = 0;
    for (std::uint16_t id = 0; id < 2900; ++id) {
        section.timelineObject(id, definition);
        section.name(id, "Sprite" + std::to_string(id));
    }
    sprites.timelineData(section);
    // Images cut from the first atlas, and their names.
    packer::PackedAssetsWriter block;
    std::vector<packer::PackWriter::ImageName> names;
    for (std::uint16_t id = 0; id < 4000; ++id) {
        block.defineImage(id, static_cast<std::uint16_t>(id % 64 * 16),
                          static_cast<std::uint16_t>(id / 64 * 16), 16, 16);
        names.push_back({"Bench/Image" + std::to_string(id), static_cast<std::int16_t>(id)});
    }
    sprites.packedAssets("Atlas0", block).imageNames(names);
    packs.push_back(sprites.bytes());

    // Raw data blocks: 32 of 1 MiB.
    packer::PackWriter raw;
    raw.useLevel("Bench");
    const packer::Bytes data(1u << 20, 0x5A);
    for (int i = 0; i < 32; ++i)
        raw.defineSoundRaw("Block" + std::to_string(i), data);
    packs.push_back(raw.bytes());
    return packs;
}

struct BenchWorld {
    platform::HeadlessRuntime rt;
    std::filesystem::path dir;
    std::filesystem::path archive;
    std::uint64_t bytes = 0;
    std::size_t packs = 0;
    std::unique_ptr<platform::ScriptedExtensionHost> host;
    std::unique_ptr<platform::GpuContext> gpu;
    std::unique_ptr<platform::Framework> framework;
    std::unique_ptr<Main> main;

    BenchWorld() {
        dir =
            std::filesystem::temp_directory_path() / ("pellimor-bench-assets-" + std::to_string(::getpid()));
        archive = dir / "external" / "Android" / "obb" / kPackage /
                  (std::string("main.2033000.") + kPackage + ".obb");
        std::filesystem::create_directories(archive.parent_path());
        packer::ArchiveWriter writer;
        const std::vector<packer::Bytes> list = syntheticPacks();
        for (std::size_t i = 0; i < list.size(); ++i)
            writer.add("P" + std::to_string(i), list[i]);
        packs = list.size();
        writer.writeFile(archive);
        bytes = std::filesystem::file_size(archive);

        host = std::make_unique<platform::ScriptedExtensionHost>(
            rt.completions(), std::vector<std::string>{std::string(AndroidCommon::EXTENSION_ID),
                                                       std::string(AndroidPermissions::EXTENSION_ID),
                                                       std::string(GoogleExtension::EXTENSION_ID)});
        host->answer(GoogleExtension::EXTENSION_ID, "getPackageName", std::string(kPackage));
        host->answer(GoogleExtension::EXTENSION_ID, "getExternalStorageDirectory",
                     (dir / "external").string());
        rt.directories().setApplicationStorage(dir / "app");
        gpu = std::make_unique<platform::GpuContext>(std::make_unique<platform::NullBackend>(256, 256),
                                                     &rt.completions());
        framework = std::make_unique<platform::Framework>(rt, *gpu);
        main = std::make_unique<Main>(rt);
        setTraceSink([](const std::string&) {});
        Debug::setConsoleSink([](std::string_view) {});
        Assets::heap().setCapacity(128u << 20);
    }
    ~BenchWorld() {
        Assets::resetForTests();
        platform::Image::clearPool();
        platform::SubTexture::clearPool();
        Main::resetForTests();
        main.reset();
        AndroidCommon::resetForTests();
        AndroidPermissions::resetForTests();
        GoogleExtension::resetForTests();
        host.reset();
        framework.reset();
        gpu.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // One whole preload: every pack read, every upload completed, the preload ended.
    void preloadAll() {
        bool done = false;
        for (std::size_t i = 0; i < packs; ++i)
            Assets::addAssetFileToPreloadQue("P" + std::to_string(i));
        Assets::instance().preloadFiles([&] { done = true; });
        for (int i = 0; i < 10000 && !done; ++i) {
            rt.advanceClock(16);
            rt.runFrame();
        }
        if (!done) throw std::runtime_error("the preload did not end");
    }
    // Empties the registry and makes the next heap, outside the timed part.
    void reset() {
        Assets::resetForTests();
        platform::Image::clearPool();
        platform::SubTexture::clearPool();
        Main::resetForTests();
        Assets::heap();
    }

    std::vector<char> readBuffer;
    std::size_t readFile() {
        std::ifstream in(archive, std::ios::binary);
        readBuffer.resize(bytes);
        in.read(readBuffer.data(), static_cast<std::streamsize>(readBuffer.size()));
        return static_cast<std::size_t>(in.gcount());
    }
    // The same read into a buffer made for it (uninitialised, as the heap's bytes are), whose pages
    // the kernel provides as the read first writes them, as it does for a fresh heap's.
    std::size_t readFileIntoFreshBuffer() {
        std::ifstream in(archive, std::ios::binary);
        auto buffer = std::make_unique_for_overwrite<char[]>(bytes);
        in.read(buffer.get(), static_cast<std::streamsize>(bytes));
        benchmark::DoNotOptimize(buffer.get());
        return static_cast<std::size_t>(in.gcount());
    }
};

void BM_PreloadArchiveAgainstReadingIt(benchmark::State& state) {
    BenchWorld world;
    double preloadSeconds = 0, readSeconds = 0, freshReadSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        world.preloadAll();
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(world.readFile());
        auto t2 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(world.readFileIntoFreshBuffer());
        auto t3 = std::chrono::steady_clock::now();
        preloadSeconds += std::chrono::duration<double>(t1 - t0).count();
        readSeconds += std::chrono::duration<double>(t2 - t1).count();
        freshReadSeconds += std::chrono::duration<double>(t3 - t2).count();
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    const double mib =
        static_cast<double>(world.bytes) / (1u << 20) * static_cast<double>(state.iterations());
    state.counters["archive_MiB"] = static_cast<double>(world.bytes) / (1u << 20);
    state.counters["preload_MiB_per_s"] = mib / preloadSeconds;
    state.counters["read_MiB_per_s"] = mib / readSeconds;
    state.counters["preload_to_read_ratio"] = (mib / preloadSeconds) / (mib / readSeconds);
    // Against a read that also meets fresh pages: what the preload adds to the kernel's first touch.
    state.counters["preload_to_fresh_read_ratio"] = freshReadSeconds / preloadSeconds;
}
BENCHMARK(BM_PreloadArchiveAgainstReadingIt)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same preload into a heap that an earlier load already used, its level unloaded in between: the
// case of every level load but the first of a run, whose heap pages are already in memory.
void BM_PreloadAgainIntoAUsedHeap(benchmark::State& state) {
    BenchWorld world;
    world.preloadAll();
    double preloadSeconds = 0, readSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Assets::unloadLevel("Bench");
        state.ResumeTiming();
        auto t0 = std::chrono::steady_clock::now();
        world.preloadAll();
        auto t1 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(world.readFile());
        auto t2 = std::chrono::steady_clock::now();
        preloadSeconds += std::chrono::duration<double>(t1 - t0).count();
        readSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    state.counters["preload_to_read_ratio"] = readSeconds / preloadSeconds;
}
BENCHMARK(BM_PreloadAgainIntoAUsedHeap)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
