// Cost of the effect state a race carries in headless runs: particles,
// trails, animators and the follow camera, stepped by the frame loop.
#include <benchmark/benchmark.h>

#include "bench_goal.h"
#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/render/follow_camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"

namespace {

const bool kGoal =
    bench::Goal("none of its own: part of the headless race (race_sim_bench, >= 600x real time)");

using namespace engine;

class Driver : public Behaviour {
  public:
    void Update() override { transform()->Translate({0.0f, 0.0f, 0.5f}, Transform::Space::World); }
};

// One system holding `particles` live particles, stepped by one 60 Hz frame.
void BM_ParticleStep(benchmark::State& state) {
    World world;
    const int particles = static_cast<int>(state.range(0));
    ParticleSystem* ps = nullptr;
    {
        World::BuildScope build(world);
        ps = GameObject::Create("Smoke")->AddComponent<ParticleSystem>();
        ps->main.maxParticles = particles;
        ps->main.startLifetime = 1e6f;
        ps->main.gravityModifier = 1.0f;
        ps->emission.rateOverTime = 0.0f;
    }
    ps->Emit(particles);
    for (auto _ : state) ps->Simulate(1.0f / 60.0f);
    state.counters["particles"] = particles;
}
BENCHMARK(BM_ParticleStep)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A race's worth of effects: four cars, each with ten flame emitters, two
// wheel trails and a body animator, and the follow camera on the player.
void BM_RaceEffectsFrame(benchmark::State& state) {
    World world;
    {
        World::BuildScope build(world);
        for (int car = 0; car < 4; ++car) {
            GameObject* body = GameObject::Create("Car" + std::to_string(car));
            body->AddComponent<Driver>();
            for (int e = 0; e < 10; ++e) {
                auto* flame = GameObject::Create("Flame", body)->AddComponent<ParticleSystem>();
                flame->emission.rateOverTime = 60.0f;
                flame->main.startLifetime = 0.5f;
                flame->main.simulationSpace = ParticleSystem::SimulationSpace::World;
            }
            for (int w = 0; w < 2; ++w)
                GameObject::Create("Wheel", body)->AddComponent<TrailRenderer>()->time = 0.5f;
            auto* anim = body->AddComponent<Animator>();
            float wobble = 0.0f;
            anim->AddState(AnimatorState("Struggle")
                               .SetLoop(true)
                               .AddTrack(AnimationTrack::Of<float>(
                                   "wobble", [wobble](float v) mutable { wobble = v; },
                                   {{0, 0}, {0.25f, 1}, {0.5f, 0}})));
        }
        auto* rig = GameObject::Create("Main Camera")->AddComponent<FollowCamera>();
        rig->SetFollow(GameObject::Find("Car0")->transform());
        rig->SetLookAt(GameObject::Find("Car0")->transform());
        rig->damping = {0.35f, 0.5f, 0.42f};
        rig->lookAheadTime = 0.15f;
    }
    world.Frames(60);  // reach the steady number of live particles
    for (auto _ : state) world.Frame(1.0 / 60);
}
BENCHMARK(BM_RaceEffectsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
