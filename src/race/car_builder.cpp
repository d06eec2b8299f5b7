/*
 * Assembles a complete car from one content record: body and hull, physics wheels, visible wheel
 * sets, particle effects and name label, then the components that drive it. The helpers hang parts
 * under the car by fixed names, and Build runs them before it adds Vehicle, fills it from the
 * record and initialises it. The role decides whether the car gets one wheel set or three and
 * which driver component goes on. RegisterResources supplies generated prefabs and an engine sound
 * for paths that have nothing registered yet, and Build calls it first.
 */
#include "race/car_builder.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/resources/resources.h"
#include "engine/ui/text.h"
#include "race/enemy_ai.h"
#include "race/enemy_wheel_control.h"
#include "race/player.h"
#include "race/prefab.h"
#include "race/race_screens.h"
#include "race/vehicle.h"

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// The position is relative to `parent`, so a point given in the car's frame must be converted
// first when the parent does not sit at the car's origin.
GameObject* Child(GameObject* parent, const std::string& name, Vector3 localPosition = {}) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

// Makes a new material per call: two parts painted in the same colour can still be recoloured
// separately.
std::shared_ptr<engine::Material> Paint(Color color, const std::string& name) {
    auto m = std::make_shared<engine::Material>();
    m->name = name;
    m->SetColor(color);
    return m;
}

void AddMesh(GameObject* go, engine::Mesh mesh, const std::shared_ptr<engine::Material>& material) {
    go->AddComponent<engine::MeshFilter>()->mesh = std::make_shared<engine::Mesh>(std::move(mesh));
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
}

// A stopped effect that the car's code plays when its moment comes.
engine::ParticleSystem* Effect(GameObject* parent, const std::string& name, Vector3 localPosition,
                               Color color, float rate, float lifetime, float speed, float size) {
    GameObject* go = Child(parent, name, localPosition);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main.playOnAwake = false;
    ps->main.looping = true;
    ps->main.duration = 1.0f;
    ps->main.startColor = color;
    ps->main.startLifetime = lifetime;
    ps->main.startSpeed = speed;
    ps->main.startSize = size;
    ps->main.maxParticles = 200;
    ps->emission.rateOverTime = rate;
    ps->shape.radius = 0.05f;
    ps->shape.angle = 12.0f;
    return ps;
}

// A one-off puff: bursts at its start, does not loop.
engine::ParticleSystem* Burst(GameObject* parent, const std::string& name, Vector3 localPosition,
                              Color color, int count) {
    // The rate of 0 leaves the burst at time 0 as the only source of particles. Looping has to be
    // switched off after the call, since Effect turns it on.
    engine::ParticleSystem* ps = Effect(parent, name, localPosition, color, 0.0f, 0.5f, 2.0f, 0.4f);
    ps->main.looping = false;
    ps->emission.bursts.push_back({0.0f, count});
    return ps;
}

// Out of the back of the car (a cone opens along local +z), big and long
// enough to be seen from the chase camera over the rear bumper.
void ExhaustBlast(engine::ParticleSystem* ps, float size, float speed, float lifetime) {
    // The half turn about y points the cone's +z at the rear of the car; the 8 degrees of pitch
    // tilt it slightly off level.
    ps->transform()->SetLocalEulerAngles(Vector3{-8.0f, 180.0f, 0.0f});
    // A short cycle: the next shift, however soon, fires a fresh burst.
    ps->main.duration = 0.05f;
    // Size, speed and lifetime replace the ones Burst put in, so this has to run on the finished
    // effect.
    ps->main.startSize = size;
    ps->main.startSpeed = speed;
    ps->main.startLifetime = lifetime;
    ps->shape.angle = 14.0f;
}

// A wheel that rolls about its x axis: the object takes the physics wheel's
// pose, the tyre mesh under it lies across the car.
void VisualWheel(GameObject* set, int index, Vector3 position, const content::WheelSetLook& look) {
    // Two objects on purpose: a pose written to the wheel would wipe out the tyre's quarter turn
    // if both were on one transform.
    GameObject* wheel = Child(set, "Wheel" + std::to_string(index), position);
    GameObject* tyre = Child(wheel, "Tyre");
    tyre->transform()->SetLocalEulerAngles(Vector3{0.0f, 0.0f, 90.0f});
    // The style shows in the number of sides: 12 for "tyre", 6 for "paddle", 10 for whatever else
    // the record names.
    const int segments = look.style == "tyre" ? 12 : (look.style == "paddle" ? 6 : 10);
    AddMesh(tyre, engine::Mesh::Cylinder(look.radius, look.width, segments),
            Paint(look.color, "Wheel_" + look.style));
}

