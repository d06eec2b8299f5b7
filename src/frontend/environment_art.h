#pragma once
// The pictures of the ten environments (0 the level's own, 1 to 9 the
// countries, 9 the winter one): each its sky's colours, its ground and one
// landmark, so a tile reads as the race it leads to.
#include "frontend/painter.h"

namespace frontend::icons {

void EnvironmentPicture(Painter& p, float w, float h, int index);

}  // namespace frontend::icons
