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

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
