/*
 * Gives effects whose name contains "fireball" their own shape, blending, colour and size over
 * life. ParticleLook settles the look and AgeParticle alters one billboard by its age; both leave
 * their arguments untouched for other names.
 */
#include "frontend/effects_particles.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace frontend::effects {

namespace {

// Only the name is lowered, so lowerWord must already be in lower case to match.
bool Contains(std::string_view name, std::string_view lowerWord) {
    if (name.size() < lowerWord.size()) return false;
    for (size_t i = 0; i + lowerWord.size() <= name.size(); ++i) {
        size_t k = 0;
        while (k < lowerWord.size() &&
               std::tolower(static_cast<unsigned char>(name[i + k])) == lowerWord[k])
            ++k;
        if (k == lowerWord.size()) return true;
    }
    return false;
}

engine::Color Mix(engine::Color a, engine::Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

}  // namespace

bool ParticleLook(std::string_view name, BillboardShape& shape, bool& additive) {
    if (!Contains(name, "fireball")) return false;
    shape = BillboardShape::Soft;
    additive = true;
    return true;
}

void AgeParticle(std::string_view name, float life, Billboard& b) {
    if (!Contains(name, "fireball")) return;
    life = std::clamp(life, 0.0f, 1.0f);
    // White-hot, then orange, then a dull red as it burns out.
    const engine::Color hot{1.0f, 0.97f, 0.85f, 1.0f}, flame{1.0f, 0.55f, 0.12f, 1.0f},
        ember{0.55f, 0.1f, 0.04f, 1.0f};
    // Both halves meet at the flame colour at 0.35, so there is no jump. At 0.675 the mix is
    // halfway from flame to ember.
    engine::Color c =
        life < 0.35f ? Mix(hot, flame, life / 0.35f) : Mix(flame, ember, (life - 0.35f) / 0.65f);
    c.a = b.color.a * std::pow(1.0f - life, 0.6f);
    b.color = c;
    // The size factor runs from 0.6 at birth to 1.9 at the end, fastest at first. It multiplies
    // the size passed in, so ageing the same billboard twice compounds it.
    b.size *= 0.6f + 1.3f * std::sqrt(life);
}

}  // namespace frontend::effects
