/*
 * Tests each frame whether the rev needle stands in the green zone and keeps the answer in the
 * active state of the lit sprite. ShiftKnob reads it through NeedleInZone when it judges a shift
 * and may raise the engine torque; Update takes that boost away once the needle is outside. Start
 * fixes the race type and drag level that select the zone.
 */
#include "controls/gear/indicatorcontroller.h"

#include <cmath>

#include "controls/gear/controls_context.h"
#include "core/game_manager.h"
#include "core/remote_config_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "race/player.h"
#include "race/race_modes.h"
#include "race/vehicle.h"

Indicatorcontroller* Indicatorcontroller::instance = nullptr;

namespace {

// The drawn drag-zone arcs are centred on twelve o'clock; the needle angle
// turns anticlockwise from there. Turning the arc onto the zone's middle:
float ArcRotation(const Indicatorcontroller::Zone& z) {
    // For the zone 310 to 340 the middle is 325, and 325 - 360 = -35, a turn of 35 degrees
    // clockwise.
    return (z.fromDeg + z.toDeg) * 0.5f - 360.0f;
}

}  // namespace

void Indicatorcontroller::Awake() {
    instance = this;
}

void Indicatorcontroller::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Indicatorcontroller::Start() {
    if (Player::instance) ve = Player::instance->vehicle;
    dragRace_ = RaceModes::DragActivation;
    dragLevel_ = dragRace_ ? GameManager::DragLevel() : 1;
}

// The zone is reset to its defaults first, so ordinary races and drag levels 1 to 3 get 296 to 340
// with null sprites. Higher levels keep the start at 310 and pull the end in from 340 to 330 to
// 320.
bool Indicatorcontroller::ZoneFor(bool dragRace, int dragLevel, Zone& zone) {
    zone = Zone{};
    if (!dragRace) return true;
    if (dragLevel >= 1 && dragLevel <= 3) return true;
    if (dragLevel >= 4 && dragLevel <= 6) {
        zone = {310.0f, 340.0f, "Other/Drag_Mode_RPM_2_Dark", "Other/Drag_Mode_RPM_2_Light"};
        return true;
    }
    if (dragLevel == 7 || dragLevel == 8) {
        zone = {310.0f, 330.0f, "Other/Drag_Mode_RPM_3_Dark", "Other/Drag_Mode_RPM_3_Light"};
        return true;
    }
    if (dragLevel == 9 || dragLevel == 10) {
        zone = {310.0f, 320.0f, "Other/Drag_Mode_RPM_4_Dark", "Other/Drag_Mode_RPM_4_Light"};
        return true;
    }
    return false;
}

float Indicatorcontroller::NeedleAngle(const engine::RectTransform& needle) {
    float a = std::fmod(needle.transform()->localEulerAngles().z, 360.0f);
    // fmod keeps the sign of its input: -50 stays -50 and becomes 310 here, which the zone limits
    // can be compared with.
    if (a < 0.0f) a += 360.0f;
    return a;
}

bool Indicatorcontroller::NeedleInZone() const {
    return meterLight && meterLight->gameObject()->activeSelf();
}

void Indicatorcontroller::ApplySprites(const Zone& zone) {
    // Compares pointers, not text, so the sprites and rotation are set when the zone's art changes
    // rather than every frame.
    if (!zone.darkSprite || zone.darkSprite == appliedDark_) return;
    appliedDark_ = zone.darkSprite;
    const float turn = ArcRotation(zone);
    for (auto [image, sprite] :
         {std::pair{meterDark, zone.darkSprite}, std::pair{meterLight, zone.lightSprite}}) {
        if (!image) continue;
        // The drag art is a whole arc: drawn plain, untinted, turned onto the zone.
        image->sprite = sprite;
        image->type = engine::Image::Type::Simple;
        image->color = engine::Color::white();
        image->transform()->SetLocalEulerAngles({0.0f, 0.0f, turn});
    }
}

void Indicatorcontroller::Update() {
    if (!controls::Remote().greenAreaGearUpActivation || !ibre) return;
    // The player may not have existed yet when Start ran.
    if (!ve && Player::instance) ve = Player::instance->vehicle;
    Zone zone;
    if (!ZoneFor(dragRace_, dragLevel_, zone)) return;
    ApplySprites(zone);
    const float angle = NeedleAngle(*ibre);
    const bool inZone = angle >= zone.fromDeg && angle <= zone.toDeg;
    if (meterLight) meterLight->gameObject()->SetActive(inZone);
    // Written on every frame outside the zone, so any other value put in this field lasts only
    // until the next such frame.
    if (!inZone && ve) ve->_vehicleTorque.engineTorque = kBaseEngineTorque;
}
