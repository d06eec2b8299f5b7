#pragma once
// Pictures described by a Sprite's `generator` text, the contract between
// content (which names a look) and the front end (which draws it):
//   "art:<path>"                              a picture of the generated art catalogue
//   "pattern:<name>"                          a surface pattern ("pattern:Grass")
//   "road:<style>:#RRGGBB:#RRGGBB"            a road surface: style (dashed, solid,
//                                             double, plain, checker, snow), asphalt and marking
//                                             colours; u runs across the road, v along it
//   "flat:<circle|rect|rounded|pill|ring>[:#RRGGBB]"  a plain shape, white unless coloured
//                                             (rounded and pill nine-slice: see RecipeSliceBorder)
//   "car:side:<index>:#RRGGBB"                a car from the side in its paint, shaped by its
//                                             index (512 x 256, as "BossSprites/Boss<index>")
//   "car:front:#RRGGBB"                       a car from the front in its paint (256 x 256)
//   "text:<label>"                            a short label on a clear background
#include <optional>
#include <string_view>

#include "frontend/bitmap.h"

namespace frontend {

// The picture, or nullopt with `error` saying what is wrong with the text.
std::optional<Bitmap> GenerateFromRecipe(std::string_view generator, std::string* error);

// The border, in pixels of the recipe's picture, that a sliced image keeps
// unstretched (left, bottom, right, top): the corner radius of "flat:rounded",
// half the side of "flat:pill"; false for a recipe without one.
bool RecipeSliceBorder(std::string_view generator, int border[4]);

}  // namespace frontend
