#pragma once
// The progress bar of one car (a slider of the progress panel): its progress
// to the finish, its finish, and through that the finishing order.
#include "engine/core/component.h"

namespace engine {
class Slider;
class Transform;
}  // namespace engine

class ProgressBarHandle : public engine::Behaviour {
  public:
    bool isEnemy = false;   // a rival's bar (set on the "Other/SliderArea" template)
    bool finished = false;  // this car's finish has been handled
    engine::Transform* carTransform =
        nullptr;               // the car it follows; the player's bar follows the player
    float value = 0.0f;        // progress: car z / finish z
    float targetZPos = 0.0f;   // finish z of the scene
    float currentZPos = 0.0f;  // the car's z
    engine::Slider* mySlider = nullptr;

    // The car's finish: joins the finishing order; a rival stops, the player's finish is handled.
    void FinishCheck();

  protected:
    void Start() override;
    void Update() override;
};
