/*
 * Builds tweens for images, texts and caption rotations, returning null for a null part. The
 * colour and alpha fades interpolate a field of the image directly. The rotation shake and the
 * digit roll instead run a linear progress from 0 to 1 and compute what to show from it, drawing
 * on one random sequence they share.
 */
#include "engine/tween/ui_shortcuts.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace engine::tweens {

namespace {

// The UI effects' own random sequence; the race's seeded one stays untouched.
std::minstd_rand& EffectRandom() {
    // Created on first use with a fixed seed and kept for the whole run, so each draw by one
    // effect moves the sequence on for the other.
    static std::minstd_rand random(20240611u);
    return random;
}

}  // namespace

Tween* TintTo(Image* image, Color to, float durationSeconds) {
    if (!image) return nullptr;
    // Matches by target, so it also ends a running FadeTo on this image. It has to come before To,
    // or the new tween would be ended with the rest.
    Tweens::Kill(image);
    return Tweens::To<Color>([image] { return image->color; },
                             [image](Color c) { image->color = c; }, to, durationSeconds)
        ->SetTarget(image);
}

Tween* FadeTo(Image* image, float alpha, float durationSeconds) {
    if (!image) return nullptr;
    // Writes the alpha alone and ends no other tween, so whatever else changes the red, green and
    // blue keeps its effect.
    return Tweens::To<float>([image] { return image->color.a; },
                             [image](float a) { image->color.a = a; }, alpha, durationSeconds)
        ->SetTarget(image);
}

Tween* ShakeRotation(Transform* transform, float durationSeconds, float strengthDegrees,
                     int vibrato, float randomnessDegrees) {
    if (!transform) return nullptr;
    // Rounded to the nearest whole turn and at least 1, as the count is a divisor below. A vibrato
    // of 10 over 0.25 s gives 2.5, which becomes 3.
    const int jolts = std::max(1, static_cast<int>(std::lround(vibrato * durationSeconds)));
    // Sets how much smaller than full strength a turn may come out: 0 degrees keeps every turn at
    // full size, 90 allows half to full size, and 180 allows down to nothing.
    const float spread = Mathf::Clamp(randomnessDegrees, 0.0f, 180.0f) / 180.0f;
    std::uniform_real_distribution<float> share(1.0f - spread, 1.0f);
    // Turn k of `jolts`, fading out and alternating its side; the last key is the start.
    auto keys = std::make_shared<std::vector<float>>();
    keys->push_back(0.0f);
    // A coin toss picks the side of the first turn; the loop then flips it each time.
    float side = std::bernoulli_distribution(0.5)(EffectRandom()) ? 1.0f : -1.0f;
    for (int k = 0; k < jolts; ++k) {
        // Starts at 1 and never reaches 0 inside the loop: with 4 turns the factors are 1, 0.75,
        // 0.5 and 0.25, and the closing key brings the rest.
        const float fade = 1.0f - static_cast<float>(k) / static_cast<float>(jolts);
        keys->push_back(side * strengthDegrees * fade * share(EffectRandom()));
        side = -side;
    }
    keys->push_back(0.0f);
    auto start = std::make_shared<Vector3>(transform->localEulerAngles());
    auto started = std::make_shared<bool>(false);
    return Tweens::To<float>([] { return 0.0f; },
                             [transform, keys, start, started](float p) {
                                 // The rotation is read again on the first step, so a change made
                                 // between this call and that step is kept as the base. The flag
                                 // and base are shared pointers because the const lambda could not
                                 // change captured copies.
                                 if (!*started) {
                                     *start = transform->localEulerAngles();
                                     *started = true;
                                 }
                                 // There are jolts + 2 keys and so jolts + 1 equal stretches. With
                                 // 4 turns, p = 0.5 gives 2.5, halfway between keys 2 and 3.
                                 const float at = p * static_cast<float>(keys->size() - 1);
                                 // At p = 1 the position is the last key, which has no successor;
                                 // the clamp uses the final pair with a blend of 1 and so lands on
                                 // 0.
                                 const size_t i =
                                     std::min(static_cast<size_t>(at), keys->size() - 2);
                                 const float z = Mathf::Lerp((*keys)[i], (*keys)[i + 1],
                                                             at - static_cast<float>(i));
                                 // Sets all three angles from the stored base, so other turns of
                                 // this transform are overwritten during the shake.
                                 transform->SetLocalEulerAngles({start->x, start->y, start->z + z});
                             },
                             1.0f, durationSeconds)
        ->SetEase(Ease::Linear)
        ->SetTarget(transform);
}

Tween* ScrambleDigitsTo(Text* text, std::string to, float durationSeconds) {
    if (!text) return nullptr;
    // Takes effect at the call, before the first step, and stays on after the tween ends.
    text->supportRichText = true;
    auto target = std::make_shared<std::string>(std::move(to));
    return Tweens::To<float>([] { return 0.0f; },
                             [text, target](float p) {
                                 const size_t length = target->size();
                                 // Rounds down, so a character settles only once progress has
                                 // fully reached it: for "$1250", p = 0.5 gives 2.5, so "$1" is
                                 // shown and three digits roll.
                                 const size_t shown = std::min(
                                     length, static_cast<size_t>(p * static_cast<float>(length)));
                                 std::string out = target->substr(0, shown);
                                 std::uniform_int_distribution<int> digit(0, 9);
                                 // Fresh digits on every step make the rest flicker. The length
                                 // matches the target throughout, and signs or separators not yet
                                 // reached also appear as digits.
                                 for (size_t i = shown; i < length; ++i)
                                     out += static_cast<char>('0' + digit(EffectRandom()));
                                 text->text = p >= 1.0f ? *target : out;
                             },
                             1.0f, durationSeconds)
        ->SetEase(Ease::Linear)
        ->SetTarget(text);
}

}  // namespace engine::tweens
