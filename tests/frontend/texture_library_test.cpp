/*
 * Checks that textures prepared in a batch equal those made one by one on request. The fixture
 * opens a window for its GL context and registers two sprites, one with pixels and one with a
 * generator recipe. The tests then ask a TextureLibrary for textures and read them back from GL,
 * so the comparison covers what was really uploaded, mipmaps included.
 */
#include "frontend/texture_library.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/resources/resources.h"
#include "engine/resources/sprite.h"
#include "gl_fixture.h"

namespace frontend {
namespace {

// A texture's level as GL holds it.
Bitmap ReadLevel(GLuint id, int level) {
    // A level that was never defined reports width and height 0, so the result is an empty bitmap,
    // which Levels takes as the end of the chain.
    glBindTexture(GL_TEXTURE_2D, id);
    GLint w = 0, h = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &w);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &h);
    Bitmap b(w, h);
    if (w > 0 && h > 0) {
        // Rows must be packed tightly to fit the bitmap. Under an alignment of 8, a row 3 pixels
        // wide (12 bytes) would be padded to 16.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, b.pixels.data());
    }
    return b;
}

// Every level of a texture, down to the 1×1 one.
std::vector<Bitmap> Levels(GLuint id) {
    std::vector<Bitmap> levels;
    // Each level halves the sides, rounding down but not below 1: 12x5, 6x2, 3x1, 1x1. Sixteen
    // levels are enough for a side of 32768.
    for (int i = 0; i < 16; ++i) {
        Bitmap b = ReadLevel(id, i);
        if (b.empty()) break;
        levels.push_back(std::move(b));
        if (levels.back().width == 1 && levels.back().height == 1) break;
    }
    return levels;
}

class TextureLibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = testing::OpenOffscreenWindow(64, 64);
        ASSERT_TRUE(window);
        // Pixels of its own (a gradient that shows a swapped or shifted picture) and a recipe.
        auto pixels = std::make_shared<engine::Sprite>();
        pixels->path = "Test/Gradient";
        pixels->width = 12;
        pixels->height = 5;
        // Filled row by row with red = x * 20 and green = y * 50, at most 220 and 200, so no value
        // wraps in a byte and each pixel tells its own place.
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 12; ++x)
                pixels->pixels.insert(pixels->pixels.end(), {static_cast<uint8_t>(x * 20),
                                                             static_cast<uint8_t>(y * 50), 7, 255});
        engine::Resources::Register<engine::Sprite>(pixels->path, pixels);
        auto pill = std::make_shared<engine::Sprite>();
        pill->path = "Test/Pill";
        pill->width = pill->height = 64;
        pill->generator = "flat:pill:#FF0000";
        engine::Resources::Register<engine::Sprite>(pill->path, pill);
    }

    // Outlives the libraries, which are locals of the test bodies, so the GL context is still
    // there when they are destroyed.
    std::unique_ptr<Window> window;
};

// Pictures made side by side are the ones made one at a time, level for level, each kept once;
// what cannot be made is not kept and is still reported as missing when asked for.
TEST_F(TextureLibraryTest, PreparedPicturesAreTheOnesMadeOneAtATime) {
    const std::vector<WantedPicture> wanted = {{"Test/Gradient", false},
                                               {"Test/Pill", false},
                                               {"UI/Coin", false},
                                               {"UI/Coin", false},
                                               {"Pattern/Grass", true},
                                               {"Test/Gradient", true},
                                               {"", false},
                                               {"Test/NoSuchPicture", false}};
    TextureLibrary prepared, single;
    prepared.Prepare(wanted);
    // Eight wishes make five textures: the second coin is a duplicate, the empty and unknown paths
    // make none, and the gradient counts twice, once clamped and once repeating.
    EXPECT_EQ(prepared.count(), 5) << "each picture once, per way of drawing it";

    for (const WantedPicture& w : wanted) {
        if (w.path.empty() || w.path == "Test/NoSuchPicture") continue;
        // The repeat flag decides which call finds the prepared texture. The single library was
        // never prepared, so it makes its own here.
        const GLuint a = w.repeat ? prepared.MainTexture(w.path) : prepared.Sprite(w.path).id;
        const GLuint b = w.repeat ? single.MainTexture(w.path) : single.Sprite(w.path).id;
        ASSERT_NE(a, 0u) << w.path;
        const std::vector<Bitmap> mine = Levels(a), theirs = Levels(b);
        ASSERT_EQ(mine.size(), theirs.size()) << w.path;
        ASSERT_GT(mine.size(), 1u) << w.path << " has no mipmap levels";
        for (size_t i = 0; i < mine.size(); ++i) {
            EXPECT_EQ(mine[i].width, theirs[i].width) << w.path << " level " << i;
            EXPECT_TRUE(mine[i].pixels == theirs[i].pixels) << w.path << " level " << i;
        }
        GLint wrap = 0;
        glBindTexture(GL_TEXTURE_2D, a);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        EXPECT_EQ(wrap, w.repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE) << w.path;
    }
    // Had a lookup above missed its prepared texture, the library would have made another and the
    // count would have grown.
    EXPECT_EQ(prepared.count(), 5) << "asking again made nothing new";
    EXPECT_EQ(prepared.Sprite("Test/NoSuchPicture").id, 0u);
}

// The picture of the gradient is its own pixels, in order: nothing of another job's picture.
TEST_F(TextureLibraryTest, APreparedPictureKeepsItsOwnPixels) {
    TextureLibrary textures;
    std::vector<WantedPicture> wanted = {{"Test/Gradient", false}};
    for (const char* p : {"UI/Coin", "UI/Lock", "UI/Gift", "Other/StartButton"})
        wanted.push_back({p, false});
    textures.Prepare(wanted);
    const Bitmap top = ReadLevel(textures.Sprite("Test/Gradient").id, 0);
    ASSERT_EQ(top.width, 12);
    ASSERT_EQ(top.height, 5);
    // The far corner: 11 * 20 = 220 and 4 * 50 = 200. In a picture turned upside down, (3, 1)
    // below would show green 150 instead of 50.
    EXPECT_EQ(top.At(11, 4), (Rgba8{220, 200, 7, 255}));
    EXPECT_EQ(top.At(3, 1), (Rgba8{60, 50, 7, 255}));
}

}  // namespace
}  // namespace frontend
