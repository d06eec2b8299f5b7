#pragma once
// Tweens of UI parts: a colour or alpha fade of an image, a shake of a
// caption's rotation and a price whose digits roll into place. Each sets its
// component (or transform) as the target, so destroying it ends the tween and
// Tweens::Kill(component) stops it. Unlike the transform shortcuts, a null
// part is no error: screens tween parts their layout may leave out, so the
// call returns null and nothing runs.
#include <string>

#include "engine/math/color.h"
#include "engine/tween/tween.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine

namespace engine::tweens {

// The image's colour to `to`; ends the image's other tweens first, so the last call wins.
Tween* TintTo(Image* image, Color to, float durationSeconds);
// The image's alpha to `alpha`, colour kept.
Tween* FadeTo(Image* image, float alpha, float durationSeconds);
// Random turns about z up to `strengthDegrees`, `vibrato` per second, fading
// out, back at the start rotation at the end. `randomnessDegrees` (0..180)
// bounds how far each turn's direction may differ from reversing the last.
// Its own random sequence: the game's seeded one is never drawn from.
Tween* ShakeRotation(Transform* transform, float durationSeconds, float strengthDegrees,
                     int vibrato, float randomnessDegrees);
// The text becomes `to` from the left; the characters not yet reached show
// random digits. Rich text is switched on, as the price captions use it.
Tween* ScrambleDigitsTo(Text* text, std::string to, float durationSeconds);

}  // namespace engine::tweens
