/*
 * Feeds short text recipes to the generator and judges it by sampled pixels and by the wording of
 * its errors. The first test looks at a few chosen points of three road styles instead of
 * comparing whole pictures. The second runs two lists through the same call: recipes that must
 * give a non-empty bitmap, and recipes that must give none and explain why in the error string.
 */
#include "frontend/texture_recipe.h"

#include <gtest/gtest.h>

#include <string>

using frontend::Bitmap;
using frontend::GenerateFromRecipe;
using frontend::Rgba8;

TEST(TextureSpecTest, RoadStylesPaintTheirMarkings) {
    const Rgba8 marking{0xF7, 0xD0, 0x46, 255};
    struct Row {
        const char* style;
        bool centreLine;  // a marking at the centre of the road, a quarter of the way along
        bool edgeLine;
    } rows[] = {
        {"dashed", true, true},
        {"solid", true, true},
        {"plain", false, true},
    };
    for (const Row& r : rows) {
        std::string error;
        auto img = GenerateFromRecipe(std::string("road:") + r.style + ":#2E2F33:#F7D046", &error);
        // Ends the test on a null result, because the lambda below reads through img.
        ASSERT_TRUE(img) << error;
        auto isMarking = [&](int x, int y) { return img->At(x, y) == marking; };
        EXPECT_EQ(isMarking(img->width / 2, img->height / 4), r.centreLine) << r.style;
        // One pixel past 4 percent of the width, in whole numbers: an image 256 pixels wide gives
        // 1024 / 100 = 10, so x = 11. The generator's edge line has to cover that column.
        EXPECT_EQ(isMarking(img->width * 4 / 100 + 1, img->height / 4), r.edgeLine) << r.style;
        EXPECT_FALSE(isMarking(img->width / 4, img->height / 4))
            << r.style << ": the lane itself is asphalt";
    }
    // Dashes leave gaps along the road; a solid line does not.
    auto dashed = GenerateFromRecipe("road:dashed:#2E2F33:#F7D046", nullptr);
    auto solid = GenerateFromRecipe("road:solid:#2E2F33:#F7D046", nullptr);
    // The same column as the centre check above, at nine tenths of the height instead of a
    // quarter: there the dashed road must be in a gap.
    EXPECT_FALSE(dashed->At(dashed->width / 2, dashed->height * 9 / 10) == marking);
    EXPECT_TRUE(solid->At(solid->width / 2, solid->height * 9 / 10) == marking);
}

TEST(TextureSpecTest, OtherKindsAndBadDesigns) {
    for (const char* good : {"art:Other/Cash", "pattern:Grass", "flat:circle", "flat:ring:#FF0000",
                             "text:GO", "road:checker:#000000:#FFFFFF", "road:snow:#3B3B40:#FFFFFF",
                             "car:side:29:#FCA311", "car:front:#FCA311"}) {
        std::string error;
        auto img = GenerateFromRecipe(good, &error);
        EXPECT_TRUE(img && !img->empty()) << good << ": " << error;
    }
    struct Bad {
        const char* recipe;
        const char* says;
    } bad[] = {
        {"", "kind:details"},
        {"art:Other/Nope", "catalogue"},
        {"pattern:Lava", "no such pattern"},
        {"road:zigzag:#000000:#FFFFFF", "road style"},
        {"road:dashed:#000000", "#RRGGBB:#RRGGBB"},
        {"road:dashed:black:#FFFFFF", "#RRGGBB:#RRGGBB"},
        {"flat:star", "circle, rect"},
        {"flat:circle:#12", "flat:<shape>"},
        {"text:", "empty label"},
        {"photo:car.jpg", "unknown kind 'photo'"},
        {"car:side:#FCA311", "car:side:<index>:#RRGGBB"},     // no index
        {"car:side:-1:#FCA311", "car:side:<index>:#RRGGBB"},  // a negative index
        {"car:side:2x:#FCA311", "car:side:<index>:#RRGGBB"},
        {"car:top:#FCA311", "car:front:#RRGGBB"},
        {"car:front:orange", "car:front:#RRGGBB"},
    };
    for (const Bad& b : bad) {
        std::string error;
        EXPECT_FALSE(GenerateFromRecipe(b.recipe, &error)) << b.recipe;
        EXPECT_NE(error.find(b.says), std::string::npos) << b.recipe << " gave: " << error;
        // The recipe must be quoted whole; for the empty one this looks for two single quotes side
        // by side.
        EXPECT_NE(error.find(std::string("'") + b.recipe + "'"), std::string::npos)
            << "names the recipe: " << error;
    }
}