GameObject* WheelSet(GameObject* model, const std::string& name, const content::CarRecord& r,
                     const content::WheelSetLook& look, bool shown) {
    GameObject* set = Child(model, name);
    // The sets take their positions from the same four entries of the record, so showing another
    // set changes the look and not where the wheels are.
    for (int i = 0; i < 4; ++i) VisualWheel(set, i, r.wheels.positions[i], look);
    // Hides the whole set with its wheels, and with the terrain effects that are hung under it
    // later.
    set->SetActive(shown);
    return set;
}

// The terrain effects of a transforming car's wheel sets: slides on ice,
// struggles on the road, the splash of the water wheels, the bite of the ice wheels.
void TerrainEffects(GameObject* normal, GameObject* ice, GameObject* water) {
    const Color spray{0.85f, 0.95f, 1.0f, 0.7f};
    const Color dust{0.55f, 0.5f, 0.45f, 0.7f};
    // Names repeat between sets: "Slide" is under normal and water, "Struggle" under ice and
    // water. A lookup has to start from the right set, and must not expect a "Struggle" under
    // normal or a "Slide" under ice.
    Effect(normal, "Slide", Vector3{0.0f, 0.1f, -1.2f}, spray, 20.0f, 0.5f, 2.0f, 0.3f);
    Effect(water, "Slide", Vector3{0.0f, 0.1f, -1.2f}, spray, 20.0f, 0.5f, 2.0f, 0.3f);
    Effect(ice, "IceEffect", Vector3{0.0f, 0.1f, -1.2f}, spray, 15.0f, 0.4f, 1.0f, 0.2f);
    Effect(ice, "Struggle", Vector3{0.0f, 0.1f, -1.2f}, dust, 25.0f, 0.6f, 2.5f, 0.4f);
    Effect(water, "Struggle", Vector3{0.0f, 0.1f, -1.2f}, dust, 25.0f, 0.6f, 2.5f, 0.4f);
    Effect(water, "Splash", Vector3{0.0f, 0.1f, 0.0f}, Color{0.3f, 0.6f, 1.0f, 0.8f}, 40.0f, 0.6f,
           3.0f, 0.4f);
}

void BuildBody(GameObject* car, const content::CarRecord& r) {
    const content::CarBody& b = r.body;
    // The box is centred on its object, hence the half height: with a clearance of 0.3 and a
    // height of 0.6 the centre is at 0.6 and the underside at 0.3.
    GameObject* body = Child(car, "Body", Vector3{0.0f, b.groundClearance + b.height * 0.5f, 0.0f});
    AddMesh(body, engine::Mesh::Box(Vector3{b.width, b.height, b.length}),
            Paint(b.color, "CarPaint"));
    // Measured from the centre of the body, not from the ground. With heights 0.6 and 0.5 the
    // cabin's centre is 0.55 up, which puts its floor at 0.3, exactly on the body's top.
    GameObject* cabin =
        Child(body, "Cabin", Vector3{0.0f, (b.height + b.cabinHeight) * 0.5f, b.cabinOffset});
    AddMesh(cabin, engine::Mesh::Box(Vector3{b.width * 0.86f, b.cabinHeight, b.cabinLength}),
            Paint(b.accentColor, "CarCabin"));
    if (b.spoiler) {
        GameObject* spoiler =
            Child(body, "Spoiler", Vector3{0.0f, b.height * 0.5f + 0.25f, -b.length * 0.5f + 0.2f});
        AddMesh(spoiler, engine::Mesh::Box(Vector3{b.width, 0.06f, 0.35f}),
                Paint(b.accentColor, "CarSpoiler"));
    }
    // The hull: solid against other cars and the road, and the volume that
    // meets the trigger colliders of finish blocks, pickups and traps (one
    // collider, so each of them is entered once).
    auto* hull = car->AddComponent<engine::BoxCollider>();
    // The collider is on the car's root, so the ground clearance counts here again. Clearance 0.3,
    // body 0.6 and cabin 0.5 give a centre at 0.85 and a height of 1.1: the hull spans 0.3 to 1.4.
    hull->SetCenter(Vector3{0.0f, b.groundClearance + (b.height + b.cabinHeight) * 0.5f, 0.0f});
    hull->SetSize(Vector3{b.width, b.height + b.cabinHeight, b.length});
}

