#pragma once
// Tweens of UI parts the upgrade tiles and the shop's stat rows animate: a
// colour or alpha fade of an image, a shake of a caption's rotation, a price
// whose digits roll into place and a coin counter that counts up. Each sets
// its component (or transform) as the target, so destroying it ends the
// tween and Tweens::Kill(component) stops it. A null part is skipped: the
// call returns null and nothing runs.
#include <string>

#include "engine/math/color.h"
#include "engine/tween/tween.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace ui_tweens {

// The image's colour to `to`; ends the image's other tweens first, so the last call wins.
engine::Tween* TintTo(engine::Image* image, engine::Color to, float durationSeconds);
// The image's alpha to `alpha`, colour kept.
engine::Tween* FadeTo(engine::Image* image, float alpha, float durationSeconds);
// Random turns about z up to `strengthDegrees`, `vibrato` per second, fading
// out, back at the start rotation at the end. `randomnessDegrees` (0..180)
// bounds how far each turn's direction may differ from reversing the last.
// Its own random sequence: the game's seeded one is never drawn from.
engine::Tween* ShakeRotation(engine::Transform* transform, float durationSeconds,
                             float strengthDegrees, int vibrato, float randomnessDegrees);
// The text becomes `to` from the left; the characters not yet reached show
// random digits. Rich text is switched on, as the price captions use it.
engine::Tween* ScrambleDigitsTo(engine::Text* text, std::string to, float durationSeconds);
// The number the label shows counts to `to`; the label's text is that number.
engine::Tween* CountTo(engine::Text* text, int to, float durationSeconds);

// The first run of digits in a label ("1,250" reads 1250, "" reads 0).
int NumberIn(const std::string& text);

}  // namespace ui_tweens
