/*
 * Runs the on-screen brake of the gearbox levels and lays out the panels around it. Awake copies
 * the remote switch, which Start uses to show or hide the button and to place the gearbox and
 * gauge panels, and which Update uses to decide whether to watch for the button having to go.
 * Pressing and releasing act directly on the player's rigidbody and wheels, then update the lamps
 * and the button's look.
 */
#include "controls/pedals/try_break.h"

#include <string_view>
#include <utility>

#include "controls/pedals/pedal_brake_lights.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "race/car_context.h"
#include "race/level_manager.h"
#include "race/play_area.h"
#include "race/player.h"
#include "race/vehicle.h"

using engine::RectTransform;
using engine::Vector2;

tryBreak* tryBreak::instance = nullptr;

namespace {

constexpr float kPressedOpacity = 0.64f;

// A descendant of `root` (inactive ones too) with that name and a rectangle.
RectTransform* FindRect(engine::Transform* root, std::string_view name) {
    // Depth first: a child's whole subtree is searched before its next sibling. Objects already
    // marked for destruction are skipped with everything below them, and a name match without a
    // rectangle does not end the search.
    for (engine::Transform* child : root->children()) {
        engine::GameObject* go = child->gameObject();
        if (go->destroyRequested()) continue;
        if (go->name == name)
            if (auto* rt = go->GetComponent<RectTransform>()) return rt;
        if (RectTransform* hit = FindRect(child, name)) return hit;
    }
    return nullptr;
}

Vehicle* PlayerVehicle() {
    return Player::instance ? Player::instance->vehicle : nullptr;
}

}  // namespace

void tryBreak::Awake() {
    instance = this;
    // Copied once, so the layout made in Start and the checks in Update rest on the same value
    // even if the remote one changes later.
    gearBreakSystemActive = CarRemote().gearBreakSystemActive;
}

void tryBreak::OnDestroy() {
    // An instance that has already been replaced must not clear its successor's pointer.
    if (instance == this) instance = nullptr;
}

Vector2 tryBreak::FromCanvasTop(const RectTransform& anyElement, Vector2 offset) {
    const engine::Canvas* canvas = anyElement.canvas();
    const RectTransform* root = canvas ? canvas->GetComponent<RectTransform>() : nullptr;
    const Vector2 size = root ? root->size() : Vector2{};
    // Canvas space here starts at the bottom left, so the top centre is half the width and the
    // full height. On a 1000 by 2000 canvas the offset (122, -1123.2) gives (622, 876.8).
    return Vector2{size.x * 0.5f + offset.x, size.y + offset.y};
}

void tryBreak::PlacePair(RectTransform* lead, RectTransform* follower, Vector2 canvasPoint) {
    if (!lead) std::swap(lead, follower);
    if (!lead) return;
    // The shift is measured once, from the lead, before anything moves. A lead at (100, 50) sent
    // to (300, 80) moves both rectangles by (200, 30).
    const Vector2 delta = canvasPoint - lead->position();
    lead->SetAnchoredPosition(lead->anchoredPosition() + delta);
    if (follower) follower->SetAnchoredPosition(follower->anchoredPosition() + delta);
}

void tryBreak::FindPanels() {
    // Panels already wired are kept; only the missing ones are searched for.
    if (Gearbox && Devirinator) return;
    const engine::Canvas* canvas = engine::Canvas::RootOf(gameObject());
    if (!canvas) return;
    if (!Gearbox) Gearbox = FindRect(canvas->transform(), kGearboxName);
    if (!Devirinator) Devirinator = FindRect(canvas->transform(), kDevirinatorName);
}

void tryBreak::Start() {
    FindPanels();
    if (!Gearbox && !Devirinator)
        engine::Log::Debug("PEDALS", "brake button: no \"{}\" or \"{}\" on the canvas to place",
                           kGearboxName, kDevirinatorName);
    if (BrakeTutorial) BrakeTutorial->SetActive(gearBreakSystemActive);
    if (breakpedal) breakpedal->SetActive(gearBreakSystemActive);
    auto* own = GetComponent<RectTransform>();
    if (!own) return;
    // Off, the gearbox takes the button's place; on, it moves aside for the button.
    const Vector2 spot =
        gearBreakSystemActive ? FromCanvasTop(*own, kGearboxSpot) : own->position();
    PlacePair(Gearbox, Devirinator, spot);
}

bool tryBreak::GearboxLevelRunning() const {
    const GameState s = LevelManager::gameState;
    if (s == GameState::Victory || s == GameState::Failed) return false;
    // Without a play area the scheme counts as None, which keeps the button available.
    const ControlScheme scheme =
        PlayArea::instance ? PlayArea::instance->controlScheme : ControlScheme::None;
    return scheme != ControlScheme::Pedals && scheme != ControlScheme::WheelTransform;
}

void tryBreak::Update() {
    // This only ever hides: once the level ends or turns out to be a pedal or wheel level, nothing
    // here shows the button again.
    if (!gearBreakSystemActive || GearboxLevelRunning()) return;
    if (breakpedal && breakpedal->activeSelf()) breakpedal->SetActive(false);
    if (BrakeTutorial && BrakeTutorial->activeSelf()) BrakeTutorial->SetActive(false);
}

engine::Material* tryBreak::Lamps() {
    // The lookup is kept after its first success; until then each press or release tries again.
    if (!lamb && Player::instance) lamb = PedalBrakeLights::Find(Player::instance->gameObject());
    return lamb.get();
}

void tryBreak::Press(float opacity, float scale) {
    if (brakecolor) brakecolor->color.a = opacity;
    if (breakpedal) breakpedal->transform()->SetLocalScale(engine::Vector3{scale, scale, 5.0f});
}

void tryBreak::BrakeButtonDown() {
    if (Vehicle* v = PlayerVehicle()) {
        // Drag slows the body itself, in addition to the torque on the wheels.
        if (v->ms_Rigidbody) v->ms_Rigidbody->SetDrag(kBrakeDrag);
        for (engine::WheelCollider* w : v->_wheels.wheels) {
            if (!w) continue;
            w->SetMotorTorque(0.0f);
            w->SetBrakeTorque(kBrakeTorqueNm);
        }
    }
    brake = true;
    PedalBrakeLights::Light(Lamps(), true);
    Press(kPressedOpacity, 3.6f);
}

void tryBreak::BrakeButtonUp() {
    brake = false;
    if (Vehicle* v = PlayerVehicle()) {
        if (v->ms_Rigidbody) v->ms_Rigidbody->SetDrag(0.0f);
        for (engine::WheelCollider* w : v->_wheels.wheels) {
            if (!w) continue;
            w->SetBrakeTorque(0.0f);
            // Drive torque is asked for per wheel, so each gets back what the vehicle currently
            // assigns to it rather than a value saved at the press.
            w->SetMotorTorque(v->VehicleTorque(w));
        }
    }
    PedalBrakeLights::Light(Lamps(), false);
    Press(1.0f, 5.0f);
}
