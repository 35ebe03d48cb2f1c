// QuadBatch's programs on a real GL ES context (SDL's off-screen driver,
// Mesa's software rasteriser): asked for all at once and checked later, as
// the browser's start does, they draw what programs built on first use draw.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/window/offscreen_capture.hpp"
#include "platform/window/quad_batch.hpp"

namespace sc {
namespace {

constexpr int kSize = 48;

// A framebuffer of its own on the capture's context, and the pictures a
// batch draws into it.
class QuadBatchPrograms : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowOptions o;
        o.width = kSize;
        o.height = kSize;
        o.asset_dir = SC_ASSET_DIR;
        std::string error;
        capture_ = OffscreenCapture::create(o, &error);
        ASSERT_TRUE(capture_) << error;
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kSize, kSize);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), GLenum(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, kSize, kSize);
    }
    void TearDown() override {
        if (color_) glDeleteRenderbuffers(1, &color_);
        if (fbo_) glDeleteFramebuffers(1, &fbo_);
    }

    // Textured quads only, shapes only, and both in one run: each program once.
    std::vector<std::vector<uint8_t>> pictures(QuadBatch& batch) {
        const Rgba8 orange{250, 160, 20, 255}, blue{40, 90, 230, 200};
        QuadStyle disc;
        disc.mode = QuadMode::Shape;
        disc.corner = 1;
        disc.soft = 1.5f;
        QuadStyle solid;
        solid.opaque = true;
        std::vector<std::vector<uint8_t>> shots;
        for (int part = 0; part < 3; ++part) {
            glClearColor(0.1f, 0.2f, 0.3f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
            batch.begin(kSize, kSize, 1);
            if (part != 1) batch.add(0, {16, 20}, {10, 0}, {0, 7}, UvRect{}, orange, part == 0 ? solid : QuadStyle{});
            if (part != 0) batch.add(0, {28, 26}, {12, 0}, {0, 12}, UvRect{}, blue, disc);
            batch.flush();
            std::vector<uint8_t> px(size_t(kSize) * kSize * 4);
            glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
            shots.push_back(std::move(px));
        }
        return shots;
    }

    std::unique_ptr<OffscreenCapture> capture_;
    GLuint fbo_ = 0, color_ = 0;
};

TEST_F(QuadBatchPrograms, AskedForAtOnceAndCheckedLaterTheyDrawAsProgramsBuiltOnFirstUse) {
    QuadBatch now;
    ASSERT_TRUE(now.ok()) << now.error();
    const auto expected = pictures(now);
    ASSERT_NE(expected[0], expected[1]);

    // Checked before the first frame, as the browser's start does.
    QuadBatch checked(QuadBatch::Programs::Later);
    ASSERT_TRUE(checked.check_programs()) << checked.error();
    EXPECT_EQ(pictures(checked), expected);

    // Never checked: each is checked when a run first needs it.
    QuadBatch unchecked(QuadBatch::Programs::Later);
    EXPECT_EQ(pictures(unchecked), expected);
    EXPECT_TRUE(unchecked.ok()) << unchecked.error();
    EXPECT_TRUE(unchecked.check_programs());
}

}  // namespace
}  // namespace sc
