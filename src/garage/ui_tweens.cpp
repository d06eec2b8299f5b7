/*
 * Builds the tweens for images and labels on top of the engine's general To call, which takes a
 * getter, a setter, an end value and a duration. Colour, alpha and number tweens start from what
 * the part shows at the time; the shake and the rolling digits instead run a plain progress from 0
 * to 1 and work out their picture from it. TintTo and CountTo end earlier tweens of their target,
 * while the others leave that to the caller.
 */
#include "garage/ui_tweens.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace ui_tweens {

namespace {

// The UI effects' own random sequence; the race's seeded one stays untouched.
std::minstd_rand& EffectRandom() {
    // The fixed seed gives the same sequence in each run; shakes and rolling digits draw from it
    // in turn.
    static std::minstd_rand random(20240611u);
    return random;
}

}  // namespace

engine::Tween* TintTo(engine::Image* image, engine::Color to, float durationSeconds) {
    if (!image) return nullptr;
    engine::Tweens::Kill(image);
    return engine::Tweens::To<engine::Color>([image] { return image->color; },
                                             [image](engine::Color c) { image->color = c; }, to,
                                             durationSeconds)
        ->SetTarget(image);
}

engine::Tween* FadeTo(engine::Image* image, float alpha, float durationSeconds) {
    if (!image) return nullptr;
    // Only alpha is read and written, so a change of red, green or blue made meanwhile survives
    // the fade.
    return engine::Tweens::To<float>([image] { return image->color.a; },
                                     [image](float a) { image->color.a = a; }, alpha,
                                     durationSeconds)
        ->SetTarget(image);
}

engine::Tween* ShakeRotation(engine::Transform* transform, float durationSeconds,
                             float strengthDegrees, int vibrato, float randomnessDegrees) {
    if (!transform) return nullptr;
    // A vibrato of 20 over 0.3 seconds gives 6 turns; the floor of 1 keeps the division by `jolts`
    // below valid for very short shakes.
    const int jolts = std::max(1, static_cast<int>(std::lround(vibrato * durationSeconds)));
    // A randomness of 90 gives a spread of 0.5, so each turn keeps between half and all of its
    // faded strength; 0 makes every turn full.
    const float spread = engine::Mathf::Clamp(randomnessDegrees, 0.0f, 180.0f) / 180.0f;
    std::uniform_real_distribution<float> share(1.0f - spread, 1.0f);
    // Turn k of `jolts`, fading out and alternating its side; the last key is the start.
    auto keys = std::make_shared<std::vector<float>>();
    keys->push_back(0.0f);
    float side = std::bernoulli_distribution(0.5)(EffectRandom()) ? 1.0f : -1.0f;
    for (int k = 0; k < jolts; ++k) {
        const float fade = 1.0f - static_cast<float>(k) / static_cast<float>(jolts);
        keys->push_back(side * strengthDegrees * fade * share(EffectRandom()));
        side = -side;
    }
    keys->push_back(0.0f);
    auto start = std::make_shared<engine::Vector3>(transform->localEulerAngles());
    auto started = std::make_shared<bool>(false);
    return engine::Tweens::To<float>(
               [] { return 0.0f; },
               [transform, keys, start, started](float p) {
                   // The resting rotation is read at the first step, not at creation, so a turn
                   // made in between is kept.
                   if (!*started) {
                       *start = transform->localEulerAngles();
                       *started = true;
                   }
                   // With 6 turns there are 8 keys and 7 gaps: p = 0.5 gives 3.5, halfway between
                   // keys 3 and 4. At p = 1 the index is held at 6, so that key 7 is still there
                   // to blend to.
                   const float at = p * static_cast<float>(keys->size() - 1);
                   const size_t i = std::min(static_cast<size_t>(at), keys->size() - 2);
                   const float z =
                       engine::Mathf::Lerp((*keys)[i], (*keys)[i + 1], at - static_cast<float>(i));
                   transform->SetLocalEulerAngles({start->x, start->y, start->z + z});
               },
               1.0f, durationSeconds)
        ->SetEase(engine::Ease::Linear)
        ->SetTarget(transform);
}

engine::Tween* ScrambleDigitsTo(engine::Text* text, std::string to, float durationSeconds) {
    if (!text) return nullptr;
    text->supportRichText = true;
    auto target = std::make_shared<std::string>(std::move(to));
    return engine::Tweens::To<float>(
               [] { return 0.0f; },
               [text, target](float p) {
                   const size_t length = target->size();
                   // For "1250" at p = 0.5 this is 2: "12" stands and two random digits follow.
                   // Separators not yet reached show as digits too.
                   const size_t shown =
                       std::min(length, static_cast<size_t>(p * static_cast<float>(length)));
                   std::string out = target->substr(0, shown);
                   std::uniform_int_distribution<int> digit(0, 9);
                   for (size_t i = shown; i < length; ++i)
                       out += static_cast<char>('0' + digit(EffectRandom()));
                   // The end writes the target itself, so rounding in `shown` cannot leave a
                   // random digit behind.
                   text->text = p >= 1.0f ? *target : out;
               },
               1.0f, durationSeconds)
        ->SetEase(engine::Ease::Linear)
        ->SetTarget(text);
}

engine::Tween* CountTo(engine::Text* text, int to, float durationSeconds) {
    if (!text) return nullptr;
    engine::Tweens::Kill(text);
    // The start value is read back from the label, so a count cut short goes on from the number on
    // screen.
    return engine::Tweens::To<int>([text] { return NumberIn(text->text); },
                                   [text](int v) { text->text = std::to_string(v); }, to,
                                   durationSeconds)
        ->SetTarget(text);
}

int NumberIn(const std::string& text) {
    int value = 0;
    bool seen = false;
    for (char ch : text) {
        // The cast matters: a negative char, as in UTF-8 text, is not a valid argument for
        // isdigit.
        if (std::isdigit(static_cast<unsigned char>(ch))) {
            // "1,250" builds up as 1, 12, 125, 1250, with the comma passed over; "3 / 5" stops at
            // the space and gives 3.
            value = value * 10 + (ch - '0');
            seen = true;
        } else if (seen && ch != ',' && ch != '.') {
            break;
        }
    }
    return value;
}

}  // namespace ui_tweens
