/*
 * Runs a 30 s driving scene twice from one seed and demands the same final pose, then runs it with
 * another seed to show that the seed has an effect. Each run has its own World, which is gone
 * before the next begins, so state that leaks between runs would show up as a difference.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/game_object.h"
#include "engine/math/random.h"
#include "engine/physics/physics_demo.h"
#include "engine/physics/rigidbody.h"

namespace {

using namespace engine;

struct Final {
    Vector3 position;
    Quaternion rotation;
};

// The demo scene for 30 s, with the torque and the start offset drawn from the seed.
Final RunCarScene(uint32_t seed) {
    World world;
    Random::InitState(seed);
    BuildPhysicsDemo(world);
    GameObject* car = GameObject::Find("DemoCar");
    // The torque is drawn before the offset. Swapping the two draws would give a seed a different
    // scene.
    car->GetComponent<ConstantTorqueDriver>()->torqueNm = Random::Range(400.0f, 800.0f);
    car->transform()->SetPosition({Random::Range(-1.0f, 1.0f), 0.5f, 0.0f});
    // Frames of 1/60 s do not line up with steps of 0.02 s, so the way frames are split into steps
    // has to repeat exactly as well.
    world.Frames(30 * 60, 1.0 / 60.0);
    auto* rb = car->GetComponent<Rigidbody>();
    return {rb->position(), rb->rotation()};
}

TEST(DeterminismTest, SameSeedGivesTheSameFinalPoseBitForBit) {
    Final a = RunCarScene(1234);
    Final b = RunCarScene(1234);
    // Comparing bytes is stricter than comparing values: 0.0 and -0.0 would already count as
    // different.
    EXPECT_EQ(std::memcmp(&a.position, &b.position, sizeof(Vector3)), 0);
    EXPECT_EQ(std::memcmp(&a.rotation, &b.rotation, sizeof(Quaternion)), 0);
    EXPECT_GT(a.position.z, 100.0f) << "the car really drove";
    Final c = RunCarScene(99);
    EXPECT_NE(std::memcmp(&a.position, &c.position, sizeof(Vector3)), 0) << "the seed matters";
}

}  // namespace
