/*
 * Points the follow camera at one of five framings (where it stands, what it aims at, how wide the
 * lens is) and lays short jolts over the result. Start takes the race offset from the remote
 * values and applies entry 0; later calls to SetCameraOffset jump or tween to another entry. The
 * tweens carry the controller as their target, which lets a new offset cancel those still running.
 * Kick and Shake only store parameters: LateUpdate turns them into a displacement, and the next
 * Update takes that same displacement off again.
 */
#include "race/camera_controller.h"

#include <algorithm>
#include <cmath>

#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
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
    // A newer controller may have taken over `instance` by now; clearing it regardless would drop
    // the live one.
    if (instance == this) instance = nullptr;
}

void CameraController::Start() {
    const RemoteConfigManager& remote = CarRemote();
    // Entry 1 is replaced before the camera check and before an offset is applied, so the built-in
    // race value is overwritten here.
    cameraOffsets[1] = StringToVector3(remote.gameplayCameraOffset);
    if (!followCam) {
        engine::Log::Error("RACE", "CameraController on '{}' has no follow camera",
                           gameObject()->name);
        return;
    }
    // Copied before SetCameraOffset and the wheel branch below write the field of view, so the
    // copy keeps the lens as it was set up.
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
    // Tweens still running would go on writing the same fields and fight the new target, even when
    // the new offset applies at once.
    engine::Tweens::Kill(this);
    // Set at once, before a tween arrives, so FocusOnCar(false) returns to the newest framing.
    current_ = offset;
    engine::Vector3 target = cameraOffsets[offset];
    // Wheel levels keep the lens and the plain aim their camera set-up gave them.
    const bool framing = !CarRemote().wheelTransformSystem;
    const engine::Vector3 aim = framing ? cameraAimOffsets[offset] : followCam->aimOffset;
    const float fov = framing ? cameraFieldOfViews[offset] : followCam->lens.fieldOfView;
    if (!slow || duration <= 0.0f) {
        followCam->followOffset = target;
        followCam->aimOffset = aim;
        followCam->lens.fieldOfView = fov;
        return;
    }
    engine::FollowCamera* cam = followCam;
    engine::Tweens::To([cam] { return cam->followOffset; },
                       [cam](engine::Vector3 v) { cam->followOffset = v; }, target, duration)
        ->SetTarget(this);
    engine::Tweens::To([cam] { return cam->aimOffset; },
                       [cam](engine::Vector3 v) { cam->aimOffset = v; }, aim, duration)
        ->SetTarget(this);
    engine::Tweens::To([cam] { return cam->lens.fieldOfView; },
                       [cam](float v) { cam->lens.fieldOfView = v; }, fov, duration)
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

void CameraController::Kick(engine::Vector3 direction, float metres, float seconds) {
    kickDirection_ = direction;
    kickMetres_ = metres;
    // The floor keeps LateUpdate from dividing by zero. A new kick replaces the running one
    // instead of adding to it.
    kickSeconds_ = std::max(seconds, 0.01f);
    kickAge_ = 0.0f;
}

void CameraController::Shake(float metres, float seconds) {
    shakeMetres_ = metres;
    shakeSeconds_ = std::max(seconds, 0.01f);
    shakeAge_ = 0.0f;
}

// The follow camera damps from where the camera stands, so the jolt of the last
// frame comes off before it moves and goes back on after.
void CameraController::Update() {
    if (applied_ == engine::Vector3{}) return;
    transform()->SetPosition(transform()->position() - applied_);
    // LateUpdate returns without touching `applied_` when there is no jolt; left as it was, the
    // old displacement would come off again every frame.
    applied_ = {};
}

void CameraController::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    engine::Vector3 local{};
    if (kickMetres_ > 0.0f) {
        kickAge_ += dt;
        const float t = kickAge_ / kickSeconds_;
        // Out fast, back slower: a quarter of the time to reach the peak.
        const float k = t < 0.25f ? t / 0.25f : std::max(0.0f, 1.0f - (t - 0.25f) / 0.75f);
        // Squaring softens the start and the end. For a kick of 0.4 s the peak is at 0.1 s; at
        // 0.25 s t is 0.625 and k is 0.5, leaving a quarter of `metres`.
        local = local + kickDirection_ * (kickMetres_ * k * k);
        if (t >= 1.0f) kickMetres_ = 0.0f;
    }
    if (shakeMetres_ > 0.0f) {
        shakeAge_ += dt;
        const float t = shakeAge_ / shakeSeconds_;
        const float a = shakeMetres_ * std::max(0.0f, 1.0f - t);
        // Two unrelated frequencies so the shake does not trace a line.
        local = local + engine::Vector3{a * std::sin(shakeAge_ * 71.0f),
                                        a * std::sin(shakeAge_ * 53.0f + 1.3f), 0.0f};
        if (t >= 1.0f) shakeMetres_ = 0.0f;
    }
    if (local == engine::Vector3{}) return;
    // Kept in world axes, so Update subtracts exactly what was added even if the camera has turned
    // since.
    applied_ = transform()->rotation() * local;
    transform()->SetPosition(transform()->position() + applied_);
}

// Uses `followCam` unchecked; FocusOnCar returns first when it is null.
void CameraController::Frame(engine::Vector3 aim, float fieldOfView, float seconds) {
    engine::FollowCamera* cam = followCam;
    if (seconds <= 0.0f) {
        cam->aimOffset = aim;
        cam->lens.fieldOfView = fieldOfView;
        return;
    }
    engine::Tweens::To([cam] { return cam->aimOffset; },
                       [cam](engine::Vector3 v) { cam->aimOffset = v; }, aim, seconds)
        ->SetTarget(this);
    engine::Tweens::To([cam] { return cam->lens.fieldOfView; },
                       [cam](float v) { cam->lens.fieldOfView = v; }, fieldOfView, seconds)
        ->SetTarget(this);
}

void CameraController::FocusOnCar(bool focus, float seconds) {
    // Wheel levels frame the car plainly already.
    if (!followCam || CarRemote().wheelTransformSystem) return;
    // Only aim and lens change, the follow offset stays. From the race view the lens goes from 84
    // to 60 degrees, and back on `false`.
    if (focus)
        Frame(engine::Vector3{}, cameraFieldOfViews[0], seconds);
    else
        Frame(cameraAimOffsets[current_], cameraFieldOfViews[current_], seconds);
}
