// One physics step of the game's own race: level 6's road (a box for each
// level slab, triangles for its ramps and finish ramps), trigger
// volumes and cars (the player and three rivals, four wheels each) as the race
// scene builds them, the cars driven and braked by torque on their wheels.
// Beside the full step it reports the part spent inside Bullet's own step
// (counter bullet_us) and the ratio of the two, so the cost of our layer
// (sync, wheels, contact reports, callbacks) stays visible. It has no goal of
// its own: it is the physics share of the race's (race_sim_bench, >= 600x).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "race_world.h"

namespace {

using namespace engine;

constexpr float kDt = 0.02f;      // s, the game's fixed step
constexpr int kCycleSteps = 400;  // 8 s: drive 4 s, brake 4 s, back to the start

struct Car {
    Rigidbody* body = nullptr;
    std::vector<WheelCollider*> wheels;
    Vector3 start;
};

struct Scene {
    bench::RaceWorld race{6};
    std::vector<Car> cars;
    PhysicsWorld* physics = nullptr;
    int step = 0;

    explicit Scene(int substeps) {
        race.Load();
        for (GameObject* root : race.world.roots())
            for (Rigidbody* body : root->GetComponentsInChildren<Rigidbody>()) {
                Car car{body, body->gameObject()->GetComponentsInChildren<WheelCollider>(),
                        body->position()};
                if (car.wheels.empty()) continue;
                for (WheelCollider* w : car.wheels)
                    w->ConfigureVehicleSubsteps(1000.0f, substeps, substeps);
                cars.push_back(car);
            }
        physics = race.world.FindSystem<PhysicsWorld>();
        for (int i = 0; i < 50; ++i) Step();  // settle on the springs
        step = 0;
    }

    void Drive() {
        int phase = step % kCycleSteps;
        bool braking = phase >= kCycleSteps / 2;
        for (size_t c = 0; c < cars.size(); ++c) {
            for (WheelCollider* w : cars[c].wheels) {
                w->SetMotorTorque(braking ? 0.0f : 600.0f + 100.0f * static_cast<float>(c));
                w->SetBrakeTorque(braking ? 10000.0f : 0.0f);
            }
            if (phase == kCycleSteps - 1) {
                cars[c].body->SetPosition(cars[c].start);
                cars[c].body->SetVelocity({});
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
    if (!scene.physics || scene.cars.size() != 4) {
        state.SkipWithError("level 6 did not build four cars on wheels");
        return;
    }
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
    state.SetLabel("goal: none of its own (physics share of the race's >= 600x)");
}
// Argument: sub-steps per wheel (20 is what the game's cars configure).
BENCHMARK(BM_PhysicsStep)->Arg(4)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
