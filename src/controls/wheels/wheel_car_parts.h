#pragma once
// The parts of a transforming player car that the wheel selector and the
// terrain handling drive: the body with its struggle animator, the three
// switch effects and the water-struggle effect, and the three wheel sets
// with their own animators, switch animators and effects.
//
// Built cars carry the meshes and effects (see the car builder); the
// animators, wheel trails and the player's terrain components are added here,
// by the car decorator the wheel selector's scene builder registers.
#include <array>

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

class Vehicle;

// Index of a wheel set in WheelCarParts::sets (the order the car builder makes them).
enum class WheelSetKind { Normal = 0, Ice = 1, Water = 2 };

struct WheelSetParts {
    engine::GameObject* root = nullptr;          // Wheels/Normal, Wheels/Ice or Wheels/Water
    engine::Animator* animator = nullptr;        // the struggling-wheel animation
    engine::Animator* switchAnimator = nullptr;  // on the set's first element: the change pop
    engine::ParticleSystem* struggle = nullptr;  // ice and water sets: on normal road
    engine::ParticleSystem* matching = nullptr;  // ice: "IceEffect", water: "Splash"
};

struct WheelCarParts {
    engine::Transform* body = nullptr;
    engine::Animator* bodyAnimator = nullptr;                // the body's struggle animation
    std::array<engine::ParticleSystem*, 3> switchEffects{};  // TransformEffects/Effect0..2
    engine::ParticleSystem* waterStruggle = nullptr;         // TransformEffects/Sinking
    std::array<WheelSetParts, 3> sets{};                     // by WheelSetKind

    WheelSetParts& set(WheelSetKind kind) { return sets[static_cast<int>(kind)]; }
    const WheelSetParts& set(WheelSetKind kind) const { return sets[static_cast<int>(kind)]; }
    // True when the car has all three wheel sets.
    bool complete() const { return sets[0].root && sets[1].root && sets[2].root; }

    // Looks the parts up on `car`; missing parts stay null.
    static WheelCarParts Of(const engine::GameObject* car);
};

// Adds the animators, the wheel trails and the player's terrain components
// (wheelroadcontrol, shiftanim) to a built player car with three wheel sets.
// Logs an error and adds nothing to a car without them.
void AddWheelTransformParts(engine::GameObject* car);

// Starts or stops an animator; a stopped one is left at its state's first
// key (the rest pose), not frozen mid-shake. A null animator is skipped.
void RunAnimator(engine::Animator* animator, bool running);

// Shows or hides a looping effect (plays or stops it; a null effect is skipped).
void ShowEffect(engine::ParticleSystem* effect, bool shown);
