/*
 * Drives the GPU layer through a NullBackend that records textures, buffers and draw calls, so the
 * tests can read back what was asked of it. The fixture joins a fresh context to a completion
 * queue for each test; asynchronous texture calls report through that queue, so a test drains it
 * before it looks at the result. Losing and creating the context exercises the restoring of
 * textures and the context listeners. Draw tests fill buffers, bind them to the painter under a
 * program and draw, with bounds checked along the way. One plain test reads a KTX container
 * without a context.
 */
#include "platform/gpu/GpuContext.h"
#include "platform/gpu/IndexBuffer.h"
#include "platform/gpu/KtxFile.h"
#include "platform/gpu/MissingContextError.h"
#include "platform/gpu/NullBackend.h"
#include "platform/gpu/Painter.h"
#include "platform/gpu/Texture.h"
#include "platform/gpu/VertexBuffer.h"
#include "platform/runtime/CompletionQueue.h"
#include "support/GpuFixtures.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
// The order of the members matters. The context takes the backend into a unique_ptr and owns it,
// so the raw pointer here serves for looking only. The queue is declared before gpu and thus
// destroyed after it, which keeps the address given to the context valid for as long as the
// context lives.
struct NullGpu : ::testing::Test {
    NullBackend* backend = new NullBackend(320, 240);
    CompletionQueue queue;
    GpuContext gpu{std::unique_ptr<RenderBackend>(backend), &queue};

    // Sizes round up to whole 4 x 4 blocks: 8 x 8 gives 2 * 2 = 4 blocks of 8 bytes. The file is
    // then 64 bytes of header, 4 of level size and 32 of data, 100 in all, and the offsets patched
    // by the tests rely on this layout.
    std::vector<std::uint8_t> dxt1(int w = 8, int h = 8) {
        std::vector<std::uint8_t> blocks;
        for (int i = 0; i < ((w + 3) / 4) * ((h + 3) / 4); ++i)
            testsupport::appendDxt1Block(blocks, 0xF800);
        return testsupport::makeKtx(0x83F0, w, h, blocks);
    }
};
} // namespace

// The bad files differ from a sound one in length or in a single field, so the expected reason
// points at that one change. Reasons are matched as substrings, which leaves the rest of the
// wording free.
TEST_F(NullGpu, MalformedOrUnsupportedCompressedDataCompletesWithAReason) {
    std::vector<std::uint8_t> good = dxt1();
    struct Case {
        std::string name;
        std::vector<std::uint8_t> bytes;
        std::string reason;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}, "not a KTX 1.1 file"});
    // 95 of 100 bytes: the header and the size field are whole, the level's data is 5 bytes short.
    cases.push_back({"truncated", std::vector<std::uint8_t>(good.begin(), good.end() - 5), "truncated"});
    cases.push_back({"cut in the level's size field",
                     std::vector<std::uint8_t>(good.begin(), good.begin() + 66), "truncated"});
    auto wrongSize = good;
    // The low byte of a little-endian count: 32 becomes 9, which does not fit four DXT1 blocks.
    wrongSize[64] = 9; // the level's byte count
    cases.push_back({"level size", wrongSize, "bytes where"});
    auto dxt3 = good;
    // The low byte of the format field turns 0x83F0 into 0x83F2.
    dxt3[28] = 0xF2; // DXT3 is not offered
    cases.push_back({"format", dxt3, "unsupported KTX texture format 0x83F2"});
    auto huge = good;
    // The third byte of the little-endian width at 36: 0x100000 + 8 = 1048584.
    huge[38] = 0x10; // width 1048584
    cases.push_back({"size", huge, "size out of range"});
    auto kv = good;
    kv[60] = 0xFF; // key-value bytes past the end
    kv[61] = 0xFF;
    cases.push_back({"key values", kv, "truncated"});
    for (auto& c : cases) {
        // The expectations inside the callback check nothing if it does not run, so the flag
        // proves that it did.
        bool called = false;
        Texture::createFromCompressedAsync(
            gpu, c.bytes.data(), c.bytes.size(),
            [&](std::shared_ptr<Texture> t, bool ok, const std::string& reason) {
                called = true;
                EXPECT_FALSE(ok) << c.name;
                EXPECT_EQ(t, nullptr) << c.name;
                EXPECT_NE(reason.find(c.reason), std::string::npos) << c.name << ": " << reason;
            });
        queue.drain();
        EXPECT_TRUE(called) << c.name;
    }
    // The sound DXT1 file is refused from here on because of what the backend offers, not because
    // of its bytes.
    backend->setSupportedCompressed(false, true);
    std::string reason;
    Texture::createFromCompressedAsync(gpu, good.data(), good.size(),
                                       [&](auto, bool ok, const std::string& r) { reason = ok ? "ok" : r; });
    queue.drain();
    EXPECT_NE(reason.find("does not offer"), std::string::npos) << reason;
}

