#pragma once
// Turns a car record into a car object: rigid body, four physics wheels under
// a wheel holder, visual wheels (three wheel sets on cars that transform), a
// generated low-poly body, the centre-of-mass marker, the effect parts, the
// name label, and the drive model with the player's or the rivals' components.
//
// Part layout of a built car (names are stable; tests and screens use them):
//   <car>                 Rigidbody, BoxCollider (the hull; also meets triggers), Vehicle [,
//   Player, enemyAı]
//     Body                hull mesh;  Body/Cabin, Body/Spoiler
//     CenterOfMass        marker;     CenterOfMass/RaycastPos (player)
//     WheelHolder         WheelHolder/Wheel0..Wheel3 (WheelCollider: FL, FR, RL, RR)
//     Wheels              the wheel part: Wheels/Normal (Wheel0..3) [, Wheels/Ice, Wheels/Water]
//     Exhaust             BackFire0, BackFire1, BackSmoke, SpeedLines (ParticleSystem)
//     Effects             ExhaustAnchor0, ExhaustAnchor1, WindAnchor
//     TransformEffects    (cars with three wheel sets) Effect0..Effect2, Sinking
//     nameCanvas          NameText (engine::Text)
#include <string>

#include "content/car_record.h"
#include "race/car_look.h"

namespace engine {
class GameObject;
}

enum class CarRole {
    Player,          // Vehicle + Player + enemyAı; three wheel sets
    Rival,           // Vehicle with isEnemy, tag "Enemy"
    TransformRival,  // a rival with three wheel sets and enemywheelcontrol
};

class CarBuilder {
  public:
    // Builds the car at its record's stored position and rotation (world).
    // Player cars carry their record's tag, rivals "Enemy". The drive model is
    // initialised before this returns, so rival tuning may follow at once.
    static engine::GameObject* Build(const content::CarRecord& record, CarRole role);
    // The same, drawn with `look` (the race passes the player's car index and the boss);
    // without one a car looks like a rival.
    static engine::GameObject* Build(const content::CarRecord& record, CarRole role,
                                     const CarLook& look);

    // The effect resources the cars load ("Particles/...", "Chrismas/SnowTrail")
    // and the engine sound "Sounds/Engine_03"; registered once, idempotent.
    static void RegisterResources();
};
