/*
 * Checks the halving of pictures by block averages and the full chain of levels built from it.
 * Grey and Channel convert between flat number lists and RGBA pixels, so cases read as small grids
 * in row order. Single steps are compared with values worked out by hand, while the chain test
 * uses HalfSize as its reference and so relies on those cases holding.
 */
#include "frontend/mip_chain.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>
#include <vector>

namespace frontend {
namespace {

// Each channel of a pixel set to one value, so a block's average is easy to read.
Bitmap Grey(int w, int h, const std::vector<uint8_t>& values) {
    // Nothing checks the length of values: it must hold at least w * h numbers, in row order.
    Bitmap b(w, h);
    for (int i = 0; i < w * h; ++i)
        for (int c = 0; c < 4; ++c) b.pixels[static_cast<size_t>(i) * 4 + c] = values[i];
    return b;
}

// Takes byte c, from 0 to 3, of each four-byte pixel, which gives a list comparable with the one
// passed to Grey.
std::vector<uint8_t> Channel(const Bitmap& b, int c) {
    std::vector<uint8_t> out;
    for (int i = 0; i < b.width * b.height; ++i) out.push_back(b.pixels[i * 4 + c]);
    return out;
}

TEST(MipChainTest, EachPixelIsTheRoundedAverageOfItsBlock) {
    struct Case {
        const char* what;
        int w, h;
        std::vector<uint8_t> in;
        int outW, outH;
        std::vector<uint8_t> out;
    };
    // In the first case the rows are 0 4 10 10 and 8 4 10 10, so the left block is (0 + 4 + 8 + 4)
    // / 4 = 4. The white block sums to 1020, more than a byte can hold. In the 3x3 case each 200
    // lies in the dropped column or row, so letting one in would lift the result above 4.
    const Case cases[] = {
        {"2x2 blocks", 4, 2, {0, 4, 10, 10, 8, 4, 10, 10}, 2, 1, {4, 10}},
        {"rounds half up", 2, 2, {1, 2, 2, 2}, 1, 1, {2}},
        {"white stays white", 2, 2, {255, 255, 255, 255}, 1, 1, {255}},
        {"odd sides drop the last column and row",
         3,
         3,
         {0, 8, 200, 8, 0, 200, 200, 200, 200},
         1,
         1,
         {4}},
        {"a one-pixel-high row averages pairs", 4, 1, {0, 10, 20, 40}, 2, 1, {5, 30}},
        {"a one-pixel-wide column averages pairs", 1, 4, {0, 10, 20, 40}, 1, 2, {5, 30}},
        {"a single pixel stays", 1, 1, {77}, 1, 1, {77}},
    };
    for (const Case& c : cases) {
        const Bitmap half = HalfSize(Grey(c.w, c.h, c.in));
        EXPECT_EQ(half.width, c.outW) << c.what;
        EXPECT_EQ(half.height, c.outH) << c.what;
        for (int channel = 0; channel < 4; ++channel)
            EXPECT_EQ(Channel(half, channel), c.out) << c.what << ", channel " << channel;
    }
}

TEST(MipChainTest, ChannelsAreAveragedApart) {
    // Red is (255 + 0) / 2 = 127.5, rounded to 128. Alpha is averaged like a colour and does not
    // weight the others; weighted by it, red would be 0.
    Bitmap b(2, 1);
    b.Set(0, 0, {255, 0, 100, 0});
    b.Set(1, 0, {0, 255, 100, 255});
    const Bitmap half = HalfSize(b);
    ASSERT_EQ(half.width, 1);
    EXPECT_EQ(half.At(0, 0), (Rgba8{128, 128, 100, 128}));
}

// GL wants every level down to 1x1: floor(log2(largest side)) + 1 of them.
TEST(MipChainTest, ALongTextureHalvesToOnePixelInGlsLevelCount) {
    for (auto [w, h, levels] : std::vector<std::tuple<int, int, int>>{
             {256, 96, 9}, {512, 64, 10}, {1, 9, 4}, {160, 160, 8}}) {
        Bitmap level(w, h);
        int count = 1;
        // A side that has reached 1 stays there while the other goes on halving: 1x9 passes
        // through heights 9, 4, 2 and 1, four levels.
        while (level.width > 1 || level.height > 1) {
            level = HalfSize(level);
            ++count;
        }
        EXPECT_EQ(count, levels) << w << "x" << h;
        EXPECT_EQ(level.pixels.size(), 4u);
    }
}

TEST(MipChainTest, AnEmptyPictureGivesAnEmptyOne) {
    EXPECT_TRUE(HalfSize(Bitmap()).empty());
    // The chain has no levels at all here, not one empty level, so front and back must not be
    // called on it.
    EXPECT_TRUE(MipChain(Bitmap()).empty());
}

// The chain is the picture itself, then each level half of the one above, down to 1x1.
TEST(MipChainTest, TheChainHalvesFromThePictureToOnePixel) {
    for (auto [w, h, levels] :
         std::vector<std::tuple<int, int, int>>{{1, 1, 1}, {2, 1, 2}, {5, 3, 3}, {256, 96, 9}}) {
        Bitmap image = Grey(w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, 0));
        // Red steps by 37 modulo 256, which repeats only after 256 pixels, so neighbours differ
        // and a level made from the wrong source is likely to show.
        for (int i = 0; i < w * h; ++i) image.pixels[static_cast<size_t>(i) * 4] = (i * 37) % 256;
        const std::vector<Bitmap> chain = MipChain(image);
        ASSERT_EQ(static_cast<int>(chain.size()), levels) << w << "x" << h;
        EXPECT_TRUE(chain.front().pixels == image.pixels);
        for (size_t i = 1; i < chain.size(); ++i)
            EXPECT_TRUE(chain[i].pixels == HalfSize(chain[i - 1]).pixels) << "level " << i;
        EXPECT_EQ(chain.back().width * chain.back().height, 1);
    }
}

}  // namespace
}  // namespace frontend
