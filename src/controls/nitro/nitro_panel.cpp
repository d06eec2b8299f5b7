#include "controls/nitro/nitro_panel.h"

#include <algorithm>

#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/tween/tweens.h"
#include "race/camera_controller.h"
#include "race/car_context.h"
#include "race/player.h"
#include "race/vehicle.h"

NitroPanel* NitroPanel::instance = nullptr;

namespace {

constexpr float kPhysicsStep = 0.02f;  // s of physics per step at time scale 1
constexpr float kSlowestScale = 0.001f;

engine::Rigidbody* PlayerBody() {
    return Player::instance && Player::instance->vehicle ? Player::instance->vehicle->ms_Rigidbody
                                                         : nullptr;
}

}  // namespace

void NitroPanel::Awake() {
    instance = this;
}

void NitroPanel::OnDestroy() {
    // A scene load ends the tween without its callbacks: time must not stay slowed.
    if (slowMotionRunning_) engine::Time::SetTimeScale(1.0f);
    if (instance != this) return;
    instance = nullptr;
}

void NitroPanel::NitroSlowMotion() {
    Activater(true);
    SlowMotion(1.0f);
}

void NitroPanel::Activater(bool status) {
    if (boostScreen) boostScreen->SetActive(status);
}

void NitroPanel::SlowMotion(float duration) {
    // 1. Physics keeps its step in scaled time; the tween runs on unscaled time,
    // since at the first time scales scaled time barely moves.
    engine::Time::SetFixedDeltaTime(engine::Time::timeScale() * kPhysicsStep);
    slowMotion_ = kSlowestScale;
    slowMotionRunning_ = true;
    engine::Tweens::To<float>([this] { return slowMotion_; },
                              [this](float v) { SlowMotionStep(v); }, 1.0f, duration)
        ->SetUpdate(engine::UpdateType::Normal, true)
        ->SetTarget(this)
        ->OnComplete([this] { SlowMotionEnded(); });
}

void NitroPanel::SlowMotionStep(float value) {
    slowMotion_ = value;
    engine::Time::SetTimeScale(value);
    oran -= engine::Time::unscaledDeltaTime() * 0.5f;
    oran = std::clamp(oran, 0.06f, 0.81f);
    oran = (ilkOran + oran) / 2.0f;
    ilkOran = oran;
    SetNeedle();
}

void NitroPanel::NitroTapTapTap() {
    // 2.
    tabtab = true;
    oran += 0.2f;
    carpan = 2.0f * oran;
}

void NitroPanel::Update() {
    // 3. Each frame after the first tap, while the boost shows, the taps push the car.
    if (!tabtab || (boostScreen && !boostScreen->activeSelf())) return;
    const RemoteConfigManager& rc = CarRemote();
    if (!rc.is_level_end_ramp_tap_active) return;
    if (engine::Rigidbody* body = PlayerBody())
        body->AddForce(transform()->forward() *
                       (carpan * static_cast<float>(rc.level_end_ramp_tap_force) * 1000.0f));
}

void NitroPanel::SlowMotionEnded() {
    // 4. The last kick; the camera settles slowly behind the car.
    slowMotionRunning_ = false;
    Activater(false);
    oran = std::clamp(oran, 0.5f, 1.0f);
    if (engine::Rigidbody* body = PlayerBody()) {
        const engine::Vector3 forward = body->transform()->forward();
        if (CarRemote().is_level_end_ramp_tap_active)
            body->AddForce(forward * 0.01f);
        else
            body->AddForce(forward * (10000.0f * oran), engine::ForceMode::Impulse);
    }
    if (CameraController::instance) CameraController::instance->SetCameraDamping(6.0f, 6.0f, 6.0f);
}

void NitroPanel::SetNeedle() {
    if (nitroIbre) nitroIbre->SetLocalEulerAngles({0.0f, 0.0f, 90.0f - 180.0f * oran});
}
