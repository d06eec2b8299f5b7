#pragma once
// Small shared reads and helpers of the driving controls (internal to the
// controls library): the tuning table, the haptic pulses and the UI tweens
// the gate, the hint texts and the rev counter animate with.
#include <string_view>

#include "engine/math/vector2.h"

namespace engine {
class Graphic;
class RectTransform;
class Tween;
}  // namespace engine
class RemoteConfigManager;

namespace controls {

// The scene's tuning table, or the built-in defaults when the scene has none.
const RemoteConfigManager& Remote();

// Haptic pulses through the race's vibrate hook (the haptics layer applies the
// phone and vibration-setting rules).
inline constexpr int kShortPulseMs = 50;
inline constexpr int kMediumPulseMs = 100;
void Pulse(int milliseconds);

// The element's anchored position to `to` in `seconds` (default easing); the
// tween ends with the element.
engine::Tween* AnchorMove(engine::RectTransform* rect, engine::Vector2 to, float seconds);
// The graphic's colour alpha to `alpha` in `seconds`; at 0 seconds it is set at once
// and null is returned.
engine::Tween* Fade(engine::Graphic* graphic, float alpha, float seconds);

}  // namespace controls
