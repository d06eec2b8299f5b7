#pragma once
// How a wheel-transformation rival copes with water, ice and normal stretches:
// it changes to the suiting wheel set (after a pause while it is level with or
// ahead of the player), is slowed while it shows unsuiting wheels, and sinks,
// slides or struggles visibly.
#include <array>

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace engine {
class Collider;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

class Vehicle;

class enemywheelcontrol : public engine::Behaviour {
  public:
    enum class WheelSet { Normal, Ice, Water };
    enum class Stretch { None, Normal, Ice, Water };

    Vehicle* vehicle = nullptr;
    bool inWater = false;  // set on entering water, cleared on another kind; not read
    bool ıce = false;      // the same for ice
    bool inIce = false, inNormal = false;  // carried, unused
    int breakforce = 0;                    // carried, unused
    float time = 0.0f;  // s a wheel change waits: 2.5 level with or ahead of the player, else 0

    // Which set shows and which stretch the rival is in (the last one entered).
    WheelSet shownSet() const { return shown_; }
    Stretch stretch() const { return stretch_; }

    void TransformWater();
    void TransformIce();
    void TransformNormal();

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

  protected:
    void Start() override;
    void FixedUpdate() override;
    void Update() override;

  private:
    engine::Routine Change(WheelSet target);
    void Show(WheelSet set);
    void ApplyStretch();
    void Visuals(float dt);
    engine::GameObject* SetObject(WheelSet set) const;

    WheelSet shown_ = WheelSet::Normal;
    Stretch stretch_ = Stretch::None;
    engine::Transform* body_ = nullptr;
    std::array<engine::GameObject*, 3> sets_{};  // normal, ice, water
    std::array<engine::Vector3, 3> setRest_{};
    engine::Vector3 bodyRest_;
};
