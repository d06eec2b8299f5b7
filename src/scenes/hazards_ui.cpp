/*
 * Gives the race's roads and cars their hazards through a dressing object registered with the race
 * screens. For a road, the marker children are matched with the piece's records, and each trap
 * marker gets a body built from primitive meshes, a trigger box and, for newer traps, an animated
 * arming cycle. A trap's builder returns its trigger size and a pose function; the cycle drives
 * that function from 1 (dangerous) to 0 (out of the way) and back. Cars get their components
 * according to their role.
 */
#include "scenes/hazards_ui.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/road_piece.h"
#include "controls/hazards/chest_spawner.h"
#include "controls/hazards/event_crash_spike.h"
#include "controls/hazards/meshcalculater.h"
#include "controls/hazards/money_spawner.h"
#include "controls/hazards/new_trap_controller.h"
#include "controls/hazards/rotationstabil.h"
#include "controls/hazards/shake.h"
#include "controls/hazards/shakewheel.h"
#include "controls/hazards/trap_markers.h"
#include "controls/hazards/ui_scaler.h"
#include "controls/pedals/tumbel_panel.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/box_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "race/car_builder.h"
#include "race/race_screens.h"

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vector3;

namespace {

// ---- trap looks -------------------------------------------------------------

using Paint = std::shared_ptr<engine::Material>;

// Makes a new material on every call, so parts share one only when the caller keeps the result and
// passes it to each of them.
Paint Flat(const char* name, Color color) {
    auto m = std::make_shared<engine::Material>("Standard");
    m->name = name;
    m->SetColor(color);
    return m;
}

// Position and rotation are local to the parent, so a part hung on a pivot or holder follows its
// movement.
GameObject* Part(const char* name, GameObject* parent, Mesh mesh, Vector3 position,
                 const Paint& paint, Vector3 eulerDegrees = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalEulerAngles(eulerDegrees);
    go->AddComponent<engine::MeshFilter>()->mesh = std::make_shared<Mesh>(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(paint);
    return go;
}

// An empty node without a mesh: moving or turning it carries all the parts below it, which is how
// a pose function moves a whole group.
GameObject* Holder(const char* name, GameObject* parent, Vector3 position) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(position);
    return go;
}

// What a trap looks like: its trigger volume and how its moving part stands
// at a danger value (1 where it hurts, 0 out of the way).
struct TrapLook {
    // Width across the lane, height, and depth along the road. DressTrap stands the box on the
    // marker's origin.
    Vector3 triggerSize;
    // Holds a raw pointer to the moving part's transform, so it must not be called once the trap
    // is gone.
    std::function<void(float danger)> pose;
};

// Also the width of every trap's trigger. Gantry posts at 2.9 to either side stand outside its
// half width of 2.3.
constexpr float kLaneWidth = 4.6f;

// Two posts either side of the lane and a beam across their tops.
void Gantry(GameObject* trap, float height, const Paint& steel) {
    // Placed at half its height so that the foot rests on the road at y = 0.
    Part("PostLeft", trap, Mesh::Cylinder(0.15f, height, 8), {-2.9f, height * 0.5f, 0}, steel);
    Part("PostRight", trap, Mesh::Cylinder(0.15f, height, 8), {2.9f, height * 0.5f, 0}, steel);
    Part("Beam", trap, Mesh::Box({6.1f, 0.3f, 0.3f}), {0, height, 0}, steel);
}

// A pendulum hanging from the beam that swings aside across the lane.
std::function<void(float)> Swing(GameObject* pivot, float asideDegrees) {
    // Danger 1 hangs straight down and 0 is fully aside. With 75 degrees, a danger of 0.5 gives
    // 37.5.
    engine::Transform* t = pivot->transform();
    return [t, asideDegrees](float danger) {
        t->SetLocalEulerAngles({0, 0, asideDegrees * (1.0f - danger)});
    };
}

// The moving part rises out of the road (or drops) between two heights.
std::function<void(float)> Lift(GameObject* part, float safeY, float dangerY) {
    // Overwrites x and z with 0, so the part must be centred on its parent; an offset in those
    // axes belongs on its children.
    engine::Transform* t = part->transform();
    return [t, safeY, dangerY](float danger) {
        t->SetLocalPosition({0, engine::Mathf::Lerp(safeY, dangerY, danger), 0});
    };
}

TrapLook SpikeStrip(GameObject* trap, std::string_view name) {
    const bool big = name.starts_with("Spike_big");
    const bool medium = name.starts_with("Spike_med");
    const float depth = big ? 2.6f : (medium ? 1.8f : 1.2f);
    const float spikeHeight = big ? 0.6f : (medium ? 0.45f : 0.3f);
    Part("Base", trap, Mesh::Box({kLaneWidth - 0.2f, 0.06f, depth}), {0, 0.03f, 0},
         Flat("TrapBase", Color(0.2f, 0.2f, 0.22f)));
    GameObject* spikes = Holder("Spikes", trap, {});
    const Paint steel = Flat("TrapSteel", Color(0.78f, 0.8f, 0.84f));
    // The fraction is cut off: a big strip gives 2.6 / 0.6 = 4.33, so 4 rows, at z -1.0, -0.4, 0.2
    // and 0.8. The nine spikes of a row run from x -2 to 2.
    const int rows = static_cast<int>(depth / 0.6f);
    for (int row = 0; row < rows; ++row)
        for (int i = 0; i < 9; ++i)
            Part("Spike", spikes, Mesh::Box({0.12f, spikeHeight, 0.12f}),
                 {-2.0f + 0.5f * i, spikeHeight * 0.5f, -depth * 0.5f + 0.3f + 0.6f * row}, steel,
                 {0, 45, 0});
    // Lowered by their own height, the spikes have their tips level with the road, under the base
    // plate.
    return {{kLaneWidth, 1.0f, depth}, Lift(spikes, -spikeHeight, 0.0f)};
}

TrapLook AxeTrap(GameObject* trap) {
    const Paint steel = Flat("TrapSteel", Color(0.45f, 0.47f, 0.5f));
    Gantry(trap, 6.5f, steel);
    GameObject* pivot = Holder("Pivot", trap, {0, 6.4f, 0});
    Part("Handle", pivot, Mesh::Box({0.14f, 4.6f, 0.14f}), {0, -2.3f, 0},
         Flat("TrapWood", Color(0.5f, 0.32f, 0.16f)));
    // The blade's centre hangs 4.5 below a pivot at 6.4, so it passes 1.9 above the road, inside
    // the 2.2 high trigger.
    Part("Blade", pivot, Mesh::Box({1.6f, 1.1f, 0.12f}), {0.4f, -4.5f, 0},
         Flat("TrapBlade", Color(0.85f, 0.87f, 0.9f)));
    return {{kLaneWidth, 2.2f, 1.2f}, Swing(pivot, 75.0f)};
}

TrapLook WreckingBall(GameObject* trap) {
    const Paint steel = Flat("TrapSteel", Color(0.45f, 0.47f, 0.5f));
    Gantry(trap, 7.5f, steel);
    GameObject* pivot = Holder("Pivot", trap, {0, 7.3f, 0});
    Part("Chain", pivot, Mesh::Box({0.1f, 5.2f, 0.1f}), {0, -2.6f, 0}, steel);
    const Paint iron = Flat("TrapIron", Color(0.16f, 0.16f, 0.18f));
    // Two crossed drums read as a ball at this size.
    Part("Ball", pivot, Mesh::Cylinder(1.0f, 1.6f, 10), {0, -6.0f, 0}, iron, {90, 0, 0});
    // The first drum lies along the road and this one stands upright. The ball's centre is 7.3 -
    // 6.0 = 1.3 up, so with radius 1.0 it clears the road by 0.3.
    Part("BallCross", pivot, Mesh::Cylinder(0.85f, 1.9f, 10), {0, -6.0f, 0}, iron);
    return {{kLaneWidth, 2.4f, 2.2f}, Swing(pivot, 70.0f)};
}

TrapLook RoadBlockade(GameObject* trap) {
    GameObject* barrier = Holder("Barrier", trap, {});
    const Paint leg = Flat("TrapSteel", Color(0.45f, 0.47f, 0.5f));
    Part("LegLeft", barrier, Mesh::Box({0.2f, 1.2f, 0.2f}), {-1.9f, 0.6f, 0}, leg);
    Part("LegRight", barrier, Mesh::Box({0.2f, 1.2f, 0.2f}), {1.9f, 0.6f, 0}, leg);
    const Paint red = Flat("TrapStripeRed", Color(0.9f, 0.15f, 0.12f));
    const Paint white = Flat("TrapStripeWhite", Color(0.96f, 0.96f, 0.96f));
    for (int i = 0; i < 5; ++i)
        Part("Board", barrier, Mesh::Box({0.92f, 0.5f, 0.2f}), {-1.84f + 0.92f * i, 0.9f, 0},
             i % 2 == 0 ? red : white);
    // The legs reach 1.2 high, so a drop of 1.4 takes the whole barrier below the road surface.
    return {{kLaneWidth, 1.6f, 0.8f}, Lift(barrier, -1.4f, 0.0f)};
}

TrapLook PressMachine(GameObject* trap) {
    const Paint steel = Flat("TrapSteel", Color(0.45f, 0.47f, 0.5f));
    Gantry(trap, 6.0f, steel);
    Part("Housing", trap, Mesh::Box({6.1f, 1.0f, 2.8f}), {0, 6.2f, 0},
         Flat("TrapPaint", Color(0.95f, 0.7f, 0.1f)));
    GameObject* head = Part("Head", trap, Mesh::Box({kLaneWidth - 0.2f, 0.8f, 2.6f}), {0, 4.8f, 0},
                            Flat("TrapIron", Color(0.25f, 0.25f, 0.28f)));
    // A child of the head, so it rides up and down with it.
    Part("Piston", head, Mesh::Box({0.4f, 4.0f, 0.4f}), {0, 2.4f, 0}, steel);
    // The safe height repeats the 4.8 the head is created at. At 0.5 the 0.8 high head leaves a
    // gap of 0.1 above the road.
    return {{kLaneWidth, 2.0f, 2.6f}, Lift(head, 4.8f, 0.5f)};
}

// Chooses by the start of the name, and every branch returns a pose function, so DressTrap can
// call it unchecked.
TrapLook BuildLook(GameObject* trap, std::string_view name) {
    if (name.starts_with("Spike")) return SpikeStrip(trap, name);
    if (name.starts_with("Axe")) return AxeTrap(trap);
    if (name.starts_with("Wrecking Ball")) return WreckingBall(trap);
    if (name.starts_with("Press")) return PressMachine(trap);
    if (!name.starts_with("Road Blockade"))
        engine::Log::Warning("HAZARDS", "trap '{}' is of no known kind; it is built as a blockade",
                             name);
    return RoadBlockade(trap);
}

// ---- the arming cycle ----------------------------------------------------------

// One looping state of armed + safe seconds: the trap arms at its start and
// goes safe after armedSeconds; the part moves out of the way during the
// first moments of the safe time and back just before it ends. The state is
// entered `phaseSeconds` into the cycle; the controller starts as the cycle
// stood just before that moment, since events at the entry moment fire.
void AddArming(GameObject* trap, NewTrapController* controller, engine::BoxCollider* box,
               const content::TrapRecord& r, std::function<void(float)> pose) {
    // DressTrap lets only positive times through, so the cycle is never zero in the divisions
    // below.
    const float cycle = r.armedSeconds + r.safeSeconds;
    // Capping the move at half the safe time keeps the keys in order. Armed 1 s and safe 2 s give
    // 0.25: the part is clear from 1.25 to 2.75 and back at 3. A safe time of 0.3 gives 0.15, and
    // the two middle keys meet.
    const float move = std::min(0.25f, r.safeSeconds * 0.5f);
    engine::AnimatorState state("Arming");
    // Both events carry the same name and nothing to tell arming from going safe, so the
    // controller's starting state has to be right.
    state.SetLength(cycle)
        .SetLoop(true)
        .AddEvent(0.0f, "PlayerDamageBoolController")
        .AddEvent(r.armedSeconds, "PlayerDamageBoolController")
        .AddTrack(engine::AnimationTrack::Of<float>("pose", std::move(pose),
                                                    {{0.0f, 1.0f},
                                                     {r.armedSeconds, 1.0f},
                                                     {r.armedSeconds + move, 0.0f},
                                                     {cycle - move, 0.0f},
                                                     {cycle, 1.0f}}));
    auto* animator = trap->AddComponent<engine::Animator>();
    animator->AddState(std::move(state));
    // fmod keeps the sign, so a negative phase is moved up by one cycle: -1 in a cycle of 3
    // becomes 2.
    float phase = std::fmod(r.phaseSeconds, cycle);
    if (phase < 0.0f) phase += cycle;
    // With 1 s armed in a cycle of 3, phase 0.5 starts armed and 2 starts safe. Phase 0 starts
    // safe and phase 1 armed, because the event at that very moment is still to fire.
    controller->damagePlayer = phase > 0.0f && phase <= r.armedSeconds;
    box->SetEnabled(controller->damagePlayer);
    // Play takes the entry point as a fraction of the state: phase 2 of 3 is 0.67.
    animator->Play("Arming", phase / cycle);
}

// ---- decorators ---------------------------------------------------------------

void AddSpawner(GameObject* marker, const content::PickupSpawnerRecord& s,
                const std::string& source) {
    // The kind must match exactly. Only the other two spawners take the record's pickup as their
    // key; an unknown kind is logged and its marker stays bare.
    if (s.kind == "moneySpawner") {
        marker->AddComponent<moneySpawner>();
    } else if (s.kind == "chestSpawner") {
        marker->AddComponent<chestSpawner>()->Key = s.pickup;
    } else if (s.kind == "meshcalculater") {
        marker->AddComponent<meshcalculater>()->Key = s.pickup;
    } else {
        engine::Log::Error("HAZARDS", "{}: spawner kind \"{}\" is not one the road knows", source,
                           s.kind);
    }
}

// The markers were placed in record order, traps first, then spawners; pair them up again.
void DecorateRoad(GameObject* road, const content::RoadPiece& piece) {
    // Each index advances only on a match, so a record without its marker would hold up the
    // records after it.
    size_t trap = 0, spawner = 0;
    // Loops over a copy of the child list, so a change to the road's children during dressing
    // cannot invalidate the loop.
    for (engine::Transform* t : std::vector<engine::Transform*>(road->transform()->children())) {
        GameObject* go = t->gameObject();
        if (go->CompareTag("Traps") && trap < piece.traps.size() &&
            go->name == piece.traps[trap].name) {
            DressTrap(go, piece.traps[trap++]);
        } else if (spawner < piece.spawners.size() && go->name == piece.spawners[spawner].kind) {
            AddSpawner(go, piece.spawners[spawner++], piece.source);
        } else if (go->CompareTag("waterarea")) {
            go->AddComponent<watercontrol>();
        } else if (go->name == "Confetti") {
            go->AddComponent<PEDestoryTimed>();
        }
    }
    road->AddComponent<onfloor>();
    if (!piece.traps.empty()) road->AddComponent<TrapsControl>();
}

// The roof sensor sits just above the top of the car's hull.
void AddRoofSensor(GameObject* car) {
    // The hull's box gives the height: a centre at 0.7 and a size of 1.4 put the sensor at 1.45,
    // local to the car. Without a hull the car only goes without the sensor.
    auto* hull = car->GetComponent<engine::BoxCollider>();
    if (!hull) {
        engine::Log::Error("HAZARDS",
                           "player car '{}' has no hull collider to put the roof "
                           "sensor on",
                           car->name);
        return;
    }
    GameObject* sensor = GameObject::Create("RoofSensor", car);
    sensor->transform()->SetLocalPosition(
        {hull->center().x, hull->center().y + hull->size().y * 0.5f + 0.05f, hull->center().z});
    sensor->AddComponent<tumbelPanel>();
}

// The name label is handled for every role, the rest for the player's car only. Child objects that
// are not found are skipped silently.
void DecorateCar(GameObject* car, CarRole role) {
    if (engine::Transform* label = car->transform()->Find("nameCanvas"))
        label->gameObject()->AddComponent<rotationstabil>();
    if (role != CarRole::Player) return;
    car->AddComponent<EventCrashSpike>();
    AddRoofSensor(car);
    if (engine::Transform* body = car->transform()->Find("Body"))
        body->gameObject()->AddComponent<shake>();
    if (engine::Transform* wheels = car->transform()->Find("Wheels"))
        wheels->gameObject()->AddComponent<shakewheel>();
    if (engine::Transform* holder = car->transform()->Find("WheelHolder"))
        holder->gameObject()->AddComponent<suspansion>();
}

}  // namespace

