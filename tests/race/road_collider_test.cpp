// The road's solid as the race builds it: a box for each level slab and the
// slab's own triangles for each ramp, meeting rays and bodies where the road
// mesh is.
#include <gtest/gtest.h>

#include <memory>

#include "content/road_mesh.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "race/road_builder.h"

namespace {

using engine::GameObject;
using engine::Vector3;

content::RoadPiece HumpedPiece() {
    content::RoadPiece piece;
    piece.name = "Road";
    piece.surface = {{100.0f, 4.6f, 0.0f, 0.5f},
                     {35.0f, 4.6f, 1.5f, 0.5f},
                     {35.0f, 4.6f, -1.5f, 0.5f},
                     {60.0f, 4.6f, 0.0f, 0.5f}};
    piece.finishRamp.length = 40.0f;
    piece.finishRamp.width = 4.6f;
    piece.finishRamp.height = 5.0f;
    return piece;
}

TEST(RoadColliderTest, LevelSlabsAreBoxesRampsAreTheirTrianglesAndRaysFindTheSurface) {
    engine::World world;
    const content::RoadPiece piece = HumpedPiece();
    const Vector3 lane{5.0f, 0.0f, 0.0f};
    GameObject* road = RoadBuilder::Build(piece, RoadGeometry::Of(piece),
                                          std::make_shared<engine::Material>(), nullptr, lane);
    const auto boxes = road->GetComponents<engine::BoxCollider>();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1]->center(), (Vector3{0.0f, -0.25f, 200.0f}));
    EXPECT_EQ(boxes[1]->size(), (Vector3{4.6f, 0.5f, 60.0f}));
    EXPECT_EQ(road->GetComponents<engine::MeshCollider>().size(), 2u);

    // Down onto the lane: the first slab, either ramp, the hump's top, the last slab, its seams.
    for (float z : {1.0f, 50.0f, 99.99f, 100.0f, 117.5f, 135.0f, 152.5f, 170.0f, 200.0f, 229.9f}) {
        SCOPED_TRACE(z);
        engine::RaycastHit hit;
        ASSERT_TRUE(
            engine::Physics::Raycast(lane + Vector3{0.3f, 10.0f, z}, Vector3::down(), hit, 20.0f));
        EXPECT_NEAR(hit.point.y, content::RoadSurfaceHeight(piece, z), 1e-4f);
        EXPECT_EQ(hit.collider->gameObject(), road) << "the road, tagged \"Road\", not the ramp";
        EXPECT_GT(hit.normal.y, 0.99f);
    }
    // Off the lane's side there is nothing to stand on.
    EXPECT_FALSE(
        engine::Physics::Raycast(lane + Vector3{2.6f, 10.0f, 50.0f}, Vector3::down(), 20.0f));
}

TEST(RoadColliderTest, ABodyDroppedOnALevelSlabComesToRestOnItsTop) {
    engine::World world;
    const content::RoadPiece piece = HumpedPiece();
    RoadBuilder::Build(piece, RoadGeometry::Of(piece), std::make_shared<engine::Material>(),
                       nullptr, {});
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->SetPosition({0.0f, 3.0f, 60.0f});
    crate->AddComponent<engine::Rigidbody>();
    crate->AddComponent<engine::BoxCollider>()->SetSize({1.0f, 1.0f, 1.0f});
    world.Frames(150, 0.02);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(crate->transform()->position().z, 60.0f, 0.01f);
}

}  // namespace
