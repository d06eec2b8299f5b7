// Cars built from the shipped records: the part layout the race code finds
// by name, the components of each role, and every car standing on its four
// wheels.
#include "race/car_builder.h"

#include "car_fixture.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/particle_system.h"
#include "engine/ui/text.h"
#include "race/enemy_ai.h"
#include "race/enemy_wheel_control.h"
#include "race/player.h"
#include "race/vehicle.h"

namespace race_test {
namespace {

using engine::GameObject;

class CarBuilderTest : public CarFixture {};

// The checks read the car after one frame of the world, not straight out of Build. The expected
// values come from the record the car was built from, while its name and name plate come from the
// user name in the profile.
TEST_F(CarBuilderTest, PlayerCarLayout) {
    const content::CarRecord& record = levelData().playerPrefabs[6];
    GameObject* car = CarBuilder::Build(record, CarRole::Player);
    Step(1);
    EXPECT_EQ(car->tag, record.tag);
    EXPECT_EQ(car->name, GameManager::Username());
    Vehicle* v = car->GetComponent<Vehicle>();
    ASSERT_NE(v, nullptr);
    EXPECT_FALSE(v->isEnemy);
    EXPECT_NE(car->GetComponent<Player>(), nullptr);
    // The player's car carries this component as well as Player. The type's name ends in a dotless
    // ı, so the same name typed with a plain i is a different identifier.
    EXPECT_NE(car->GetComponent<enemyAı>(), nullptr);
    EXPECT_FLOAT_EQ(v->ms_Rigidbody->mass(), static_cast<float>(record.vehicle.vehicleMass));
    EXPECT_EQ(v->ms_Rigidbody->centerOfMass(), record.vehicle.centerOfMass);
    // The ASSERTs end the test at a missing wheel, because the line after each one dereferences
    // the pointer. The parent check shows that the vehicle turns the wheels of the Normal set, not
    // those of Ice or Water.
    for (int i = 0; i < 4; ++i) {
        ASSERT_NE(v->_wheels.wheels[i], nullptr);
        EXPECT_FLOAT_EQ(v->_wheels.wheels[i]->radius, record.wheels.radius);
        ASSERT_NE(v->wheelTransforms[i], nullptr);
        EXPECT_EQ(v->wheelTransforms[i]->parent()->gameObject()->name, "Normal");
    }
    // A player's car has all three wheel sets from the start, with Normal alone switched on. Find
    // has to return the inactive sets too, since its result is dereferenced here.
    EXPECT_TRUE(car->transform()->Find("Wheels/Normal")->gameObject()->activeSelf());
    EXPECT_FALSE(car->transform()->Find("Wheels/Ice")->gameObject()->activeSelf());
    EXPECT_FALSE(car->transform()->Find("Wheels/Water")->gameObject()->activeSelf());
    // The effects are read by child index, so their order under "Exhaust" matters as well as their
    // names.
    const char* exhaust[] = {"BackFire0", "BackFire1", "BackSmoke", "SpeedLines"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(car->transform()->Find("Exhaust")->GetChild(i)->gameObject()->name, exhaust[i]);
    Player* p = car->GetComponent<Player>();
    for (engine::ParticleSystem* ps : p->fireParticleEmission) EXPECT_NE(ps, nullptr);
    EXPECT_NE(p->windParticle, nullptr);
    EXPECT_NE(p->backSmokeParticle, nullptr);
    EXPECT_NE(p->raycastObj, nullptr);
    ASSERT_NE(v->nameCanvas, nullptr);
    EXPECT_EQ(v->nameCanvas->GetComponentInChildren<engine::Text>()->text, GameManager::Username());
    EXPECT_NE(v->ChrismasRenderer, nullptr);
    ASSERT_NE(v->_sounds.engineSound, nullptr);
    EXPECT_NE(car->transform()->Find("Sound of engine"), nullptr);
}

TEST_F(CarBuilderTest, RivalRoles) {
    GameObject* rival = RivalCar(3, CarRole::Rival);
    // The name is given after Build but before the first frame, and the name plate is expected to
    // show it. The plate's text therefore can't be settled while the car is being built.
    rival->name = "Nadia";
    GameObject* transforming = RivalCar(4, CarRole::TransformRival);
    Step(1);
    EXPECT_EQ(rival->tag, "Enemy");
    EXPECT_TRUE(rival->GetComponent<Vehicle>()->isEnemy);
    EXPECT_EQ(rival->GetComponent<Player>(), nullptr);
    // A plain rival has no Ice set at all, not just an inactive one. The extra sets and the
    // sinking effect come with the TransformRival role.
    EXPECT_EQ(rival->transform()->Find("Wheels/Ice"), nullptr);
    EXPECT_EQ(
        rival->GetComponent<Vehicle>()->nameCanvas->GetComponentInChildren<engine::Text>()->text,
        "Nadia");
    EXPECT_EQ(rival->GetComponent<Vehicle>()->_sounds.engineSound,
              nullptr);  // only the player's engine is heard
    EXPECT_NE(transforming->GetComponent<enemywheelcontrol>(), nullptr);
    EXPECT_NE(transforming->transform()->Find("Wheels/Water"), nullptr);
    EXPECT_NE(transforming->transform()->Find("TransformEffects/Sinking"), nullptr);
}

TEST_F(CarBuilderTest, EveryCarStandsOnItsFourWheels) {
    Road();
    // Builds one car, lets it drop onto the road and checks it at rest. The record's name goes
    // into each message, because one test runs through all the lists.
    auto check = [this](const content::CarRecord& record, CarRole role) {
        GameObject* car = CarBuilder::Build(record, role);
        // Only the height comes from the record. With x = 0 and z = 50 the car is well inside the
        // road, which reaches from x = -20 to 20 and from z = -100 to 900.
        car->transform()->SetPosition({0.0f, record.position.y, 50.0f});
        // 1.5 s is 1.5 * 60 + 0.5 = 90.5, cut to 90 frames.
        StepSeconds(1.5f);
        Vehicle* v = car->GetComponent<Vehicle>();
        for (engine::WheelCollider* w : v->_wheels.wheels)
            EXPECT_TRUE(w->isGrounded()) << record.name;
        EXPECT_LT(v->ms_Rigidbody->velocity().magnitude(), 0.2f) << record.name << " settles";
        EXPECT_LT(
            engine::Quaternion::Angle(car->transform()->rotation(), engine::Quaternion::identity()),
            2.0f)
            << record.name << " stands level";
        // The next car is placed on the same spot, so this one has to be gone before that.
        engine::World::instance().DestroyImmediate(car);
    };
    for (const content::CarRecord& r : levelData().playerPrefabs) check(r, CarRole::Player);
    for (const content::CarRecord& r : levelData().enemyPrefabs) check(r, CarRole::Rival);
    for (const content::CarRecord& r : levelData().bossPrefabs) check(r, CarRole::Rival);
    for (const content::CarRecord& r : levelData().enemyTransformWheelPrefabs)
        check(r, CarRole::TransformRival);
}

}  // namespace
}  // namespace race_test