// Returns the controller of a newer trap, even one that stays armed for lack of a valid cycle, and
// null for an older trap, which has none.
NewTrapController* DressTrap(GameObject* marker, const content::TrapRecord& trap) {
    TrapLook look = BuildLook(marker, trap.name);
    auto* box = marker->AddComponent<engine::BoxCollider>();
    box->SetSize(look.triggerSize);
    box->SetCenter({0, look.triggerSize.y * 0.5f, 0});
    box->SetIsTrigger(true);
    marker->AddComponent<EventCrash>();
    if (trap.name.starts_with("Axe")) marker->AddComponent<EventCrashaxe>();
    // Older traps stand in the dangerous pose for good, with their trigger left as added.
    if (!trap.newer) {
        look.pose(1.0f);
        return nullptr;
    }
    auto* controller = marker->AddComponent<NewTrapController>();
    controller->trapCollider = box;
    if (trap.armedSeconds <= 0.0f || trap.safeSeconds <= 0.0f) {
        engine::Log::Error("HAZARDS",
                           "trap '{}': an arming cycle needs armedSeconds and safeSeconds above 0 "
                           "(has {} and {}); it stays armed",
                           trap.name, trap.armedSeconds, trap.safeSeconds);
        controller->damagePlayer = true;
        look.pose(1.0f);
        return controller;
    }
    // The pose function is copied and refers to the part's transform, not to the local look, so it
    // stays usable after this function returns.
    AddArming(marker, controller, box, trap, look.pose);
    return controller;
}

namespace {
struct HazardDressing final : RaceDressing {
    void DressCar(GameObject* car, CarRole role) override { DecorateCar(car, role); }
    void DressRoad(GameObject* road, const content::RoadPiece& piece) override {
        DecorateRoad(road, piece);
    }
};
}  // namespace

void BuildHazards(GameObject* canvas) {
    // A null canvas only skips the scaler; the dressing is registered either way.
    if (canvas) canvas->AddComponent<UIScaler>();
    // Static because the links receive its address, which must stay valid after this call. It has
    // no state of its own, so one object serves every road and car.
    static HazardDressing dressing;
    RaceScreens::links().AddDressing(&dressing);
}
