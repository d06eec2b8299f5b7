#pragma once
// Keeps its object (the snowfall of the event scene) at the player car: every
// frame it moves to `playerTransform`'s position once the player spawner has set it.
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

class SnowFollower : public engine::Behaviour {
  public:
    engine::Ref<engine::Transform> playerTransform;

  protected:
    void Update() override;
};
