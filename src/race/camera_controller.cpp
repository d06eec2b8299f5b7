#include "race/camera_controller.h"

#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/motion_blur.h"
#include "engine/tween/tweens.h"
#include "race/car_context.h"

CameraController* CameraController::instance = nullptr;

void CameraController::Awake() {
    instance = this;
    if (!followCam) followCam = GetComponent<engine::FollowCamera>();
    if (!motionBlur) motionBlur = GetComponent<engine::MotionBlur>();
}

void CameraController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void CameraController::Start() {
    const RemoteConfigManager& remote = CarRemote();
    cameraOffsets[1] = StringToVector3(remote.gameplayCameraOffset);
    if (!followCam) {
        engine::Log::Error("RACE", "CameraController on '{}' has no follow camera",
                           gameObject()->name);
        return;
    }
    followLens = followCam->lens;
    SetCameraDamping(0.35f, 0.5f, 0.42f);
    SetCameraOffset(0, false, 0.0f);
    followCam->SetBindingMode(engine::FollowBinding::LockToTargetNoRoll);
    if (remote.wheelTransformSystem) {
        followCam->lookAheadTime = 0.15f;
        followCam->lens.fieldOfView = 110.0f;
    }
    // Pedal and wheel levels keep the car's heading of the moment it became the target.
    if (remote.gasBreakSystemBalance || remote.wheelTransformSystem)
        followCam->SetBindingMode(engine::FollowBinding::LockToTargetOnAssign);
}

void CameraController::SetCameraOffset(int offset, bool slow, float duration) {
    if (offset < 0 || offset >= static_cast<int>(cameraOffsets.size())) {
        engine::Log::Error("RACE", "camera offset {} does not exist (0..{})", offset,
                           cameraOffsets.size() - 1);
        return;
    }
    if (!followCam) return;
    engine::Tweens::Kill(this);
    engine::Vector3 target = cameraOffsets[offset];
    if (!slow || duration <= 0.0f) {
        followCam->followOffset = target;
        return;
    }
    engine::FollowCamera* cam = followCam;
    engine::Tweens::To([cam] { return cam->followOffset; },
                       [cam](engine::Vector3 v) { cam->followOffset = v; }, target, duration)
        ->SetTarget(this);
}

void CameraController::SetCameraDamping(float x, float y, float z) {
    if (followCam) followCam->damping = {x, y, z};
}

void CameraController::SetMotionBlur(bool status) {
    if (motionBlur)
        motionBlur->active = status;
    else
        engine::Log::Warning("RACE", "no motion blur on the camera '{}'", gameObject()->name);
}

engine::Vector3 CameraController::StringToVector3(std::string_view sVector) {
    return RemoteConfigManager::StringToVector3(sVector, CarRemote().wheelTransformSystem);
}
