// A car's pictures (the shop tile's side view, the round offers' front view)
// are painted in the colour its model takes, so a tile and the model above it
// never disagree. Read end to end: the shipped records, the sprites the race
// registers for them, the front end's drawing of those sprites.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "content/content_indexing.h"
#include "content/level_asset_create.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "engine/resources/sprite.h"
#include "frontend/generated_assets.h"
#include "frontend/texture_recipe.h"
#include "race/car_look.h"
#include "race/race_content.h"

namespace {

using frontend::Bitmap;
using frontend::Rgba8;

// The most frequent opaque colour of the picture.
Rgba8 DominantColour(const Bitmap& img) {
    std::map<std::tuple<int, int, int>, int> counts;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Rgba8 c = img.At(x, y);
            if (c.a == 255) ++counts[{c.r, c.g, c.b}];
        }
    std::tuple<int, int, int> best{};
    int bestCount = -1;
    for (const auto& [colour, n] : counts)
        if (n > bestCount) best = colour, bestCount = n;
    return {static_cast<uint8_t>(std::get<0>(best)), static_cast<uint8_t>(std::get<1>(best)),
            static_cast<uint8_t>(std::get<2>(best)), 255};
}

int Byte(float channel) {
    return static_cast<int>(channel * 255.0f + 0.5f);
}

class CarPicturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // As the application starts: the catalogue first, then the content over it.
        frontend::RegisterGeneratedAssets();
        RaceContent::Install();
        level_ = engine::Resources::Load<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
        ASSERT_EQ(static_cast<int>(level_->playerPrefabs.size()), content::kPlayerCarCount);
    }
    void TearDown() override {
        level_.reset();
        engine::Resources::Reset();
    }

    static Bitmap Draw(const std::string& path) {
        const auto sprite = engine::Resources::Load<engine::Sprite>(path);
        std::string error;
        std::optional<Bitmap> img = frontend::GenerateFromRecipe(sprite->generator, &error);
        EXPECT_TRUE(img.has_value()) << path << ": " << error;
        return img.value_or(Bitmap(1, 1));
    }

    std::shared_ptr<content::LevelAssetCreate> level_;
};

TEST_F(CarPicturesTest, EveryPlayerCarsPicturesAreInItsModelsPaint) {
    for (int car = 0; car < content::kPlayerCarCount; ++car) {
        engine::Material model;
        WriteCarBodyLook(model, level_->playerPrefabs[car], CarLook::OfPlayerCar(car));
        const engine::Color paint = model.GetColor("_Color");
        for (const std::string& path :
             {"BossSprites/Boss" + std::to_string(car), "UniqCarIcon/" + std::to_string(car)}) {
            const Rgba8 seen = DominantColour(Draw(path));
            EXPECT_NEAR(seen.r, Byte(paint.r), 1) << path;
            EXPECT_NEAR(seen.g, Byte(paint.g), 1) << path;
            EXPECT_NEAR(seen.b, Byte(paint.b), 1) << path;
        }
    }
}

TEST_F(CarPicturesTest, PicturesKeepTheCataloguesSizes) {
    // The screens lay the pictures out by these sizes (the tiles' 2:1 side view, square icons).
    struct Row {
        const char* path;
        int width, height;
    } rows[] = {{"BossSprites/Boss0", 512, 256}, {"UniqCarIcon/29", 256, 256}};
    for (const Row& r : rows) {
        const auto sprite = engine::Resources::Load<engine::Sprite>(r.path);
        EXPECT_EQ(sprite->width, r.width) << r.path;
        EXPECT_EQ(sprite->height, r.height) << r.path;
        const Bitmap img = Draw(r.path);
        EXPECT_EQ(img.width, r.width) << r.path;
        EXPECT_EQ(img.height, r.height) << r.path;
    }
}

TEST_F(CarPicturesTest, RealArtUnderThePathIsKept) {
    auto art = std::make_shared<engine::Sprite>();
    art->path = "BossSprites/Boss3";
    art->width = art->height = 2;
    art->pixels.assign(2 * 2 * 4, 255);
    level_.reset();  // the next load reads the content again, and registers again
    engine::Resources::Reset();
    frontend::RegisterGeneratedAssets();
    engine::Resources::Register<engine::Sprite>(art->path, art);
    RaceContent::Install();
    level_ = engine::Resources::Load<content::LevelAssetCreate>(RaceContent::kLevelDataPath);
    EXPECT_EQ(engine::Resources::Load<engine::Sprite>("BossSprites/Boss3"), art);
    EXPECT_EQ(engine::Resources::Load<engine::Sprite>("BossSprites/Boss4")->generator,
              "car:side:4:#E86A92");
}

}  // namespace
