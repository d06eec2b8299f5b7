#pragma once
// The progress bar of one car (a slider of the progress panel): its progress
// to the finish, its finish, and through that the finishing order.
#include <string>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {
class Image;
class Slider;
class Text;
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

    // The row's labels, in the car's colour: who it is and how far it has to go.
    engine::Text* nameText = nullptr;
    engine::Text* distanceText = nullptr;
    engine::Image* marker = nullptr;  // the dot riding on the bar's end
    engine::Color color;              // the car's colour on the bar, chosen on the first frame

    static constexpr const char* kPlayerName = "YOU";
    static constexpr const char* kFinishedText = "FINISH";
    // The player's colour; rivals draw theirs at random.
    static engine::Color PlayerColor() { return {0.25f, 0.85f, 1.0f, 1.0f}; }
    // A random colour made legible on the dark track: its hue kept, its
    // saturation and value lifted into the bright half, and a dark hue lightened.
    static engine::Color Legible(engine::Color random);
    static constexpr float kMinLuma = 0.55f;  // of a legible colour, 0..1
    // "123 m" to the finish (rounded up, never below 0), or kFinishedText.
    static std::string DistanceText(float metresLeft, bool finished);

    // The car's finish: joins the finishing order; a rival stops, the player's finish is handled.
    void FinishCheck();

  protected:
    void Start() override;
    void Update() override;
};