TEST_F(NullGpu, UploadIntoAnExistingTextureTakesTheContainersSize) {
    // The texture starts at 4 x 4 and the file holds 16 x 8, so a width of 16 can come from the
    // container alone.
    auto t = Texture::create(gpu, 4, 4, TextureFormat::Dxt1, false);
    t->setRestoreExcluded(true);
    std::vector<std::uint8_t> bytes = dxt1(16, 8);
    std::string result;
    t->uploadCompressedAsync(bytes.data(), bytes.size(),
                             [&](bool ok, const std::string& r) { result = ok ? "ok" : r; });
    // Completion waits for the queue; the callback does not run inside the upload call.
    EXPECT_TRUE(result.empty());
    queue.drain();
    EXPECT_EQ(result, "ok");
    EXPECT_EQ(t->width(), 16);
    EXPECT_TRUE(t->hasContent());
    // A texture gone before its upload completes reports it.
    auto gone = Texture::create(gpu, 4, 4, TextureFormat::Dxt1, false);
    // The result still reads "ok" from the upload above, so the last check also fails if this
    // callback is not called.
    gone->uploadCompressedAsync(bytes.data(), bytes.size(),
                                [&](bool ok, const std::string& r) { result = ok ? "ok" : r; });
    // Drops the test's reference while the upload is pending. The pending work must not keep the
    // texture alive, yet must still report.
    gone.reset();
    queue.drain();
    EXPECT_EQ(result, "the texture was destroyed");
}

TEST_F(NullGpu, NewContextRestoresOwnedTexturesAndLeavesExcludedOnesEmpty) {
    auto pic = testsupport::makePicture(2, 2, [](int, int) { return 0xFF00FFFFu; });
    auto owned = Texture::fromPicture(gpu, pic);
    std::vector<std::uint8_t> bytes = dxt1();
    auto compressed = Texture::create(gpu, 8, 8, TextureFormat::Dxt1, false);
    std::string err;
    ASSERT_TRUE(compressed->uploadCompressed(bytes.data(), bytes.size(), err)) << err;
    auto excluded = Texture::create(gpu, 8, 8, TextureFormat::Dxt1, false);
    excluded->setRestoreExcluded(true);
    ASSERT_TRUE(excluded->uploadCompressed(bytes.data(), bytes.size(), err));
    auto vb = VertexBuffer::create(gpu, 3, 2);

    // Losing the context takes the storage but leaves the objects, which can be asked about their
    // state and throw when used.
    gpu.loseContext();
    EXPECT_FALSE(owned->hasStorage());
    EXPECT_FALSE(vb->isValid());
    EXPECT_EQ(gpu.driverInfo(), "Disposed");
    EXPECT_THROW(gpu.require(), MissingContextError);
    // 16 bytes would fit the buffer's 3 * 2 * 4 = 24, so the exception comes from the missing
    // context and not from the bounds.
    EXPECT_THROW(vb->upload(bytes.data(), 16), MissingContextError);

    ASSERT_TRUE(gpu.createContext());
    EXPECT_TRUE(owned->hasContent());
    EXPECT_TRUE(compressed->hasContent());
    EXPECT_TRUE(excluded->hasStorage());
    EXPECT_FALSE(excluded->hasContent()); // its owner uploads it again
    EXPECT_FALSE(vb->isValid());          // buffers belong to their owners
    EXPECT_EQ(backend->texture(owned->handle())->uploads, 1);
}

