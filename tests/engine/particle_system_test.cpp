/*
 * Runs particle systems in a small world, frame by frame, and checks how many particles live,
 * where they are and which state the system reports. The frames are a sixtieth of a second, so
 * expected counts follow from rate, lifetime and frames run. The tests cover steady emission,
 * bursts, stopping, pausing, seeding, simulation space, motion, time scale and child systems.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/random.h"

using namespace engine;

namespace {

// Holds the world in which a test's systems live. Googletest builds a new fixture for each test,
// so no system carries over to the next.
class ParticleSystemTest : public ::testing::Test {
  protected:
    // A system built with its settings before it wakes, as scene builders do.
    ParticleSystem* Make(const std::function<void(ParticleSystem&)>& configure,
                         GameObject* parent = nullptr) {
        // Holds back waking until the scope closes on return. Without it the system would wake in
        // AddComponent, before configure has set such values as playOnAwake.
        World::BuildScope build(world);
        auto* ps = GameObject::Create("Effect", parent)->AddComponent<ParticleSystem>();
        configure(*ps);
        return ps;
    }
    World world;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateWhilePlaying) {
    // A lifetime of 100 seconds outlasts the test, so the live count equals the number emitted: 10
    // after one second, 25 after two and a half.
    auto* ps = Make([](ParticleSystem& p) {
        p.emission.rateOverTime = 10.0f;
        p.main.startLifetime = 100.0f;
    });
    EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
    world.Frames(60);
    EXPECT_EQ(ps->particleCount(), 10);
    world.Frames(90);
    EXPECT_EQ(ps->particleCount(), 25);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndTheLastParticlesAgeOut) {
    auto* ps = Make([](ParticleSystem& p) {
        p.emission.rateOverTime = 30.0f;
        p.main.startLifetime = 0.5f;
    });
    world.Frames(120);
    // Steady state: half a second's worth of particles is alive, none older than their life.
    EXPECT_NEAR(ps->particleCount(), 15, 1);
    for (const auto& p : ps->particles()) EXPECT_LT(p.age, 0.5f);

    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->IsAlive()) << "stopping lets live particles finish";
    int before = ps->particleCount();
    world.Frames(10);
    EXPECT_LT(ps->particleCount(), before);
    // Makes 35 frames since Stop, about 0.58 seconds, which is longer than the half second the
    // youngest particle had left.
    world.Frames(25);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    world.Frames(60);
    EXPECT_EQ(ps->particleCount(), 0) << "nothing new after Stop";

    // Play works again after a full stop: 30 frames at 30 per second bring 15 new particles.
    ps->Play();
    world.Frames(30);
    EXPECT_EQ(ps->particleCount(), 15);
    ps->Stop(true, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleSystemTest, OneShotBurstsOncePerCycleThenStopsWhenItsParticlesAreGone) {
    auto* ps = Make([](ParticleSystem& p) {
        p.main.looping = false;
        p.main.duration = 1.0f;
        p.main.startLifetime = 2.0f;
        p.emission.rateOverTime = 0.0f;
        // The pairs are time within the cycle and count, so 5 at the start and 3 at half a second.
        p.emission.bursts = {{0.0f, 5}, {0.5f, 3}};
    });
    world.Frame(1.0 / 60);
    EXPECT_EQ(ps->particleCount(), 5) << "the burst at 0 fires on the first step";
    // After 61 frames the cycle of one second has just ended, with both bursts fired and the
    // particles of 2 seconds still alive.
    world.Frames(60);
    EXPECT_EQ(ps->particleCount(), 8);
    EXPECT_FALSE(ps->isEmitting()) << "the one cycle is over";
    EXPECT_TRUE(ps->isPlaying()) << "until its particles are gone";
    // At 151 frames, about 2.52 seconds, the second burst has died too: born at 0.5, it lives
    // until 2.5.
    world.Frames(90);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(ParticleSystemTest, LoopingBurstsRepeatEveryCycleAfterTheStartDelay) {
    auto* ps = Make([](ParticleSystem& p) {
        p.main.duration = 0.5f;
        p.main.startDelay = 0.25f;
        p.main.startLifetime = 100.0f;
        p.emission.rateOverTime = 0.0f;
        p.emission.bursts = {{0.0f, 2}};
    });
    world.Frames(14);  // 0.233 s: still in the delay
    EXPECT_EQ(ps->particleCount(), 0);
    // 16 frames are 0.267 seconds, just past the delay of 0.25, so the burst at cycle time 0 has
    // fired.
    world.Frames(2);
    EXPECT_EQ(ps->particleCount(), 2);
    world.Frames(60);  // two more cycle starts, at 0.75 s and 1.25 s
    EXPECT_EQ(ps->particleCount(), 6);
}

TEST_F(ParticleSystemTest, SameSeedReplaysTheSameParticles) {
    // Seeds the engine's generator just before the system is made, so that the system's own
    // randomness follows from that seed.
    auto positions = [this](uint32_t engineSeed) {
        Random::InitState(engineSeed);
        auto* ps = Make([](ParticleSystem& p) { p.main.startLifetime = 100.0f; });
        world.Frames(30);
        std::vector<Vector3> out;
        for (const auto& p : ps->particles()) out.push_back(p.position);
        // Switches the system off before the next run. The positions are already copied out, which
        // matters because deactivation clears the particles.
        ps->gameObject()->SetActive(false);
        return out;
    };
    auto a = positions(7), b = positions(7), c = positions(8);
    // Also rules out an empty match: two runs without particles would compare equal.
    ASSERT_EQ(a.size(), 5u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    auto setup = [](ParticleSystem::SimulationSpace space) {
        // Captures the space by value, because the returned function is called after the parameter
        // has gone.
        return [space](ParticleSystem& p) {
            p.main.simulationSpace = space;
            // With no speed here and no radius below, a particle starts exactly at the emitter and
            // stays put, so a difference in position can come only from the simulation space.
            p.main.startSpeed = 0.0f;
            p.main.startLifetime = 100.0f;
            p.shape.radius = 0.0f;
            p.emission.rateOverTime = 0.0f;
            p.main.playOnAwake = false;
        };
    };
    auto* world_ = Make(setup(ParticleSystem::SimulationSpace::World));
    auto* local = Make(setup(ParticleSystem::SimulationSpace::Local));
    for (auto* ps : {world_, local}) {
        ps->transform()->SetPosition({0, 0, 10});
        // Emit adds a particle directly, even though the system has not been told to play and its
        // rate is 0.
        ps->Emit(1);
        ps->transform()->SetPosition({0, 0, 50});
        world.Frames(5);
    }
    EXPECT_EQ(world_->particles()[0].position, Vector3(0, 0, 10)) << "left where it was emitted";
    EXPECT_EQ(local->particles()[0].position, Vector3(0, 0, 0)) << "rides at the emitter's origin";
}

TEST_F(ParticleSystemTest, FollowsTheConeGravityAndScaledTime) {
    auto* ps = Make([](ParticleSystem& p) {
        p.main.startSpeed = 4.0f;
        p.main.startLifetime = 100.0f;
        p.main.gravityModifier = 1.0f;
        // Angle 0 narrows the cone to a line and radius 0 to a point, so the velocity is exactly
        // along the axis and the sums below are simple.
        p.shape.angle = 0.0f;
        p.shape.radius = 0.0f;
        p.emission.rateOverTime = 0.0f;
    });
    ps->Emit(1);
    world.Frames(60);
    const auto& p = ps->particles()[0];
    EXPECT_NEAR(p.velocity.z, 4.0f, 1e-4f) << "a cone opens along +z";
    // One second at full gravity. It acts on y only, so z keeps the start speed of 4 and covers 4
    // units.
    EXPECT_NEAR(p.velocity.y, -9.81f, 1e-3f);
    EXPECT_NEAR(p.position.z, 4.0f, 1e-3f);

    Time::SetTimeScale(0.0f);
    // Copies the number, while p is a reference into the system's particles. The later checks
    // fetch the particle again.
    float age = p.age;
    world.Frames(30);
    EXPECT_FLOAT_EQ(ps->particles()[0].age, age) << "frozen at time scale 0";
    ps->main.useUnscaledTime = true;
    // Unscaled time runs on although the scale is still 0, so 30 frames add half a second of age.
    world.Frames(30);
    EXPECT_NEAR(ps->particles()[0].age, age + 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumesTheCycle) {
    auto* ps = Make([](ParticleSystem& p) {
        p.emission.rateOverTime = 10.0f;
        p.main.startLifetime = 100.0f;
    });
    world.Frames(30);
    ps->Pause();
    EXPECT_TRUE(ps->isPaused());
    // Paused frames count for nothing: 5 particles from the first half second, still 5 here, and 5
    // more after Play.
    world.Frames(60);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Play();
    world.Frames(30);
    EXPECT_EQ(ps->particleCount(), 10);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildEmittersAndDeactivationClears) {
    // Neither system starts by itself, so what plays below was started by the calls.
    auto quiet = [](ParticleSystem& p) {
        p.main.playOnAwake = false;
        p.emission.rateOverTime = 60.0f;
    };
    auto* flame = Make(quiet);
    // Made as a child of the flame's object, which is how Play and Stop on the flame reach it.
    auto* ember = Make(quiet, flame->gameObject());
    flame->Play();
    EXPECT_TRUE(ember->isPlaying());
    flame->Stop();
    EXPECT_FALSE(ember->isPlaying());
    flame->Play(false);
    EXPECT_FALSE(ember->isPlaying()) << "withChildren = false leaves the child alone";

    world.Frames(10);
    EXPECT_GT(flame->particleCount(), 0);
    // Deactivation both removes the live particles and stops the system, where Stop by default
    // would let them finish.
    flame->gameObject()->SetActive(false);
    EXPECT_EQ(flame->particleCount(), 0);
    EXPECT_TRUE(flame->isStopped());
}

}  // namespace
