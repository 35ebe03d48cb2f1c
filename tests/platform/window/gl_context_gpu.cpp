// The window's back buffer: what its age says it holds is what it holds.

#include <gtest/gtest.h>

#include <GLES3/gl3.h>

#include <cstdlib>
#include <string>

#include "platform/window/gl_context.hpp"

namespace sc {
namespace {

// Each frame cleared to a colour of its own and presented; whenever the
// window says how old the back buffer is, it holds the colour of that frame.
// SDL's off-screen driver draws into a pbuffer, which a present leaves as
// it is: there the back buffer is always the frame just presented.
TEST(GlContext, TheBackBufferHoldsTheFrameItsAgeNames) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    GlContextOptions o;
    o.width = 64;
    o.height = 48;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    std::unique_ptr<GlContext> context = GlContext::create(o, &error);
    ASSERT_TRUE(context) << error;
    EXPECT_EQ(context->back_buffer_age(), 0) << "nothing presented yet";
    auto red_of = [](int frame) { return uint8_t(40 + 30 * frame); };
    for (int frame = 0; frame < 6; ++frame) {
        const int age = context->back_buffer_age();
        if (age > 0 && age <= frame) {
            uint8_t px[4] = {};
            glReadPixels(5, 5, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
            EXPECT_EQ(px[0], red_of(frame - age)) << "frame " << frame << ", age " << age;
        }
        if (std::string(context->driver()) == "offscreen" && frame > 0) {
            EXPECT_EQ(age, 1) << "frame " << frame;
        }
        glClearColor(float(red_of(frame)) / 255, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        context->swap();
    }
}

}  // namespace
}  // namespace sc
