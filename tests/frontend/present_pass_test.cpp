#include "frontend/present_pass.h"

#include <gtest/gtest.h>

#include "frontend/render_target.h"
#include "gl_fixture.h"

namespace frontend {
namespace {

// The window's framebuffer as it is now, top row first.
Bitmap ReadWindow(int w, int h) {
    Bitmap img(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    Bitmap flipped(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) flipped.Set(x, y, img.At(x, h - 1 - y));
    return flipped;
}

// A frame with something in every corner: a picture turned or shifted by a pixel shows.
void PaintFrame(RenderTarget& target) {
    target.Bind();
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_SCISSOR_TEST);
    const struct {
        int x, y, w, h;
        float r, g, b;
    } patches[] = {{0, 0, 3, 2, 1, 0, 0},
                   {target.width() - 1, target.height() - 1, 1, 1, 0, 1, 0},
                   {0, target.height() - 5, 5, 5, 1, 1, 0},
                   {7, 3, 1, 9, 0, 0, 0}};
    for (const auto& p : patches) {
        glScissor(p.x, p.y, p.w, p.h);
        glClearColor(p.r, p.g, p.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
}

// The window shows the frame exactly, texel for pixel, at its own size and stretched by the
// nearest texel, as the framebuffer blit it replaces did.
TEST(PresentPassTest, TheWindowShowsTheFrameTexelForPixel) {
    constexpr int kW = 64, kH = 64;
    auto window = testing::OpenOffscreenWindow(kW, kH);
    ASSERT_TRUE(window);
    PresentPass pass;
    std::string error;
    ASSERT_TRUE(pass.Init(&error)) << error;
    for (int scale : {1, 2, 4}) {
        RenderTarget frame;
        ASSERT_TRUE(frame.Ensure(kW / scale, kH / scale, false, &error)) << error;
        PaintFrame(frame);
        const Bitmap want = frame.Read();
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glEnable(GL_BLEND);  // left over from a frame: the pass must not blend
        pass.Draw(frame.colorTexture(), frame.width(), frame.height(), kW, kH);
        const Bitmap got = ReadWindow(kW, kH);
        int wrong = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                Rgba8 a = got.At(x, y), b = want.At(x / scale, y / scale);
                wrong += a.r != b.r || a.g != b.g || a.b != b.b;
            }
        EXPECT_EQ(wrong, 0) << "at scale " << scale;
    }
}

}  // namespace
}  // namespace frontend
