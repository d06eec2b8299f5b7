#pragma once
// A trap obstacle of the newer kind. Its arming animation calls
// PlayerDamageBoolController at the armed and safe moments of its cycle:
// armed, its box trigger is in the world and throws a car that enters it
// back; safe, cars drive through. Whether the trap shows at all is a remote
// switch read on the first frame (boss levels have their own switch).
#include "engine/core/component.h"

namespace engine {
class BoxCollider;
}

class NewTrapController : public engine::Behaviour {
  public:
    bool damagePlayer = false;                    // armed: the trigger is on
    int layerMask = 4096;                         // inverted on the first frame; nothing reads it
    engine::BoxCollider* trapCollider = nullptr;  // the trigger; the object's own when unset

    // Armed becomes safe and safe armed; the trigger follows.
    void PlayerDamageBoolController();

    // The switch that decides on this kind of level: a boss level's own, else the ordinary one.
    static bool ShownOn(bool bossLevel, bool updatedTrapsActive, bool updatedBossTrapsActive);

    const engine::MethodTable* Methods() const override;

  protected:
    void Awake() override;
    void Start() override;
};
