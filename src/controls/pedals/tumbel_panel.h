#pragma once
// The roof sensor of the player car, just above the roof. When the road
// reaches it (the car lies on its roof) the car is set upright and blinks.
//
// The sensor probes along the car's up direction each physics step instead of
// carrying a trigger collider: a trigger on the car would also meet the
// pickups, traps and finish blocks and report each of them to the car a
// second time.
#include "engine/core/component.h"

class Player;

class tumbelPanel : public engine::Behaviour {
  public:
    Player* player = nullptr;  // the car it watches; the one above it when unset
    float reachMetres = 0.3f;  // how far past the roof the road counts as touching

  protected:
    void Awake() override;
    void FixedUpdate() override;

  private:
    bool onRoad_ = false;  // the road touched the sensor at the last step
};
