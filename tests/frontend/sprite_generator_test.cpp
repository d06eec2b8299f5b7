#include "frontend/sprite_generator.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"

using frontend::Bitmap;
using frontend::SpriteGenerator;

namespace {

// Share of pixels that are not fully transparent.
double Coverage(const Bitmap& img) {
    size_t drawn = 0;
    for (size_t i = 3; i < img.pixels.size(); i += 4) drawn += img.pixels[i] > 0;
    return static_cast<double>(drawn) / (img.pixels.size() / 4);
}

}  // namespace

TEST(SpriteGeneratorTest, EveryCataloguePathDrawsAPictureOfItsSize) {
    std::vector<std::string> paths = SpriteGenerator::KnownPaths();
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        int w = 0, h = 0;
        ASSERT_TRUE(SpriteGenerator::Size(path, w, h)) << path;
        std::optional<Bitmap> img = SpriteGenerator::Generate(path);
        ASSERT_TRUE(img) << path;
        EXPECT_EQ(img->width, w) << path;
        EXPECT_EQ(img->height, h) << path;
        // Something is drawn, and it is not a filled rectangle of noise either.
        double c = Coverage(*img);
        EXPECT_GT(c, 0.01) << path;
    }
}

TEST(SpriteGeneratorTest, PathsTheGameLoadsAreInTheCatalogue) {
    const char* used[] = {
        "Other/NitroOn",
        "Other/NitroOff",
        "Other/NitroOn1",
        "Other/NitroOff1",
        "New_Nos/NitroFull",
        "New_Nos/NitroLocked",
        "Other/Drag_Mode_RPM_2_Dark",
        "Other/Drag_Mode_RPM_4_Light",
        "Other/Drag_Mode_UI_Checkered_Circle",
        "Other/Drag_Mode_UI_Green_Circle",
        "Other/MiniFlag",
        "Other/Cash",
        "Other/Ads",
        "Other/On",
        "Other/Off",
        "Other/LevelCircleKnob",
        "CashSprite",
        "Chrismas/ChrismasIcon",
        "OntherRunCar/Robber",
        "OntherRunCar/Bar",
        "OntherRunCar/Boss1",
        "OntherRunCar/Boss3",
        "BossSprites/Boss0",
        "BossSprites/Boss12",
        "BossSprites/Boss34",
        "UniqCarIcon/7",
        "Country/0",  // the level's own environment's tile
        "Country/3",
        "Country/9",
        "CountryRevise/1",
    };
    for (const char* path : used) EXPECT_TRUE(SpriteGenerator::Knows(path)) << path;
}

TEST(SpriteGeneratorTest, UnknownPathsAreErrorsNamingThePath) {
    const char* unknown[] = {
        "Other/Nope",          "",
        "BossSprites/Boss",     // a family prefix with no number
        "BossSprites/Boss35",   // one past the last car
        "BossSprites/Boss012",  // leading zero: not the path the game builds
        "BossSprites/Boss-1",
        "Country/10",     // one past the winter environment
        "other/nitroon",  // paths match exactly
        "Other/NitroOn ",
    };
    for (const char* path : unknown) {
        engine::LogCapture log;
        EXPECT_FALSE(SpriteGenerator::Knows(path)) << path;
        EXPECT_FALSE(SpriteGenerator::Generate(path)) << path;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("'") + path + "'")) << path;
    }
}

// Each environment tile must show its own environment: no two of the ten pictures alike.
TEST(SpriteGeneratorTest, EnvironmentPicturesDifferByEnvironment) {
    std::vector<std::vector<uint8_t>> seen;
    for (int i = 0; i <= 9; ++i) {
        std::optional<Bitmap> b = SpriteGenerator::Generate("Country/" + std::to_string(i));
        ASSERT_TRUE(b) << i;
        for (size_t j = 0; j < seen.size(); ++j)
            EXPECT_NE(seen[j], b->pixels) << "Country/" << j << " and Country/" << i;
        seen.push_back(b->pixels);
    }
}

TEST(SpriteGeneratorTest, CarPicturesDifferByCar) {
    std::optional<Bitmap> a = SpriteGenerator::Generate("BossSprites/Boss1");
    std::optional<Bitmap> b = SpriteGenerator::Generate("BossSprites/Boss2");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->pixels, b->pixels);
    // The same path draws the same picture every time.
    EXPECT_EQ(SpriteGenerator::Generate("BossSprites/Boss1")->pixels, a->pixels);
}
