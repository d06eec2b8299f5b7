#pragma once
// Switches the follow camera's offset (start screen, race, victory, defeat),
// its damping and the motion blur.
#include <array>
#include <string_view>

#include "engine/core/component.h"
#include "engine/math/vector3.h"
#include "engine/render/follow_camera.h"

namespace engine {
class Camera;
class MotionBlur;
}  // namespace engine

class CameraController : public engine::Behaviour {
  public:
    static CameraController* instance;

    engine::FollowCamera* followCam = nullptr;  // follow and look-at targets: the player's car
    engine::FollowCamera::Lens followLens;      // copy of the lens taken on the first frame
    engine::MotionBlur* motionBlur = nullptr;
    // 0 start screen, 1 race (from the remote table), 2 victory, 3 unused, 4 defeat.
    std::array<engine::Vector3, 5> cameraOffsets = {
        engine::Vector3{0.0f, 3.2f, -7.5f}, engine::Vector3{3.5f, 3.0f, -7.0f},
        engine::Vector3{-4.5f, 2.4f, 6.5f}, engine::Vector3{0.0f, 3.0f, -7.0f},
        engine::Vector3{2.5f, 4.5f, -9.0f}};

    // Moves the follow offset to entry `offset`: a tween over `duration` s when `slow`, else at
    // once.
    void SetCameraOffset(int offset, bool slow, float duration);
    // Follow damping per axis, seconds.
    void SetCameraDamping(float x, float y, float z);
    void SetMotionBlur(bool status);
    // "x,y,z" to a vector; anything but three numbers gives the fallback of the level kind.
    static engine::Vector3 StringToVector3(std::string_view sVector);

    // What each offset frames, beside where the camera stands: the point it aims
    // at (from the car, in the car's frame) and the vertical field of view. The
    // race view aims across the rivals' lanes (they lie along -x) with a wide
    // lens, so a portrait picture holds the cars being raced; the others look
    // at the car itself. Wheel-transformation levels keep their own lens.
    std::array<engine::Vector3, 5> cameraAimOffsets = {
        engine::Vector3{}, engine::Vector3{-7.0f, -3.0f, -4.0f}, engine::Vector3{},
        engine::Vector3{}, engine::Vector3{}};
    std::array<float, 5> cameraFieldOfViews = {60.0f, 84.0f, 60.0f, 60.0f, 60.0f};

    // A jolt of the picture on top of the follow: `metres` along `direction` (camera
    // axes: x right, y up, z forward), springing back over `seconds`. A shift kicks;
    // an explosion shakes.
    void Kick(engine::Vector3 direction, float metres, float seconds);
    // Shaking of `metres` amplitude that dies out over `seconds`.
    void Shake(float metres, float seconds);
    // Turns the picture onto the car itself (aim on it, the plain lens) over `seconds`, from
    // where the camera stands: for a moment that is all about the car, such as its engine
    // blowing. `false` goes back to what the current offset frames.
    void FocusOnCar(bool focus, float seconds);
    // The displacement added to the follow camera's pose this frame (zero at rest).
    engine::Vector3 jolt() const { return applied_; }

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void Frame(engine::Vector3 aim, float fieldOfView, float seconds);

    int current_ = 0;  // the entry of cameraOffsets last asked for
    engine::Vector3 kickDirection_;
    float kickMetres_ = 0.0f, kickSeconds_ = 0.0f, kickAge_ = 0.0f;
    float shakeMetres_ = 0.0f, shakeSeconds_ = 0.0f, shakeAge_ = 0.0f;
    engine::Vector3 applied_;  // world displacement put on the camera by the last LateUpdate
};