void BuildWheels(GameObject* car, const content::CarRecord& r, bool threeSets) {
    const content::VehicleWheelsClassFree& w = r.wheels;
    GameObject* holder = Child(car, "WheelHolder");
    // With a suspension distance of 0.2 the collider goes 0.1 above the record's position, so a
    // wheel half-way down its travel sits at the height the record gives.
    for (int i = 0; i < 4; ++i) {
        // The collider's centre is the wheel with the suspension fully
        // compressed; it rests about half-way down under the car's weight.
        GameObject* go = Child(holder, "Wheel" + std::to_string(i),
                               w.positions[i] + Vector3{0.0f, w.suspensionDistance * 0.5f, 0.0f});
        auto* wc = go->AddComponent<engine::WheelCollider>();
        wc->radius = w.radius;
        wc->suspensionDistance = w.suspensionDistance;
        wc->suspensionSpring.spring = w.suspensionSpring;
        wc->suspensionSpring.damper = w.suspensionDamper;
    }
    // Physics and looks are separate branches: "WheelHolder" has the colliders, "Wheels" the
    // meshes. Both number their wheels 0 to 3 in the record's order, and that index is what pairs
    // a tyre with its collider.
    GameObject* model = Child(car, "Wheels");
    GameObject* normal = WheelSet(model, "Normal", r, r.wheelSets.normal, true);
    // Without three sets there is no "Ice" or "Water" object at all, not merely a hidden one.
    if (threeSets) {
        GameObject* ice = WheelSet(model, "Ice", r, r.wheelSets.ice, false);
        GameObject* water = WheelSet(model, "Water", r, r.wheelSets.water, false);
        TerrainEffects(normal, ice, water);
    }
}

void BuildEffects(GameObject* car, const content::CarRecord& r, bool transforms) {
    const content::CarParts& p = r.parts;
    GameObject* exhaust = Child(car, "Exhaust", p.exhaust);
    const Color fire{1.0f, 0.55f, 0.1f};
    const Color smoke{0.35f, 0.35f, 0.38f, 0.8f};
    // The record gives the anchors in the car's frame while the burst hangs under "Exhaust", so
    // the exhaust's own position comes off: an anchor at z -2.2 with the exhaust at -2.0 becomes
    // -0.2.
    ExhaustBlast(Burst(exhaust, "BackFire0", p.exhaustAnchors[0] - p.exhaust, fire, 24), 0.9f, 7.0f,
                 0.45f);
    ExhaustBlast(Burst(exhaust, "BackFire1", p.exhaustAnchors[1] - p.exhaust, fire, 24), 0.9f, 7.0f,
                 0.45f);
    // Slower but longer lived than the fire: 3.0 for 0.9 s carries a puff about 2.7, against 7.0
    // for 0.45 s and about 3.15 for the flames.
    ExhaustBlast(Burst(exhaust, "BackSmoke", Vector3{}, smoke, 26), 0.8f, 3.0f, 0.9f);
    engine::ParticleSystem* lines = Effect(exhaust, "SpeedLines", Vector3{0.0f, 0.6f, 2.5f},
                                           Color{1, 1, 1, 0.5f}, 30.0f, 0.4f, 12.0f, 0.08f);
    // One run of 1.5 s per play; Effect had set it to loop with a cycle of 1 s.
    lines->main.duration = 1.5f;
    lines->main.looping = false;
    // Streaks along both flanks, flying back past the car.
    lines->transform()->SetLocalEulerAngles(Vector3{0.0f, 180.0f, 0.0f});
    // Rate, speed and size here override the 30, 12 and 0.08 passed to Effect above, so tune the
    // streaks here and not in that call.
    lines->emission.rateOverTime = 60.0f;
    lines->main.startSpeed = 22.0f;
    lines->main.startSize = 0.16f;
    lines->shape.radius = 1.4f;
    lines->shape.angle = 4.0f;
    // Empty objects that only mark attachment points. Their parent sits at the car's origin, so
    // the record's positions go in unchanged, unlike the bursts above.
    GameObject* effects = Child(car, "Effects");
    Child(effects, "ExhaustAnchor0", p.exhaustAnchors[0]);
    Child(effects, "ExhaustAnchor1", p.exhaustAnchors[1]);
    Child(effects, "WindAnchor", p.windAnchor);
    if (transforms) {
        GameObject* te = Child(car, "TransformEffects");
        const Color sparkle[3] = {{1.0f, 1.0f, 1.0f}, {0.7f, 0.9f, 1.0f}, {0.3f, 0.6f, 1.0f}};
        for (int i = 0; i < 3; ++i)
            Burst(te, "Effect" + std::to_string(i), Vector3{0.0f, 0.5f, 0.0f}, sparkle[i], 25);
        // Unlike the three one-off bursts beside it, this one loops, so once played it goes on
        // until it is stopped.
        Effect(te, "Sinking", Vector3{}, Color{0.25f, 0.5f, 0.9f, 0.7f}, 25.0f, 0.8f, 1.5f, 0.5f);
    }
    // Build finds this object again by its name to hand it to Vehicle; renaming it here means
    // renaming it there.
    GameObject* label = Child(car, "nameCanvas", p.nameLabel);
    auto* text = Child(label, "NameText")->AddComponent<engine::Text>();
    text->fontSize = 28;
    text->alignment = engine::TextAnchor::MiddleCenter;
    // The label takes no pointer hits, so it does not block what lies behind it.
    text->raycastTarget = false;
}

