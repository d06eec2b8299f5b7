#pragma once
// The winter snow trail behind the player's car: shown while
// `ChrsimasTrailActive` is 1 and no chase is running, and only while the race
// is before its start or under way. The trail objects are the player car's
// own ("Chrismas/SnowTrail" under its wheels), so a respawned car is picked up
// on the next frame.
#include "engine/core/component.h"

namespace engine {
class GameObject;
}

class SnowTrialActivation : public engine::Behaviour {
  public:
    static SnowTrialActivation* instance;

    // Whether the trail is due now, from the profile and the race's state.
    static bool TrailDue();
    // Shows or hides the trail objects as TrailDue says; called after every environment change.
    void TrailActive();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // Shows or hides the player car's trail and sets it emitting.
    static void ShowTrail(bool shown);
};
