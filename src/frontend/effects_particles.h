#pragma once
// Looks of their own for effects the keyword rules of the scene collector
// would draw too plainly: the fireball of an engine blast burns white-hot,
// swells and cools to red as it rises.
#include <string_view>

#include "frontend/render_frame.h"

namespace frontend::effects {

// The shape and blending of an effect named `name` (any case); false when it has no look of
// its own.
bool ParticleLook(std::string_view name, BillboardShape& shape, bool& additive);
// Ages one particle's billboard of the effect `name`, `life` 0 (born) to 1 (gone).
void AgeParticle(std::string_view name, float life, Billboard& b);

}  // namespace frontend::effects
