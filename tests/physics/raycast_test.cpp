/*
 * Casts rays at boxes and meshes and checks what they hit, at what distance, and which rays and
 * meshes are turned down. SetUp lines up four boxes along +z; tests that need other shapes place
 * them well to the side, at x 10 or more, so the two sets do not meet. Most casts happen before
 * any step has run, so they also show that a query sees newly placed or moved colliders at once.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "physics_fixture.h"

namespace physics_test {
namespace {

class RaycastTest : public PhysicsTest {
  protected:
    void SetUp() override {
        // Along +z from the origin: a trigger at 2, then walls on layers 0, 3 and 5.
        GameObject* t = StaticBox("Trigger", {0, 0, 2}, {2, 2, 0.2f});
        // The trigger stands first in line, so a ray that leaves triggers out has to pass through
        // it to reach Near.
        t->GetComponent<BoxCollider>()->SetIsTrigger(true);
        StaticBox("Near", {0, 0, 5}, {2, 2, 1}, 0)->tag = "Wall";
        StaticBox("Middle", {0, 0, 10}, {2, 2, 1}, 3);
        StaticBox("Far", {0, 0, 15}, {2, 2, 1}, 5);
    }
};

TEST_F(RaycastTest, ReturnsTheNearestHitTheMaskAllows) {
    struct Case {
        int mask;
        bool triggers;
        float maxDistance;
        const char* expected;  // null: no hit
        // Measured to the near face, not the centre: the box at 5 is 1 m deep, so 5 - 0.5 = 4.5,
        // and the thin trigger gives 2 - 0.1 = 1.9.
        float distance;
    };
    const Case cases[] = {
        {Physics::kAllLayers, false, Mathf::Infinity, "Near", 4.5f},
        {Physics::kAllLayers, true, Mathf::Infinity, "Trigger", 1.9f},
        {~(1 << 0), false, Mathf::Infinity, "Middle", 9.5f},  // all but layer 0
        {1 << 5, false, Mathf::Infinity, "Far", 14.5f},
        {1 << 7, false, Mathf::Infinity, nullptr, 0},    // nothing on layer 7
        {Physics::kAllLayers, false, 4.0f, nullptr, 0},  // too short to reach
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, c.maxDistance, c.mask, c.triggers);
        SCOPED_TRACE(c.expected ? c.expected : "no hit");
        ASSERT_EQ(found, c.expected != nullptr);
        if (!found) continue;
        EXPECT_EQ(hit.collider->name(), c.expected);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along +z, so the z of the hit point equals the
        // distance.
        EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
        EXPECT_EQ(hit.rigidbody(), nullptr);
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit));  // direction need not be unit
    // The default arguments leave triggers out: the hit is Near with its Wall tag, not the trigger
    // box in front of it.
    EXPECT_TRUE(hit.transform()->gameObject()->CompareTag("Wall"));
}

TEST_F(RaycastTest, NamesThePartOfABodyItHitsAndSeesMovesAtOnce) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition({10, 0, 0});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    car->AddComponent<BoxCollider>();
    GameObject* roof = GameObject::Create("Roof", car);
    roof->transform()->SetLocalPosition({0, 2, 0});
    roof->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 10, 0}, {0, -1, 0}, hit));
    // Roof covers y 1.5 to 2.5, above the car's own box, so a ray from above meets it first.
    EXPECT_EQ(hit.collider->name(), "Roof");
    // The roof has no Rigidbody; the hit reports the one on its parent.
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(hit.point.y, 2.5f, 1e-3f);
    car->transform()->SetPosition({20, 0, 0});  // no step in between
    // The old place must be empty and the new one filled straight away, so the query itself has to
    // take in the pending move of the Transform, children included.
    EXPECT_FALSE(Physics::Raycast({10, 10, 0}, {0, -1, 0}, 20.0f));
    EXPECT_TRUE(Physics::Raycast({20, 10, 0}, {0, -1, 0}, 20.0f));
}

TEST_F(RaycastTest, BadRaysAreRefused) {
    LogCapture log;
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({NAN, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Raycast refused"));
    // A zero vector cannot be scaled to unit length, so the ray has nowhere to go and is refused
    // like the NaN one.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit)) << "no direction";
}

TEST_F(RaycastTest, MeshColliderNeedsTrianglesAndCollidesWhenItHasThem) {
    LogCapture log;
    GameObject* empty = GameObject::Create("EmptyMesh");
    empty->AddComponent<MeshCollider>();
    Steps(1);  // it joins the world at the next step
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MeshCollider on 'EmptyMesh' has no triangles"));

    GameObject* floor = GameObject::Create("MeshFloor");
    floor->transform()->SetPosition({50, 0, 0});
    auto* mesh = floor->AddComponent<MeshCollider>();
    // Two triangles make a 10 m square and share the edge from vertex 0 to vertex 2. In this index
    // order the cross product of their edges points to +y, the side the ray and the falling body
    // come from.
    mesh->SetMesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({51, 3, 1}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    // A 1 m cube in spite of its name, so it rests with its centre 0.5 m above the mesh.
    Rigidbody* ball = DynamicBox("Ball", {50, 2, 0});
    Seconds(2);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f) << "rests on the mesh";
    log.Clear();
    // With a single vertex, index 1 is the first one out of range. The old floor is not kept as a
    // fallback: the ray at x 51 passes beside the cube, which ends at x 50.5, and so would hit
    // nothing but that floor.
    mesh->SetMesh({{0, 0, 0}}, {0, 1, 2});
    EXPECT_FALSE(Physics::Raycast({51, 3, 1}, {0, -1, 0}, 10.0f))
        << "a broken mesh leaves the world";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "index 1 is outside its 1 vertices"));
}

}  // namespace
}  // namespace physics_test
