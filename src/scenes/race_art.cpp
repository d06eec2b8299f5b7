/*
 * Registers sprites that carry a generator string in place of loaded image data, under the same
 * paths that UI and material code uses for any other art. RegisterSpriteRecipes does the work for
 * any recipe table, so other scene files pass it their own; RegisterRaceArt feeds it the table
 * kept here.
 */
#include "scenes/race_art.h"

#include <memory>
#include <string>

#include "engine/resources/resources.h"
#include "engine/resources/sprite.h"

namespace {

// Start screen buttons in the game's three accent colours, the level strip,
// and the textures of the finish ramp and the winter plane.
constexpr SpriteRecipe kRecipes[] = {
    {"Other/StartButton", "flat:rounded:#27AE60"},
    {"Other/ShopButton", "flat:rounded:#2D7FF9"},
    {"Other/GarageButton", "flat:rounded:#8E44AD"},
    {"Other/SliderBack", "flat:rounded:#1B2631"},
    {"Other/LevelStripFill", "flat:rect:#F5B041"},
    {"Other/LevelCurrent", "flat:circle:#F5B041"},
    {"Other/LevelNext", "flat:circle:#D5D8DC"},
    {"Other/LevelDone", "flat:circle:#27AE60"},
    {"Other/PlayerSliderFill", "flat:rounded:#27AE60"},
    {"Other/SliderFill", "flat:rounded:#E74C3C"},
    {"Other/CarIcon", "flat:circle:#F4F6F7"},
    {"Other/BossCircleNext", "flat:ring:#E74C3C"},
    {"Other/FinishLine", "road:checker:#F4F6F7:#17202A"},
    {"Other/FinishBanner", "road:checker:#F4F6F7:#17202A"},
    {"Other/FinishRamp", "road:plain:#5D6D7E:#F4D03F"},
    {"Chrismas/Snow", "road:snow:#5D6D7E:#FDFEFE"},
};

}  // namespace

void RegisterSpriteRecipes(std::span<const SpriteRecipe> recipes) {
    for (const SpriteRecipe& r : recipes) {
        if (engine::Resources::TryLoad<engine::Sprite>(r.path)) continue;  // real art wins
        // Each recipe gets its own sprite, so Other/FinishLine and Other/FinishBanner stay
        // separate although their generator strings are equal.
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->path = r.path;
        // Square for every recipe, whatever its use; the size on screen comes from the object that
        // shows the sprite.
        sprite->width = sprite->height = 128;
        sprite->generator = r.generator;
        engine::Resources::Register<engine::Sprite>(r.path, sprite);
    }
}

void RegisterRaceArt() {
    RegisterSpriteRecipes(kRecipes);
}