// Copies plain values only. The centre of mass is missing here because Vehicle wants a transform
// for it, which Build supplies. A new field in the record reaches the car only if it is added to
// this list.
void CopyRecord(Vehicle* v, const content::CarRecord& r) {
    v->_vehicleTorque.maxVelocityKMh = r.torque.maxVelocityKMh;
    v->_vehicleTorque.engineTorque = r.torque.engineTorque;
    v->_vehicleTorque.numberOfGears = r.torque.numberOfGears;
    v->_vehicleTorque.speedOfGear = r.torque.speedOfGear;
    v->_vehicleTorque.manualAdjustmentOfTorques = r.torque.manualAdjustmentOfTorques;
    v->_vehicleTorque.stabilVelocityGears = r.torque.stabilVelocityGears;
    v->_vehicleSettings.startOn = r.vehicle.startOn;
    v->_vehicleSettings.vehicleMass = r.vehicle.vehicleMass;
    v->_wheels.wheelMass = r.wheels.wheelMass;
    v->_sounds.speedOfEngineSound = r.sounds.speedOfEngineSound;
    v->MaxSpeed = r.stats.MaxSpeed;
    v->TopSpeed = r.stats.TopSpeed;
    v->SpeedOfGear = r.stats.SpeedOfGear;
    v->MaxSpeedOfGear = r.stats.MaxSpeedOfGear;
    v->NitroTime = r.stats.NitroTime;
    v->TopNitroTime = r.stats.TopNitroTime;
    v->GearCount = r.stats.GearCount;
    v->brakeForce = r.brakeForce;
    v->angularAngleLimit = r.angularAngleLimit;
}

// ---- generated effects and sound ----

