#pragma once
#include <span>

// A picture the generated art catalogue does not draw itself, named by a
// generator recipe the front end paints ("flat:rounded:#27AE60", "text:GO").
struct SpriteRecipe {
    const char* path;
    const char* generator;
};

// Registers each recipe unless real art of that path is already loaded.
void RegisterSpriteRecipes(std::span<const SpriteRecipe> recipes);

// The race scene's own recipes: start screen buttons, level strip, finish textures.
void RegisterRaceArt();
