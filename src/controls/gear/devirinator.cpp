/*
 * Shows the player car's engine speed and road speed on the dial and runs the over-rev glow.
 * Update copies the car's values each frame, while the glow is a small state machine, Hidden to On
 * to FadingOut and back, stepped by FireActivator. Activater hides the gauge and resets the glow
 * with it.
 */
#include "controls/gear/devirinator.h"

#include <string>

#include "controls/gear/controls_context.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "race/player.h"
#include "race/vehicle.h"

Devirinator* Devirinator::instance = nullptr;

void Devirinator::Awake() {
    instance = this;
    Player::needleDrivenByGauge = true;
}

void Devirinator::OnDestroy() {
    // A counter that has already been replaced must not clear the newer one's registration or hand
    // the needle back to the car.
    if (instance != this) return;
    instance = nullptr;
    Player::needleDrivenByGauge = false;
}

void Devirinator::Update() {
    Player* car = Player::instance;
    if (!car || !car->vehicle) return;
    const float angle = car->RPMAngle();
    if (ibre) ibre->transform()->SetLocalEulerAngles({0.0f, 0.0f, angle});
    // The cast drops the fraction, so 99.9 reads as 99.
    if (kmhText) kmhText->text = std::to_string(static_cast<int>(car->vehicle->KMh));
}

void Devirinator::Activater(bool status) {
    const RemoteConfigManager& rc = controls::Remote();
    const int transmission = GameManager::TransmissionUpgrade();
    if (rc.tiptronicActivation && (transmission == 2 || transmission == 3) && dvrtrns)
        dvrtrns->SetAnchoredPosition({-155.0f, -119.0f});
    if (gauge) gauge->SetActive(status);
    if (!status && fire) {
        // The fade is stopped before the state is reset, so that no half-finished animation
        // carries over to the next showing.
        engine::Tweens::Kill(fire);
        fire->gameObject()->SetActive(false);
        glow_ = Glow::Hidden;
    }
}

bool Devirinator::glowShown() const {
    return fire && fire->gameObject()->activeSelf() && glow_ != Glow::Hidden;
}

void Devirinator::FireActivator(bool status) {
    if (!fire) return;
    engine::GameObject* glow = fire->gameObject();
    if (status) {
        const RemoteConfigManager& rc = controls::Remote();
        // The pedal and wheel schemes have no over-rev to warn of.
        if (rc.gasBreakSystemBalance || rc.wheelTransformSystem) {
            engine::Tweens::Kill(fire);
            glow->SetActive(false);
            glow_ = Glow::Hidden;
            return;
        }
        if (glow_ == Glow::On) return;
        // Relighting during a fade-out has to stop that fade first, or its completion would hide
        // the glow again.
        engine::Tweens::Kill(fire);
        glow->SetActive(true);
        fire->SetEnabled(true);
        controls::Fade(fire, 1.0f, 0.35f);
        controls::Pulse(controls::kMediumPulseMs);
        glow_ = Glow::On;
        return;
    }
    // A glow that is already fading keeps its running tween; restarting it every frame would keep
    // it from finishing.
    if (glow_ != Glow::On) return;
    glow_ = Glow::FadingOut;
    engine::Tweens::Kill(fire);
    // The object stays active until the fade ends, and only then counts as hidden.
    controls::Fade(fire, 0.2f, 0.45f)->OnComplete([this, glow] {
        glow->SetActive(false);
        glow_ = Glow::Hidden;
    });
}