GameObject* FlameEffect(GameObject* parent) {
    GameObject* root = GameObject::Create("Flamethrower_cartoony_fire", parent);
    auto emitter = [](GameObject* go, Color c, float size) {
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        ps->main.playOnAwake = false;
        ps->main.startColor = c;
        ps->main.startLifetime = 0.25f;
        ps->main.startSpeed = 6.0f;
        ps->main.startSize = size;
        ps->main.duration = 1.0f;
        ps->emission.rateOverTime = 40.0f;
        // Starting the system is not enough to see a flame: the emission has to be enabled as
        // well.
        ps->emission.enabled = false;  // the car switches the ten emitters together
        ps->shape.angle = 8.0f;
        ps->shape.radius = 0.03f;
        ps->transform()->SetLocalEulerAngles(Vector3{0.0f, 180.0f, 0.0f});  // out of the back
    };
    // The root is an emitter itself and gets four children, five in all, so two of these flames
    // make up the ten the car switches.
    emitter(root, Color{1.0f, 0.45f, 0.05f}, 0.35f);
    const Color tints[4] = {
        {1.0f, 0.8f, 0.2f}, {1.0f, 0.3f, 0.0f}, {0.9f, 0.9f, 0.9f, 0.5f}, {1.0f, 1.0f, 0.6f}};
    // The sizes step up with the index: 0.2, 0.25, 0.3 and 0.35.
    for (int i = 0; i < 4; ++i)
        emitter(GameObject::Create("Sub" + std::to_string(i), root), tints[i], 0.2f + 0.05f * i);
    return root;
}

GameObject* LoopingEffect(GameObject* parent, const std::string& name, Color color, float rate,
                          float speed) {
    GameObject* go = GameObject::Create(name, parent);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    // Stays silent after creation; whoever instantiates the effect has to play it.
    ps->main.playOnAwake = false;
    ps->main.startColor = color;
    ps->main.startLifetime = 0.6f;
    ps->main.startSpeed = speed;
    ps->main.startSize = 0.1f;
    ps->emission.rateOverTime = rate;
    return go;
}

GameObject* SmokePuff(GameObject* parent) {
    GameObject* go = GameObject::Create("Car_smoke", parent);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main.looping = false;
    ps->main.duration = 1.0f;
    ps->main.startLifetime = 1.2f;
    ps->main.startSpeed = 1.5f;
    ps->main.startSize = 0.8f;
    ps->main.startColor = Color{0.8f, 0.8f, 0.8f, 0.6f};
    ps->emission.rateOverTime = 0.0f;
    // All 15 particles appear at time 0 and live 1.2 s, so they have faded before the object is
    // destroyed at two seconds.
    ps->emission.bursts.push_back({0.0f, 15});
    // The puff starts by itself, unlike the other effects here, because its timed destruction is
    // already running.
    ps->main.playOnAwake = true;
    // The puff outlives the car's own effects, not the race: gone after two seconds.
    engine::World::instance().Destroy(go, 2.0f);
    return go;
}

GameObject* SnowTrail(GameObject* parent) {
    GameObject* go = GameObject::Create("SnowTrail", parent);
    auto* trail = go->AddComponent<engine::TrailRenderer>();
    // The length on the ground follows from the speed: at 20 m/s, 1.5 s of trail is 30 m,
    // narrowing from 1.6 to 0.4.
    trail->time = 1.5f;
    trail->startWidth = 1.6f;
    trail->endWidth = 0.4f;
    trail->startColor = Color{1.0f, 1.0f, 1.0f, 0.8f};
    // Winter only: the environment switches it on.
    trail->emitting = false;
    return go;
}

// A low engine drone: a sawtooth at 55 Hz with its second harmonic, one
// second long so the loop closes on whole periods.
// Made when first played: a headless race never plays it.
std::shared_ptr<engine::AudioClip> EngineDrone() {
    constexpr int rate = 22050;
    // The sample count and the sample rate are both `rate`, which makes the clip one second long;
    // the function has to return exactly that many samples.
    return engine::AudioClip::CreateDeferred("Engine_03", rate, 1, rate, true, [] {
        std::vector<float> samples(rate);
        for (int i = 0; i < rate; ++i) {
            const double t = static_cast<double>(i) / rate;
            // Runs from -1 to 1 once per period: a quarter of the way in it is 0.5, and half-way
            // it drops from 1 to -1.
            const double saw = 2.0 * (t * 55.0 - std::floor(t * 55.0 + 0.5));
            // The weights add up to 0.5, so the mix stays within half of full scale and cannot
            // clip.
            samples[i] = static_cast<float>(0.35 * saw +
                                            0.15 * std::sin(2.0 * 3.14159265358979 * 110.0 * t));
        }
        return samples;
    });
}

}  // namespace

