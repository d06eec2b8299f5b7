// One physics step of a race-sized scene: four cars on four wheels each, a
// road and 40 trigger volumes the cars drive through. Beside the full step it
// reports the part spent inside Bullet's own step (counter bullet_us) and the
// ratio of the two, so the cost of our layer (sync, wheels, contact reports,
// callbacks) stays visible.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_demo.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"

namespace {

using namespace engine;

constexpr float kDt = 0.02f;      // s
constexpr int kCycleSteps = 400;  // 8 s: drive 4 s, brake 4 s, back to the start

// Counts trigger entries, so every callback reaches a real component.
class TriggerCounter final : public Behaviour {
  public:
    int entries = 0;
    void OnTriggerEnter(Collider*) override { ++entries; }
};

struct Scene {
    World world;
    std::vector<Rigidbody*> cars;
    std::vector<std::vector<WheelCollider*>> wheels;
    PhysicsWorld* physics = nullptr;
    int step = 0;

    explicit Scene(int substeps) {
        GameObject* road = world.CreateGameObject("Road");
        road->transform()->SetPosition({-7.5f, -0.5f, 450.0f});
        road->AddComponent<BoxCollider>()->SetSize({24.0f, 1.0f, 1000.0f});
        for (int lane = 0; lane < 4; ++lane) {
            float x = -5.0f * static_cast<float>(lane);
            for (int i = 0; i < 10; ++i) {
                GameObject* t = world.CreateGameObject("Pickup");
                t->transform()->SetPosition({x, 0.8f, 6.0f + 6.0f * static_cast<float>(i)});
                auto* box = t->AddComponent<BoxCollider>();
                box->SetSize({3.0f, 1.5f, 1.0f});
                box->SetIsTrigger(true);
                t->AddComponent<TriggerCounter>();
            }
            GameObject* car = BuildDemoCar(world, "Car", {x, 0.5f, 0.0f});
            cars.push_back(car->GetComponent<Rigidbody>());
            wheels.push_back(car->GetComponentsInChildren<WheelCollider>());
            for (WheelCollider* w : wheels.back())
                w->ConfigureVehicleSubsteps(1000.0f, substeps, substeps);
        }
        physics = &world.GetOrCreateSystem<PhysicsWorld>();
        for (int i = 0; i < 50; ++i) Step();  // settle on the springs
        step = 0;
    }

    void Drive() {
        int phase = step % kCycleSteps;
        bool braking = phase >= kCycleSteps / 2;
        for (size_t c = 0; c < cars.size(); ++c) {
            for (WheelCollider* w : wheels[c]) {
                w->SetMotorTorque(braking ? 0.0f : 600.0f + 100.0f * static_cast<float>(c));
                w->SetBrakeTorque(braking ? 10000.0f : 0.0f);
            }
            if (phase == kCycleSteps - 1) {
                Vector3 p = cars[c]->position();
                cars[c]->SetPosition({p.x, 0.5f, 0.0f});
                cars[c]->SetVelocity({});
            }
        }
    }

    void Step() {
        Drive();
        physics->OnPhysicsStep(kDt);
        ++step;
    }
};

void BM_PhysicsStep(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)));
    double stepMicros = 0.0, bulletMicros = 0.0;
    for (auto _ : state) {
        scene.Step();
        stepMicros += scene.physics->stats().lastStepMicros;
        bulletMicros += scene.physics->stats().lastBulletMicros;
    }
    double n = static_cast<double>(state.iterations());
    state.counters["bullet_us"] = bulletMicros / n;
    state.counters["step_us"] = stepMicros / n;
    state.counters["step_per_bullet"] = bulletMicros > 0.0 ? stepMicros / bulletMicros : 0.0;
    state.counters["bodies"] = scene.physics->stats().bodies;
    state.counters["colliders"] = scene.physics->stats().colliders;
}
// Argument: sub-steps per wheel (4 is the target scene; 20 is what the game's cars configure).
BENCHMARK(BM_PhysicsStep)->Arg(4)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