// Higher priorities run first, and equal ones in the order they were added: 5 before 6. The
// expected list holds a single pass, so one of the two calls, loss or creation, notifies and the
// other does not.
TEST_F(NullGpu, ContextListenersRunByPriorityAndCanBeRemoved) {
    std::vector<int> order;
    gpu.addContextListener(ListenerId{&order, 1}, 0, [&] { order.push_back(0); });
    gpu.addContextListener(ListenerId{&order, 2}, 5, [&] { order.push_back(5); });
    gpu.addContextListener(ListenerId{&order, 3}, 10, [&] { order.push_back(10); });
    gpu.addContextListener(ListenerId{&order, 3}, 10,
                           [&] { order.push_back(99); }); // same identity: kept once
    gpu.addContextListener(ListenerId{&order, 4}, 5, [&] {
        order.push_back(6);
        gpu.removeContextListener(ListenerId{&order, 1}); // removed while the notice runs: not called
    });
    gpu.loseContext();
    gpu.createContext();
    EXPECT_EQ(order, (std::vector<int>{10, 5, 6}));
}

TEST_F(NullGpu, BuffersRejectDataAndDrawsOutsideTheirBounds) {
    auto vb = VertexBuffer::create(gpu, 4, 6);
    auto ib = IndexBuffer::create(gpu, 6);
    std::vector<float> verts(4 * 6, 0.0f);
    std::vector<std::uint8_t> bytes(reinterpret_cast<std::uint8_t*>(verts.data()),
                                    reinterpret_cast<std::uint8_t*>(verts.data()) + verts.size() * 4);
    // A vertex is 6 floats or 24 bytes, so these 96 bytes are 4 vertices; starting at vertex 1
    // they would need a fifth.
    EXPECT_THROW(vb->upload(bytes.data(), bytes.size(), 1), std::out_of_range);
    vb->upload(bytes.data(), bytes.size() + 3); // a trailing part of a vertex is dropped... and it fits
    EXPECT_THROW(vb->upload(bytes.data(), bytes.size() + 24), std::out_of_range);
    const std::uint16_t idx[] = {0, 1, 2, 1, 3, 7};
    ib->upload(idx, sizeof idx);
    EXPECT_EQ(ib->maxIndex(), 7);
    EXPECT_THROW(VertexBuffer::create(gpu, 0, 2), std::invalid_argument);

    gpu.registerProgram("p", "vs", "fs");
    Painter& p = gpu.painter();
    p.setProgram("p");
    p.setVertexBufferAt(0, vb.get(), 0, VertexFormat::Float2);
    // The offset counts floats: 4 + 4 = 8 floats do not fit in a vertex of 6.
    EXPECT_THROW(p.setVertexBufferAt(1, vb.get(), 4, VertexFormat::Float4), std::out_of_range);
    EXPECT_THROW(p.drawTriangles(*ib), std::out_of_range); // index 7 of a buffer of 4 vertices
    const std::uint16_t fixed[] = {3};
    // Replaces the 7 at position 5, so the indices now held are all below 4.
    ib->upload(fixed, sizeof fixed, 5);
    // The largest index ever written stays the bound: checks are conservative.
    EXPECT_THROW(p.drawTriangles(*ib), std::out_of_range);
    EXPECT_THROW(p.setProgram("missing"), std::invalid_argument);
    EXPECT_THROW(gpu.registerProgram("bad", "#error", "fs"), std::runtime_error);
}

