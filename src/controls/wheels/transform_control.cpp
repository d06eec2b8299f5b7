/*
 * Puts the selected wheel set on the car and hands its wheels to the vehicle. Update compares the
 * knob's current slot with the three slot pointers and passes the matching set to Show. The sets
 * are looked up from the player at start and again whenever one of the references is empty.
 */
#include "controls/wheels/transform_control.h"

#include "controls/wheels/shift_wheel_knob.h"
#include "controls/wheels/shift_wheel_slot.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "race/player.h"
#include "race/vehicle.h"

transformControl* transformControl::instance = nullptr;

void transformControl::Awake() {
    instance = this;
}

void transformControl::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void transformControl::Start() {
    FindWheelSets();
}

void transformControl::FindWheelSets() {
    const Player* player = Player::instance;
    const engine::Transform* car = player ? player->transform() : nullptr;
    auto find = [car](const char* path) -> engine::GameObject* {
        // A missing car or path gives null, and Update then searches again in the next frame that
        // has a selection.
        const engine::Transform* t = car ? car->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    };
    normal = find("Wheels/Normal");
    buz = find("Wheels/Ice");
    water = find("Wheels/Water");
}

void transformControl::Update() {
    const shiftWheelKnob* knob = shiftWheelKnob::instance;
    const shiftWheelSlot* selected = knob ? knob->currentSmallCircle : nullptr;
    if (!selected) return;
    // A respawned car has new wheel sets.
    if (!normal || !buz || !water) FindWheelSets();
    if (selected == Asphalt)
        Show(normal.get());
    else if (selected == Ice)
        Show(buz.get());
    else if (selected == Water)
        Show(water.get());
}

void transformControl::Show(engine::GameObject* set) {
    if (!set) return;
    for (engine::GameObject* each : {normal.get(), buz.get(), water.get()})
        if (each) each->SetActive(each == set);
    Vehicle* vehicle = Player::instance ? Player::instance->vehicle : nullptr;
    if (!vehicle) return;
    const engine::Transform* t = set->transform();
    // Children 0 to 3 of the set become wheels 0 to 3, so their order matters; a set with three
    // children leaves the last entry null.
    for (int i = 0; i < 4; ++i)
        vehicle->wheelTransforms[i] = i < t->childCount() ? t->GetChild(i) : nullptr;
}
