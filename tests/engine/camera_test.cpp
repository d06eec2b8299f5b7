/*
 * Checks how a camera projects world points, how the main camera is chosen, whose sky material is
 * used and how linear fog fades with distance. The fixture holds the World in which its tests
 * create objects, and resets the static RenderSettings before and after a test so that sky or fog
 * values do not leak into the next. The fog test has no fixture and makes the same two resets
 * itself.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/math/mathf.h"
#include "engine/render/render_settings.h"
#include "engine/render/skybox.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
  protected:
    void SetUp() override { RenderSettings::Reset(); }
    void TearDown() override { RenderSettings::Reset(); }
    World world;
};

TEST_F(CameraTest, WorldToScreenPointMapsTheFrustumOntoTheScreen) {
    auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->fieldOfView = 60.0f;
    const float w = 540, h = 1170, d = 10;
    // With a vertical field of view of 60 degrees, half the view height at depth 10 is 10 *
    // tan(30) = 5.77, and half the width is 5.77 * 540 / 1170 = 2.66.
    const float halfH = d * std::tan(30.0f * Mathf::Deg2Rad), halfW = halfH * w / h;
    struct Case {
        const char* name;
        Vector3 world;
        Vector3 screen;
    };
    // Screen y grows upward from the bottom-left corner and screen z is the depth in world units.
    // The last case doubles both offset and depth, so it meets the right edge only if x is divided
    // by depth.
    const Case cases[] = {
        {"centre", {0, 0, d}, {w / 2, h / 2, d}},
        {"top edge", {0, halfH, d}, {w / 2, h, d}},
        {"bottom-left corner", {-halfW, -halfH, d}, {0, 0, d}},
        {"right edge, twice as far", {2 * halfW, 0, 2 * d}, {w, h / 2, 2 * d}},
    };
    for (const auto& c : cases) {
        Vector3 s = cam->WorldToScreenPoint(c.world, w, h);
        EXPECT_NEAR(s.x, c.screen.x, 0.05f) << c.name;
        EXPECT_NEAR(s.y, c.screen.y, 0.05f) << c.name;
        EXPECT_NEAR(s.z, c.screen.z, 1e-4f) << c.name;
    }
    // Turned round and moved, the same point is behind it.
    cam->transform()->SetPosition({0, 0, 5});
    // The camera sits at z = 5 and now looks along -z, so z = 10 is 5 behind it and the origin 5
    // in front.
    cam->transform()->SetEulerAngles({0, 180, 0});
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, d}, w, h).z, -5.0f, 1e-4f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 0}, w, h).z, 5.0f, 1e-4f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    auto* ui = GameObject::Create("UICam")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    auto* cam = go->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->SetEnabled(true);
    // The component stays enabled here; an inactive object alone must be enough to hide its
    // camera.
    go->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    go->SetActive(true);
    EXPECT_EQ(Camera::main(), cam);
    world.DestroyImmediate(go);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras(), std::vector<Camera*>{ui});
}

TEST_F(CameraTest, OwnSkyOverridesTheSceneSkyOnlyWhileEnabled) {
    auto scene = std::make_shared<Material>("Skybox/Gradient");
    auto country = std::make_shared<Material>("Skybox/Cubemap");
    RenderSettings::skybox = scene;
    GameObject* go = GameObject::Create("Cam");
    auto* cam = go->AddComponent<Camera>();
    EXPECT_EQ(cam->skyMaterial(), scene);
    auto* sky = go->AddComponent<Skybox>();
    EXPECT_EQ(cam->skyMaterial(), scene) << "a sky component without a material changes nothing";
    sky->material = country;
    EXPECT_EQ(cam->skyMaterial(), country);
    // The component keeps its material, so only the enabled flag can bring the scene's sky back.
    sky->SetEnabled(false);
    EXPECT_EQ(cam->skyMaterial(), scene);
}

TEST(RenderSettings, LinearFogVisibility) {
    RenderSettings::Reset();
    EXPECT_EQ(RenderSettings::FogVisibility(1000.0f), 1.0f) << "fog off hides nothing";
    RenderSettings::fog = true;
    RenderSettings::fogStartDistance = 20.0f;
    RenderSettings::fogEndDistance = 120.0f;
    // Between start and end visibility falls linearly: at 70 it is (120 - 70) / (120 - 20) = 0.5.
    // Beyond either end it is held at 1 or 0.
    const std::pair<float, float> cases[] = {{0, 1}, {20, 1}, {70, 0.5f}, {120, 0}, {500, 0}};
    for (auto [distance, visible] : cases)
        EXPECT_FLOAT_EQ(RenderSettings::FogVisibility(distance), visible) << distance;
    RenderSettings::Reset();
}

}  // namespace