TEST_F(NullGpu, CustomDrawRecordsProgramConstantsAttributesAndBlend) {
    auto vb = VertexBuffer::create(gpu, 4, 6);
    auto ib = IndexBuffer::create(gpu, 6);
    const std::uint16_t idx[] = {0, 1, 2, 1, 3, 2};
    ib->upload(idx, sizeof idx);
    gpu.registerProgram("Hvezdy", "vs", "fs");
    Painter& p = gpu.painter();
    p.setProjection(320, 240, 0, 0, 320, 240);
    p.setProgram("Hvezdy");
    p.setBlendFactors(BlendFactor::One, BlendFactor::Zero);
    const float c[4] = {1, 2, 3, 4};
    p.setVertexConstants(0, c, 1);
    // Each constant register is four floats, so register 1 starts at constants[4]. Passing true
    // lays the matrix out by rows, which puts the translation in the fourth float: x 0 maps to -1
    // and x 320 to 320 * 2 / 320 - 1 = 1.
    p.setVertexConstantsFromMatrix(1, p.mvpMatrix(), true);
    p.setVertexBufferAt(0, vb.get(), 0, VertexFormat::Float2);
    p.setVertexBufferAt(1, vb.get(), 2, VertexFormat::Float4);
    p.drawTriangles(*ib, 0, 2);
    // No flush comes before this check: a custom draw reaches the backend at once, unlike a batch.
    ASSERT_EQ(backend->drawCalls().size(), 1u);
    const auto& d = backend->drawCalls()[0];
    EXPECT_EQ(d.program, gpu.programHandle("Hvezdy"));
    EXPECT_EQ(d.blend, (BlendFactors{BlendFactor::One, BlendFactor::Zero}));
    EXPECT_EQ(d.numTriangles, 2);
    EXPECT_EQ(d.constants[1], 2.0f);
    EXPECT_FLOAT_EQ(d.constants[4], 2.0f / 320); // row 0 of the projection
    EXPECT_FLOAT_EQ(d.constants[7], -1.0f);
    // The offset of 2 floats given to the painter is recorded in bytes.
    EXPECT_EQ(d.attributeOffsets[1], 8);
    EXPECT_EQ(d.attributeBuffers[0], vb->handle());
}

// Each draw sees exactly the attributes bound for it, whether the binding was sent again or kept from
// the draw before: an unbound attribute is gone by the next draw, a batch in between takes the
// attributes for its own vertices and gives them back.
TEST_F(NullGpu, EachDrawSeesTheAttributesBoundForIt) {
    auto vb = VertexBuffer::create(gpu, 4, 6);
    auto other = VertexBuffer::create(gpu, 4, 6);
    auto ib = IndexBuffer::create(gpu, 6);
    const std::uint16_t idx[] = {0, 1, 2, 1, 3, 2};
    ib->upload(idx, sizeof idx);
    gpu.registerProgram("Shape", "vs", "fs");
    auto texture = Texture::create(gpu, 4, 4);
    Painter& p = gpu.painter();
    p.setProjection(320, 240, 0, 0, 320, 240);
    // Flushing first sends out a waiting batch, so the draws are recorded in the order of the
    // calls below. Both attributes are unbound at the end, so a draw without colour must not
    // inherit the one before.
    auto shape = [&](const VertexBuffer* b, bool colour) {
        p.flush();
        p.setProgram("Shape");
        p.setVertexBufferAt(0, b, 0, VertexFormat::Float2);
        if (colour) p.setVertexBufferAt(1, b, 2, VertexFormat::Float4);
        p.drawTriangles(*ib, 0, 2);
        p.setVertexBufferAt(0, nullptr);
        p.setVertexBufferAt(1, nullptr);
    };
    shape(vb.get(), true);
    shape(vb.get(), true);
    shape(vb.get(), false);
    p.batchTexturedQuad(*texture, TextureSmoothing::Bilinear, false, 0, 0, 4, 4, 0, 0, 1, 1, 1.0);
    shape(other.get(), true);
    p.batchTexturedQuad(*texture, TextureSmoothing::Bilinear, false, 0, 0, 4, 4, 0, 0, 1, 1, 1.0);
    p.flush();
    const RenderBackend::Handle h = vb->handle(), o = other->handle();
    // A reference to the backend's own list, which is why it shows a seventh call further down.
    const auto& calls = backend->drawCalls();
    ASSERT_EQ(calls.size(), 6u);
    struct Want {
        RenderBackend::Handle a0, a1;
        int offset1;
    };
    // A zero a0 marks a batch, whose stream handle is not known beforehand.
    const Want want[] = {{h, h, 8}, {h, h, 8}, {h, 0, 0}, {0, 0, 0}, {o, o, 8}, {0, 0, 0}};
    for (std::size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE("draw " + std::to_string(i));
        const auto& d = calls[i];
        if (want[i].a0 == 0) { // a batch of images without colour offset: its own stream at 0..2
            EXPECT_NE(d.attributeBuffers[0], h);
            EXPECT_NE(d.attributeBuffers[0], o);
            EXPECT_EQ(d.attributeBuffers[1], d.attributeBuffers[0]);
            EXPECT_EQ(d.attributeBuffers[2], d.attributeBuffers[0]);
            EXPECT_EQ(d.attributeOffsets[1], 8);
            EXPECT_EQ(d.attributeOffsets[2], 16);
            EXPECT_EQ(d.attributeBuffers[3], 0u);
            continue;
        }
        EXPECT_EQ(d.attributeBuffers[0], want[i].a0);
        EXPECT_EQ(d.attributeBuffers[1], want[i].a1);
        EXPECT_EQ(d.attributeOffsets[1], want[i].offset1);
        // Draw 4 follows a batch that used attribute 2, so this catches a binding left over from
        // it.
        EXPECT_EQ(d.attributeBuffers[2], 0u);
    }
    // The batch's stream is bound at 0..2 now; a custom draw of one attribute leaves 1..3 free.
    shape(vb.get(), false);
    ASSERT_EQ(calls.size(), 7u);
    EXPECT_EQ(calls[6].attributeBuffers[0], h);
    for (int a = 1; a < 4; ++a)
        EXPECT_EQ(calls[6].attributeBuffers[a], 0u) << a;
}

