/*
 * Gives each car two sprites that hold a size and a recipe instead of pixels. RegisterCarPictures
 * builds the recipes from the car's index and body colour and passes them to Register, which
 * leaves a path alone when its sprite has pixels. Calling it again replaces the generated sprites
 * with ones made from the records given then.
 */
#include "race/car_pictures.h"

#include <fmt/format.h>

#include <memory>

#include "content/hex_color.h"
#include "engine/resources/resources.h"
#include "engine/resources/sprite.h"

namespace {

constexpr int kSideWidth = 512, kSideHeight = 256, kFrontSize = 256;

void Register(const std::string& path, std::string generator, int width, int height) {
    // Real art under the path stays; only a generated picture is replaced.
    if (auto existing = engine::Resources::TryLoad<engine::Sprite>(path);
        existing && existing->hasPixels())
        return;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->path = path;
    sprite->width = width;
    sprite->height = height;
    sprite->generator = std::move(generator);
    engine::Resources::Register<engine::Sprite>(path, std::move(sprite));
}

}  // namespace

std::string CarSideRecipe(int carIndex, const content::CarRecord& record) {
    // Car 3 in red gives "car:side:3:#FF0000"; the index keeps cars of equal paint apart.
    return fmt::format("car:side:{}:{}", carIndex, content::FormatHexColor(record.body.color));
}

std::string CarFrontRecipe(const content::CarRecord& record) {
    // Without an index, cars of the same colour share one front recipe.
    return "car:front:" + content::FormatHexColor(record.body.color);
}

void RegisterCarPictures(const std::vector<content::CarRecord>& cars) {
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        const std::string n = std::to_string(i);
        Register("BossSprites/Boss" + n, CarSideRecipe(i, cars[i]), kSideWidth, kSideHeight);
        Register("UniqCarIcon/" + n, CarFrontRecipe(cars[i]), kFrontSize, kFrontSize);
    }
}
