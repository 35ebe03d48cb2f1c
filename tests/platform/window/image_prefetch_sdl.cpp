// Decoding ahead on worker threads: what is taken is what a decode in place
// gives, premultiplied, with its coverage; what was not asked for (or went with its scene), or
// is still waiting its turn, is decoded by the caller.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/window/gl_texture_loader.hpp"
#include "platform/window/image.hpp"

namespace sc {
namespace {

const std::string kDir = std::string(SC_ASSET_DIR) + "/textures/";

TEST(ImagePrefetch, TakesWhatADecodeInPlaceGives) {
    ImagePrefetch prefetch(2);
    const char* names[] = {"btn_play", "select_bg", "zone", "btn_play"};   // one asked twice
    for (const char* n : names) prefetch.request(kDir + n + ".png");
    prefetch.wait_idle();
    for (const char* n : {"zone", "btn_play", "select_bg"}) {
        SCOPED_TRACE(n);
        DecodedPng direct, taken;
        std::string error;
        ASSERT_TRUE(direct.load(kDir + n + ".png", &error)) << error;
        premultiply_rgba(direct.rgba(), direct.bytes());
        bool ok = false;
        TextureCoverage coverage;
        ASSERT_TRUE(prefetch.take(kDir + n + ".png", taken, ok, &error, &coverage));
        ASSERT_TRUE(ok) << error;
        ASSERT_EQ(taken.width(), direct.width());
        ASSERT_EQ(taken.height(), direct.height());
        EXPECT_EQ(std::memcmp(taken.rgba(), direct.rgba(), direct.bytes()), 0);
        const TextureCoverage expected = TextureCoverage::of(direct.rgba(), direct.width(), direct.height());
        ASSERT_EQ(coverage.rects().size(), expected.rects().size());
        for (size_t i = 0; i < expected.rects().size(); ++i) {
            const TextureCoverage::Rect &a = coverage.rects()[i], &b = expected.rects()[i];
            EXPECT_TRUE(a.c0 == b.c0 && a.c1 == b.c1 && a.r0 == b.r0 && a.r1 == b.r1 && a.cover == b.cover) << i;
        }
        // Taken once: the next ask is the caller's to decode.
        EXPECT_FALSE(prefetch.take(kDir + n + ".png", taken, ok, &error));
    }
}

TEST(ImagePrefetch, MissingFilesAndForgottenOnes) {
    ImagePrefetch prefetch(1);
    const std::string missing = kDir + "no_such_image.png";
    prefetch.request(missing);
    prefetch.wait_idle();
    DecodedPng img;
    bool ok = true;
    std::string error;
    ASSERT_TRUE(prefetch.take(missing, img, ok, &error));
    EXPECT_FALSE(ok);
    EXPECT_NE(error.find("no_such_image"), std::string::npos);

    EXPECT_FALSE(prefetch.take(kDir + "zone.png", img, ok, &error));   // never asked for
    prefetch.request(kDir + "zone.png");
    prefetch.request(kDir + "crate.png");
    prefetch.wait_idle();
    prefetch.forget_except({kDir + "crate.png"});   // the zone's scene went
    EXPECT_FALSE(prefetch.take(kDir + "zone.png", img, ok, &error));
    ASSERT_TRUE(prefetch.take(kDir + "crate.png", img, ok, &error));
    EXPECT_TRUE(ok);
    EXPECT_GT(img.width(), 0);
}

}  // namespace
}  // namespace sc
