#pragma once
// A car's 3-D model inside a UI rectangle: the model the race draws, turning
// slowly on a platform in the garage light, on a stage of its own that a
// camera of its own draws into a picture. The component sits on an Image and
// shows that picture in the image's place, so it moves, scales, fades and
// hides with the panel and lies above what the panel draws before the image
// and under what it draws after. Only while the image is shown and has a car
// does the stage exist; hidden, it holds nothing, and a run without a front
// end draws no picture and keeps the image's own sprite.
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/vector3.h"

namespace engine {
class Camera;
class GameObject;
class Image;
class Material;
}  // namespace engine

class CarModelView : public engine::Behaviour {
  public:
    static constexpr int kNoCar = -1;
    float turnDegreesPerSecond = 24.0f;  // unscaled time: the finish's slow motion does not slow it

    // Shows player car `car` (0..34); kNoCar shows the image's sprite again.
    // A car the level data does not hold is refused with an error and shows the sprite.
    void ShowCar(int car);
    int car() const { return car_; }

    // The stage while there is one (shown, with a car), else null.
    engine::GameObject* stage() const { return stage_.get(); }
    engine::Camera* camera() const { return camera_.get(); }
    // The car body's material on the stage ("Generated/CarBody", its paint in "_Color").
    engine::Material* body() const;
    // The picture's name, as the camera's targetTexture and the image's renderTexture.
    const std::string& pictureName() const { return pictureName_; }
    // The turntable's angle now, degrees.
    float turn() const { return turn_; }

  protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    void Build();
    void Release();
    void FitToRect();

    int car_ = kNoCar;
    float turn_ = 215.0f;  // a three-quarter view of the front to begin with
    std::string pictureName_;
    engine::Image* image_ = nullptr;
    engine::Ref<engine::GameObject> stage_;
    engine::Ref<engine::GameObject> turntable_;
    engine::Ref<engine::Camera> camera_;
    std::shared_ptr<engine::Material> body_;
    float reach_ = 3.0f;  // how far the car reaches from the turntable's axis, metres
    float height_ = 1.5f;
    float fittedShape_ = 0.0f;  // the rectangle's shape the distance was found for
    float distance_ = 10.0f;    // the camera's, from the point it looks at
    engine::Vector3 Centre() const { return {0.0f, height_ * 0.4f, 0.0f}; }
};

// Shows `car` in the model view on `image`, when the scene gave it one.
void ShowCarModel(engine::Image* image, int car);
