/*
 * Builds the demo scene and keeps its car moving. BuildPhysicsDemo lays out road and ramp, gets
 * the car from BuildDemoCar, which adds four wheels through AddWheel, and then attaches the
 * driver. At run time the driver collects the wheels in Start and sets their torque before each
 * physics step.
 */
#include "engine/physics/physics_demo.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace engine {

void ConstantTorqueDriver::Start() {
    // Collected once: a wheel added below the object later gets no torque.
    wheels_ = GetComponentsInChildren<WheelCollider>();
}

void ConstantTorqueDriver::FixedUpdate() {
    for (WheelCollider* w : wheels_) w->SetMotorTorque(torqueNm);
}

namespace {

void AddWheel(World& world, GameObject* car, const char* name, Vector3 local) {
    GameObject* go = world.CreateGameObject(name, car);
    go->transform()->SetLocalPosition(local);
    auto* w = go->AddComponent<WheelCollider>();
    w->radius = 0.35f;
    w->mass = 20.0f;
    // Half of this travel plus the radius, 0.15 + 0.35, is the 0.5 m at which BuildPhysicsDemo
    // places the car above the road.
    w->suspensionDistance = 0.3f;
    w->suspensionSpring = JointSpring{35000.0f, 4500.0f, 0.5f};
    w->ConfigureVehicleSubsteps(1000.0f, 20, 20);
}

}  // namespace

GameObject* BuildDemoCar(World& world, std::string name, Vector3 position) {
    World::BuildScope build(world);
    GameObject* car = world.CreateGameObject(std::move(name));
    car->transform()->SetPosition(position);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetMass(2000.0f);
    rb->SetAngularDrag(0.05f);
    rb->SetMaxAngularVelocity(14.0f);
    rb->SetMaxDepenetrationVelocity(8.0f);
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    rb->SetCollisionDetectionMode(CollisionDetectionMode::ContinuousDynamic);
    // Setting it turns the automatic centre of mass off; this one lies 0.25 m below the box's
    // centre.
    rb->SetCenterOfMass({0.0f, 0.0f, 0.0f});
    auto* body = car->AddComponent<BoxCollider>();
    body->SetCenter({0.0f, 0.25f, 0.0f});
    body->SetSize({1.8f, 0.7f, 4.2f});
    // Left is -x; wheel tops level with the car's origin.
    AddWheel(world, car, "WheelFL", {-0.8f, 0.0f, 1.3f});
    AddWheel(world, car, "WheelFR", {0.8f, 0.0f, 1.3f});
    AddWheel(world, car, "WheelRL", {-0.8f, 0.0f, -1.3f});
    AddWheel(world, car, "WheelRR", {0.8f, 0.0f, -1.3f});
    return car;
}

void BuildPhysicsDemo(World& world) {
    World::BuildScope build(world);
    GameObject* road = world.CreateGameObject("Road");
    road->tag = "Road";
    road->transform()->SetPosition({0.0f, -0.5f, 950.0f});
    road->AddComponent<BoxCollider>()->SetSize({12.0f, 1.0f, 2000.0f});

    // Tilted 8° nose-up, sunk so the near edge of its top face meets the road.
    GameObject* ramp = world.CreateGameObject("Ramp");
    // Turned by 8°, the near top edge lies at 0.201 + 0.495 - 0.696 = 0 m and the far one at 0.201
    // + 0.495 + 0.696 = 1.39 m.
    ramp->transform()->SetPosition({0.0f, 0.201f, 60.0f});
    ramp->transform()->SetRotation(Quaternion::Euler(-8.0f, 0.0f, 0.0f));
    ramp->AddComponent<BoxCollider>()->SetSize({6.0f, 1.0f, 10.0f});

    // At rest the suspension sits mid-travel: wheel bottoms 0.5 m below the wheel tops.
    GameObject* car = BuildDemoCar(world, "DemoCar", {0.0f, 0.5f, 0.0f});
    car->AddComponent<ConstantTorqueDriver>();
}

}  // namespace engine
