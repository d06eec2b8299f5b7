#pragma once
// The game's pictures, drawn in code under the resource paths the game loads
// them by ("Other/NitroOn", "BossSprites/Boss12", "Country/3"). One flat
// style throughout: a shape, an icon and, where it helps, a short label.
// A path outside the catalogue is an error, as a missing resource is.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/bitmap.h"

namespace frontend {

class SpriteGenerator {
  public:
    // True when the catalogue has a picture for `path`.
    static bool Knows(std::string_view path);
    // Every path of the catalogue, numbered families expanded, in a stable order.
    static std::vector<std::string> KnownPaths();
    // The picture's size in pixels; false for an unknown path.
    static bool Size(std::string_view path, int& width, int& height);
    // Draws the picture; nullopt and one error line naming the path when it is unknown.
    static std::optional<Bitmap> Generate(std::string_view path);

    // A car's pictures in the paint `body`: the side view of
    // "BossSprites/Boss<index>" (512 x 256, its proportions by `index`) and the
    // front view of "UniqCarIcon/<index>" (256 x 256). The catalogue's own pictures give
    // each car a colour of its own; the game draws its cars' in their paint.
    static Bitmap CarSidePicture(int index, Rgba8 body);
    static Bitmap CarFrontPicture(Rgba8 body);
};

}  // namespace frontend
