/*
 * Checks which points a trail keeps as its object moves, ages and stops emitting, and how width
 * and colour run along it. Mover shifts the car by a fixed distance each frame, so the number and
 * spacing of the points can be worked out from the frame count.
 */
#include "engine/render/trail_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

using namespace engine;

namespace {

class Mover : public Behaviour {
  public:
    Vector3 velocity;  // metres per second
    // Uses a fixed 1/60 s step instead of the world's clock, so the speed is right only when the
    // world runs at 60 frames a second.
    void Update() override {
        transform()->Translate(velocity * (1.0f / 60.0f), Transform::Space::World);
    }
};

TEST(TrailRenderer, KeepsOnlyPointsYoungerThanItsTimeAndFadesWhenNotEmitting) {
    World world;
    GameObject* car = GameObject::Create("Car");
    auto* mover = car->AddComponent<Mover>();
    auto* trail = car->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    mover->velocity = {0, 0, 30};  // half a metre per frame

    // Two seconds is four times the trail's lifetime, so old points are expiring as fast as new
    // ones are added. 0.5 s at 60 Hz gives 30 points, and the tolerance of one covers a point
    // right at the age limit.
    world.Frames(120);
    // Half a second of a 60 Hz trail, each point half a metre behind the next.
    EXPECT_NEAR(trail->positionCount(), 30, 1);
    for (const auto& p : trail->points()) EXPECT_LT(p.age, 0.5f);
    const auto& pts = trail->points();
    // Points run from oldest to newest, so z grows with the index.
    for (size_t i = 1; i < pts.size(); ++i)
        EXPECT_NEAR(pts[i].position.z - pts[i - 1].position.z, 0.5f, 1e-4f);
    EXPECT_EQ(pts.back().position, car->transform()->position())
        << "the newest point is where the car is";

    // No points are added from here on, but the existing ones keep ageing. After 15 frames the
    // older half has expired; after 31 frames, 0.517 s, even the youngest is past 0.5 s.
    trail->emitting = false;
    world.Frames(15);
    EXPECT_NEAR(trail->positionCount(), 15, 1);
    world.Frames(16);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST(TrailRenderer, StandingStillAddsNoPointsAndClearEmpties) {
    World world;
    GameObject* car = GameObject::Create("Car");
    auto* trail = car->AddComponent<TrailRenderer>();
    // Long enough that no point expires during the test, so the counts change only through
    // movement and Clear.
    trail->time = 10.0f;
    world.Frames(30);
    EXPECT_EQ(trail->positionCount(), 1);
    car->transform()->SetPosition({0, 0, 0.05f});
    world.Frame(1.0 / 60);
    EXPECT_EQ(trail->positionCount(), 1) << "closer than minVertexDistance";
    car->transform()->SetPosition({0, 0, 0.2f});
    world.Frame(1.0 / 60);
    EXPECT_EQ(trail->positionCount(), 2);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST(TrailRenderer, WidthAndColourRunFromStartToEndOverItsTime) {
    World world;
    auto* trail = GameObject::Create("Trail")->AddComponent<TrailRenderer>();
    trail->time = 2.0f;
    trail->startWidth = 1.0f;
    trail->endWidth = 0.2f;
    EXPECT_FLOAT_EQ(trail->WidthAt(0.0f), 1.0f);
    // Age 1 s of 2 s is half-way, (1.0 + 0.2) / 2 = 0.6. An age past the lifetime is held at the
    // end width.
    EXPECT_FLOAT_EQ(trail->WidthAt(1.0f), 0.6f);
    EXPECT_FLOAT_EQ(trail->WidthAt(5.0f), 0.2f);
    EXPECT_FLOAT_EQ(trail->ColorAt(1.0f).a, 0.5f);
}

}  // namespace