// Can be called for every car: a path that already exists is skipped, so whatever was registered
// first stays.
void CarBuilder::RegisterResources() {
    struct Entry {
        const char* path;
        Prefab::Builder build;
    };
    const Entry entries[] = {
        {"Particles/Flamethrower_cartoony_fire", FlameEffect},
        {"Particles/WindParticle",
         [](GameObject* p) {
             return LoopingEffect(p, "WindParticle", Color{1, 1, 1, 0.4f}, 25.0f, 10.0f);
         }},
        {"Particles/UpgradeParticle",
         [](GameObject* p) {
             return LoopingEffect(p, "UpgradeParticle", Color{1.0f, 0.9f, 0.3f}, 20.0f, 2.0f);
         }},
        {"Particles/MoneyParical",
         [](GameObject* p) {
             return LoopingEffect(p, "MoneyParical", Color{1.0f, 0.85f, 0.1f}, 15.0f, 3.0f);
         }},
        {"Particles/Car_smoke", SmokePuff},
        {"Chrismas/SnowTrail", SnowTrail},
    };
    for (const Entry& e : entries)
        if (!Prefabs::Exists(e.path)) Prefabs::Register(e.path, e.build);
    // The generated drone is only a stand-by for when no clip loads from this path.
    if (!engine::Resources::TryLoad<engine::AudioClip>("Sounds/Engine_03"))
        engine::Resources::Register<engine::AudioClip>(
            "Sounds/Engine_03", engine::Resources::Provider<engine::AudioClip>(EngineDrone));
}

// Takes the rival look from the record whatever the role is; a car with a chosen look needs the
// other overload.
GameObject* CarBuilder::Build(const content::CarRecord& r, CarRole role) {
    return Build(r, role, CarLook::OfRival(r));
}

GameObject* CarBuilder::Build(const content::CarRecord& r, CarRole role, const CarLook& look) {
    RegisterResources();
    // Lives until Build returns, so Initialise and DressCar still run inside the scope.
    engine::World::BuildScope scope(engine::World::instance());
    const bool isPlayer = role == CarRole::Player;
    // Every role but Rival gets the three wheel sets, the transform effects and the terrain
    // effects.
    const bool threeSets = role != CarRole::Rival;

    GameObject* car = GameObject::Create(r.name);
    // The record's tag counts only for the player; other roles are tagged "Enemy" whatever it
    // says.
    car->tag = isPlayer ? r.tag : "Enemy";
    car->transform()->SetPosition(r.position);
    car->transform()->SetEulerAngles(r.rotation);
    // Scales the children too, so the record's measures are sizes before scaling: a width of 1.8
    // at scale 1.2 comes out as 2.16.
    car->transform()->SetLocalScale(Vector3{r.scale, r.scale, r.scale});
    // Added before the hull and the wheel colliders, so they join a car that already has its rigid
    // body.
    car->AddComponent<engine::Rigidbody>();

    BuildBody(car, r);
    GameObject* centre = Child(car, "CenterOfMass", r.vehicle.centerOfMass);
    BuildWheels(car, r, threeSets);
    BuildEffects(car, r, threeSets);
    // Has to follow the three Build calls above, which create the parts a look can apply to.
    ApplyCarLook(car, r, look);

    auto* vehicle = car->AddComponent<Vehicle>();
    vehicle->isEnemy = !isPlayer;
    CopyRecord(vehicle, r);
    vehicle->_vehicleSettings.centerOfMass = centre->transform();
    // Relies on BuildEffects having made the label; the result of Find is used without a null
    // check.
    vehicle->nameCanvas = car->transform()->Find("nameCanvas")->gameObject();
    // The player's car gets both Player and the AI component, a transforming rival its wheel
    // control, and a plain rival no driver component at this point.
    if (isPlayer) {
        car->AddComponent<Player>()->vehicle = vehicle;
        car->AddComponent<enemyAı>();
    } else if (role == CarRole::TransformRival) {
        car->AddComponent<enemywheelcontrol>()->vehicle = vehicle;
    }
    // Comes after the record values, the centre of mass, the label and the role's component are in
    // place, so Initialise sees a complete car.
    vehicle->Initialise();
    RaceScreens::DressCar(car, role);
    return car;
}
