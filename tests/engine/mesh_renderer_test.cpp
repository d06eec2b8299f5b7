#include "engine/render/mesh_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

// Two lanes of one road share its material; the drag lane shifts only its own texture.
TEST(MeshRenderer, OwnMaterialIsCopiedOnFirstUseAndLeavesTheSharedOneAlone) {
    World world;
    auto road = std::make_shared<Material>("Road");
    road->SetMainTexture("Roads/Asphalt1");
    auto* lane0 = GameObject::Create("Lane0")->AddComponent<MeshRenderer>();
    auto* lane1 = GameObject::Create("Lane1")->AddComponent<MeshRenderer>();
    lane0->SetSharedMaterial(road);
    lane1->SetSharedMaterial(road);

    Material* own = lane1->material();
    EXPECT_NE(own, road.get());
    EXPECT_EQ(lane1->material(), own) << "one copy, made once";
    EXPECT_TRUE(lane1->HasOwnMaterial());
    own->SetMainTextureOffset({0, 1.06f});
    EXPECT_EQ(road->mainTextureOffset(), Vector2(0, 0));
    EXPECT_EQ(own->mainTexture(), "Roads/Asphalt1");

    // A change to the shared material reaches the lanes still holding it, not the copy.
    road->SetMainTexture("Roads/Snow");
    EXPECT_EQ(lane0->sharedMaterial()->mainTexture(), "Roads/Snow");
    EXPECT_EQ(lane1->sharedMaterial()->mainTexture(), "Roads/Asphalt1");

    // Giving it a shared material again drops the copy.
    lane1->SetSharedMaterial(road);
    EXPECT_FALSE(lane1->HasOwnMaterial());
    EXPECT_EQ(lane1->sharedMaterial(), road);
}

TEST(MeshRenderer, MissingMaterialSlotIsFilledWithAnError) {
    World world;
    auto* r = GameObject::Create("Bare")->AddComponent<MeshRenderer>();
    LogCapture log;
    ASSERT_NE(r->material(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'Bare'"));
    EXPECT_EQ(r->materialCount(), 1);
}

}  // namespace