TEST(KtxFile, ReadsLevelsInPlace) {
    std::vector<std::uint8_t> blocks;
    for (int i = 0; i < 4; ++i)
        testsupport::appendDxt5Block(blocks, 0x07E0, 200);
    auto bytes = testsupport::makeKtx(0x83F3, 5, 7, blocks); // 2 x 2 blocks
    KtxFile k;
    std::string error;
    ASSERT_TRUE(KtxFile::parse(bytes.data(), bytes.size(), k, error)) << error;
    EXPECT_EQ(k.format, TextureFormat::Dxt5);
    EXPECT_EQ(k.width, 5);
    EXPECT_EQ(k.levelCount, 1);
    EXPECT_EQ(k.levels[0].size, 64u);
    // The level points into the caller's bytes at 64 + 4, so those bytes must outlive the KtxFile.
    EXPECT_EQ(k.levels[0].data, bytes.data() + 68);
}

TEST_F(NullGpu, ImageFilesDecodeAsynchronouslyIntoTextures) {
    auto pic = testsupport::makePicture(3, 5, [](int x, int) { return x ? 0xFF0000FFu : 0x00000000u; });
    std::vector<std::uint8_t> png;
    std::string error;
    ASSERT_TRUE(pic.encodePng(png, error)) << error;
    std::shared_ptr<Texture> made;
    Texture::createFromImageAsync(gpu, png.data(), png.size(), [&](auto t, bool ok, const std::string& why) {
        EXPECT_TRUE(ok) << why;
        made = t;
    });
    // The texture is handed over by the callback, so it stays null until the queue is drained.
    EXPECT_EQ(made, nullptr);
    queue.drain();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->width(), 3);
    EXPECT_EQ(made->height(), 5);
    EXPECT_TRUE(made->premultipliedAlpha());

    // Into an existing texture of another size; damaged bytes fail with the decoder's reason.
    auto t = Texture::create(gpu, 8, 8);
    std::string result;
    t->uploadImageAsync(png.data(), png.size(),
                        [&](bool ok, const std::string& r) { result = ok ? "ok" : r; });
    queue.drain();
    EXPECT_EQ(result, "ok");
    EXPECT_EQ(t->width(), 3);
    // Half a PNG keeps its signature but loses pixel data, so it fails in decoding.
    png.resize(png.size() / 2);
    t->uploadImageAsync(png.data(), png.size(),
                        [&](bool ok, const std::string& r) { result = ok ? "ok" : r; });
    queue.drain();
    EXPECT_NE(result.find("cannot decode"), std::string::npos) << result;
}
