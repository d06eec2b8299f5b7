/*
 * Checks which trigger and collision callbacks the physics world sends, to which objects and how
 * often. In most tests a Recorder sits on the objects involved, the fixture runs 0.02 s steps, and
 * the counters are read afterwards; Mover and Eater act on the world during the steps instead of
 * watching it. The counters are never reset, so a later expectation in a test includes what
 * earlier steps counted. Several tests also read the world's statistics, which show whether pairs
 * and bodies were dropped even where no callback tells of it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

// Counts every physics callback its object receives, by kind, with the other side's name.
class Recorder : public Behaviour {
  public:
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    int collisionEnter = 0, collisionStay = 0, collisionExit = 0;
    // Names in order of arrival. Enter and exit both append and stay does not, so one pass through
    // a trigger leaves the same name twice.
    std::vector<std::string> others;
    // A copy of the latest enter's data, overwritten by the next one, so that a test can read it
    // after the step is over.
    Collision lastEnter;

    void OnTriggerEnter(Collider* other) override {
        ++triggerEnter, others.push_back(other->name());
    }
    void OnTriggerStay(Collider*) override { ++triggerStay; }
    void OnTriggerExit(Collider* other) override { ++triggerExit, others.push_back(other->name()); }
    void OnCollisionEnter(const Collision& c) override { ++collisionEnter, lastEnter = c; }
    void OnCollisionStay(const Collision&) override { ++collisionStay; }
    void OnCollisionExit(const Collision&) override { ++collisionExit; }
};

// Moves its kinematic body along +z at a constant speed by writing the Transform.
class Mover : public Behaviour {
  public:
    float speed = 10.0f;  // m/s
    void FixedUpdate() override {
        // The 0.02 is the fixed step in seconds, so 10 m/s moves the object 0.2 m per call. A
        // different step length would change the real speed.
        transform()->Translate({0, 0, speed * 0.02f}, Transform::Space::World);
    }
};

using ContactTest = PhysicsTest;

TEST_F(ContactTest, TriggerReportsEnterOnceAndExitOnceToBothSidesForDynamicAndKinematicBodies) {
    for (bool kinematic : {false, true}) {
        // A World of its own per round keeps the first round's gate and car out of the second.
        World w;
        GameObject* gate = GameObject::Create("Gate");
        gate->transform()->SetPosition({0, 0, 10});
        gate->AddComponent<BoxCollider>()->SetSize({4, 4, 2});
        gate->GetComponent<BoxCollider>()->SetIsTrigger(true);
        auto* gateLog = gate->AddComponent<Recorder>();

        GameObject* car = GameObject::Create("Car");
        auto* rb = car->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        car->AddComponent<BoxCollider>();
        auto* carLog = car->AddComponent<Recorder>();
        if (kinematic) {
            rb->SetIsKinematic(true);
            car->AddComponent<Mover>();
        } else {
            rb->SetVelocity({0, 0, 10});
        }
        for (int i = 0; i < 100; ++i) w.Frame(kStep);  // z from 0 to 20
        SCOPED_TRACE(kinematic ? "kinematic" : "dynamic");
        EXPECT_GT(car->transform()->position().z, 19.0f);
        for (Recorder* r : {gateLog, carLog}) {
            EXPECT_EQ(r->triggerEnter, 1);
            EXPECT_EQ(r->triggerExit, 1);
            // The gate spans z 9 to 11 and the car is 1 m deep, so they overlap while the car goes
            // from about z 8.5 to 11.5. At 0.2 m a step that is some 15 steps, well above the 5
            // asked for.
            EXPECT_GT(r->triggerStay, 5);
            EXPECT_EQ(r->collisionEnter, 0) << "a trigger never collides";
        }
        EXPECT_EQ(gateLog->others, (std::vector<std::string>{"Car", "Car"}));
        EXPECT_EQ(carLog->others, (std::vector<std::string>{"Gate", "Gate"}));
        // For the kinematic car this velocity is derived from the motion of its Transform: 0.2 m
        // in 0.02 s is 10 m/s.
        EXPECT_NEAR(rb->velocity().z, 10.0f, 1e-3f) << "a trigger pushes nothing";
    }
}

TEST_F(ContactTest, ColliderOnAChildReportsToItsObjectAndToTheBodysObject) {
    GameObject* zone = StaticBox("Coin", {0, 0, 5}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Rigidbody* car = FloatingBox("Car");
    car->transform()->SetPosition({0, 0, 0});
    // The sensor has no Rigidbody of its own, so its collider belongs to the car's body and its
    // contacts go to both the sensor's object and the car's.
    GameObject* sensor = GameObject::Create("Sensor", car->gameObject());
    sensor->AddComponent<SphereCollider>()->SetIsTrigger(true);
    auto* sensorLog = sensor->AddComponent<Recorder>();
    auto* carLog = car->gameObject()->AddComponent<Recorder>();
    car->SetVelocity({0, 0, 10});
    // In one second the car goes from z 0 to 10, right through the coin at 5, so both of its
    // colliders enter and leave.
    Seconds(1);
    EXPECT_EQ(sensorLog->triggerEnter, 1);
    // The sensor overlaps the car's own box all the time, yet adds nothing here: two colliders of
    // one body do not report each other. The sensor and the coin are both triggers, and such a
    // pair does report.
    EXPECT_EQ(carLog->triggerEnter, 2) << "the car's own box and its sensor both passed the coin";
    EXPECT_EQ(carLog->triggerExit, 2);
}

TEST_F(ContactTest, LandingReportsOneCollisionEnterWithContactsAndNoExitWhileResting) {
    GameObject* ground = Ground();
    ground->tag = "Road";
    auto* groundLog = ground->AddComponent<Recorder>();
    Rigidbody* box = DynamicBox("Crate", {0, 2, 0}, {1, 1, 1}, 5.0f);
    auto* boxLog = box->gameObject()->AddComponent<Recorder>();
    Seconds(3);
    for (Recorder* r : {groundLog, boxLog}) {
        EXPECT_EQ(r->collisionEnter, 1);
        EXPECT_EQ(r->collisionExit, 0);
        // The crate falls 1.5 m, which takes about 0.55 s, so some 120 of the 150 steps are left
        // for resting contact.
        EXPECT_GT(r->collisionStay, 100);
    }
    const Collision& hit = boxLog->lastEnter;
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_TRUE(hit.gameObject()->CompareTag("Road"));
    // The ground has a collider but no Rigidbody, so the crate learns of it through the collider
    // alone.
    EXPECT_EQ(hit.rigidbody, nullptr);
    ASSERT_GT(hit.contactCount(), 0);
    for (const ContactPoint& cp : hit.contacts) {
        EXPECT_GT(cp.normal.y, 0.99f) << "from the ground towards the crate";
        EXPECT_NEAR(cp.point.y, 0.0f, 0.05f);
        EXPECT_EQ(cp.otherCollider, hit.collider);
    }
    // A drop of 1.5 m ends at about 5.4 m/s, the square root of 2 × 9.81 × 1.5, so -3 is a loose
    // bound.
    EXPECT_LT(hit.relativeVelocity.y, -3.0f) << "it was falling onto the ground";
    EXPECT_GT(hit.impulse.y, 0.0f);
    EXPECT_EQ(groundLog->lastEnter.rigidbody, box);
    // The same contact seen from the ground has its normal reversed: in both reports it points
    // towards the object that receives the callback.
    EXPECT_LT(groundLog->lastEnter.contacts.at(0).normal.y, -0.99f);
}

TEST_F(ContactTest, LeavingTheWorldEndsContactsSilentlyAndComingBackEntersAgain) {
    GameObject* zone = StaticBox("Water", {0, 0, 0}, {10, 10, 10});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto* zoneLog = zone->AddComponent<Recorder>();
    Rigidbody* car = FloatingBox("Car");
    car->transform()->SetPosition({0, 0, 0});
    Steps(3);
    ASSERT_EQ(zoneLog->triggerEnter, 1);
    // Deactivating removes the touching pair but sends no exit. Code that matches enters with
    // exits must therefore cope with an exit that never comes.
    car->gameObject()->SetActive(false);
    Steps(3);
    EXPECT_EQ(zoneLog->triggerExit, 0);
    EXPECT_EQ(world.GetOrCreateSystem<PhysicsWorld>().stats().touchingPairs, 0);
    car->gameObject()->SetActive(true);
    Steps(3);
    // The old pair was forgotten, so the same overlap counts as a new one: one enter from before
    // plus one now.
    EXPECT_EQ(zoneLog->triggerEnter, 2);
    // Destroyed: no exit, and nothing points at it afterwards.
    world.Destroy(car->gameObject());
    Steps(3);
    EXPECT_EQ(zoneLog->triggerExit, 0);
    EXPECT_EQ(world.GetOrCreateSystem<PhysicsWorld>().stats().touchingPairs, 0);
    // The zone is still there, but it has no Rigidbody and so does not count as a body.
    EXPECT_EQ(world.GetOrCreateSystem<PhysicsWorld>().stats().bodies, 0);
}

// Destroys whatever enters it, from inside the callback.
class Eater : public Behaviour {
  public:
    void OnTriggerEnter(Collider* other) override {
        World::instance().Destroy(other->gameObject());
    }
};

TEST_F(ContactTest, ObjectsDestroyedFromACallbackLeaveNoDanglingContacts) {
    GameObject* mouth = StaticBox("Mouth", {0, 0, 0}, {4, 4, 4});
    mouth->GetComponent<BoxCollider>()->SetIsTrigger(true);
    mouth->AddComponent<Eater>();
    // The coins start at z -3 to -7, 1 m apart, and the mouth's near face is at z -2. At 0.2 m a
    // step they arrive about five steps apart, and the last one needs some 0.45 s, well within the
    // 2 s run.
    for (int i = 0; i < 5; ++i) {
        Rigidbody* coin = FloatingBox("Coin");
        coin->transform()->SetPosition({0, 0, -3.0f - i});
        coin->SetVelocity({0, 0, 10});
    }
    Seconds(2);
    EXPECT_EQ(GameObject::Find("Coin"), nullptr);
    const PhysicsWorld::Stats& s = world.GetOrCreateSystem<PhysicsWorld>().stats();
    EXPECT_EQ(s.bodies, 0);
    // What remains is the mouth's own collider.
    EXPECT_EQ(s.colliders, 1);
    EXPECT_EQ(s.touchingPairs, 0);
}

TEST_F(ContactTest, IgnoredLayersPassThroughEachOther) {
    Physics::IgnoreLayerCollision(8, 9);
    // The setting is symmetric: stored as (8, 9), it reads back as (9, 8).
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Ground(9);
    Rigidbody* ghost = DynamicBox("Ghost", {-2, 1, 0}, {1, 1, 1}, 1.0f, 8);
    // The control case: layer 0 still collides with the ground on layer 9, so the ghost's fall is
    // due to the ignored pair and not to a missing ground.
    Rigidbody* solid = DynamicBox("Solid", {2, 1, 0}, {1, 1, 1}, 1.0f, 0);
    Seconds(2);
    EXPECT_LT(ghost->position().y, -5.0f);
    EXPECT_NEAR(solid->position().y, 0.5f, 0.02f);
    // Undone, a body on layer 8 that already overlaps the ground is pushed out of it.
    Physics::IgnoreLayerCollision(8, 9, false);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 9));
    // The speed gathered in the fall is cleared first, because a move through the Transform keeps
    // the velocity. At y 0.3 the box is then sunk 0.2 m into the ground.
    ghost->SetVelocity({});
    ghost->transform()->SetPosition({-2, 0.3f, 0});
    Seconds(2);
    EXPECT_NEAR(ghost->position().y, 0.5f, 0.02f);
}

// More touching pairs than the world keeps ready-made manifolds and collision
// algorithms for (a few hundred): every box still rests on the ground.
TEST_F(ContactTest, MorePairsThanThePoolsHoldAllStillCollide) {
    Ground();
    std::vector<Rigidbody*> boxes;
    // Twenty rows of 30 boxes, 2 m apart. Boxes 1 m wide cannot touch their neighbours at that
    // spacing, so each one makes its pair with the ground alone.
    for (int i = 0; i < 600; ++i)
        boxes.push_back(
            DynamicBox("Box" + std::to_string(i), {(i % 30) * 2.0f - 30, 0.6f, (i / 30) * 2.0f}));
    Seconds(1.0);
    int resting = 0;
    // Adds 1 for a box within 0.02 m of its resting height, 0.5, which is half its size. The drop
    // from 0.6 is only 0.1 m, so one second is ample.
    for (Rigidbody* b : boxes) resting += std::abs(b->position().y - 0.5f) < 0.02f;
    EXPECT_EQ(resting, 600);
}

}  // namespace
}  // namespace physics_test
