#include "controls/pedals/pedal_input_panel.h"

#include "controls/pedals/pedal_brake_lights.h"
#include "controls/pedals/pedal_wheel_ground_contact.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/ui/image.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/player.h"
#include "race/race_screens.h"
#include "race/vehicle.h"

PedalInputPanel* PedalInputPanel::instance = nullptr;

namespace {

Vehicle* PlayerVehicle() {
    return Player::instance ? Player::instance->vehicle : nullptr;
}

using engine::Show;

void Press(engine::GameObject* pedal, engine::Image* image, float opacity, engine::Vector3 scale) {
    if (image) image->color.a = opacity;
    if (pedal) pedal->transform()->SetLocalScale(scale);
}

}  // namespace

void PedalInputPanel::Awake() {
    instance = this;
}

void PedalInputPanel::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    // A scene reload with a pedal held must not leave the next race driving.
    Vehicle::pedalGasHeld = false;
    Vehicle::pedalBrakeHeld = false;
}

void PedalInputPanel::Activator(bool status) {
    Show(pedalsRoot, status);
    Show(gaspedal, status);
    Show(breakpedal, status);
    if (!status) {
        Show(gasbreaktutorial, false);
        Show(background, false);
    }
}

void PedalInputPanel::SetGas(bool held) {
    gas = held;
    Vehicle::pedalGasHeld = held;
}

void PedalInputPanel::SetBrake(bool held) {
    brake = held;
    Vehicle::pedalBrakeHeld = held;
}

engine::Material* PedalInputPanel::Lamps() {
    if (!lamb && Player::instance) lamb = PedalBrakeLights::Find(Player::instance->gameObject());
    return lamb.get();
}

void PedalInputPanel::GasButtonDown() {
    // 1. On level 1 there is no countdown: the first gas press starts the race.
    if (GameManager::Level() == 1 && LevelManager::gameState != GameState::Normal)
        LevelManager::gameState = GameState::Normal;
    // 2. The automatic gearbox only shifts between forward gears; it needs first to begin.
    if (Vehicle* v = PlayerVehicle(); v && v->currentGear == 0) v->currentGear = 1;
    // 3. Held; the hint has done its job.
    SetGas(true);
    Show(gasbreaktutorial, false);
    Show(background, false);
    // 4. The clean-interface mode leaves the screen empty for recordings.
    if (LevelManager::emptyGearArea) {
        Press(gaspedal, gascolor, 0.0f, kPressedScale);
        Show(breakpedal, false);
        RaceScreens::Activate(RacePanelKind::Nitro, false);
    } else {
        Press(gaspedal, gascolor, kPressedOpacity, kPressedScale);
    }
}

void PedalInputPanel::GasButtonUp() {
    SetGas(false);
    Press(gaspedal, gascolor, 1.0f, kReleasedScale);
}

void PedalInputPanel::BrakeButtonDown() {
    // From the first press in gear the brake drags harder for the rest of the scene.
    if (Vehicle* v = PlayerVehicle(); v && v->currentGear >= 1) v->brakeForce = 1.0f;
    SetBrake(true);
    PedalBrakeLights::Light(Lamps(), true);
    Press(breakpedal, brakecolor, kPressedOpacity, kPressedScale);
}

void PedalInputPanel::BrakeButtonUp() {
    SetBrake(false);
    PedalBrakeLights::Light(Lamps(), false);
    Press(breakpedal, brakecolor, 1.0f, kReleasedScale);
}

void PedalInputPanel::Pitch(float degrees) {
    if (Player::instance)
        Player::instance->transform()->Rotate(engine::Vector3{degrees, 0.0f, 0.0f});
}

void PedalInputPanel::FixedUpdate() {
    if (!CarRemote().gasBreakSystemBalance) return;
    const float step = kPitchDegreesPerSecond * engine::Time::deltaTime();
    // In the air gas lifts the nose, as spinning wheels would turn the car back,
    // and brake drops it; on the road the wheels, not the player, hold its attitude.
    if (!WheelGroundContact::onGround) {
        if (gas) Pitch(-step);
        if (brake) Pitch(step);
    }
    if (tumble) Pitch(-step);
    if (untumble) Pitch(step);
}
