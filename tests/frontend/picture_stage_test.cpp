// Cameras that draw pictures for the interface: the screen's frame leaves
// their stages out (meshes and lights), a picture's frame holds its stage
// only, in its own light and proportions, and the targets keep the picture's
// shape within the size limit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "frontend/picture_targets.h"
#include "frontend/scene_collector.h"

using namespace engine;
using frontend::PictureTargets;
using frontend::RenderFrame;
using frontend::SceneCollector;

namespace {

class PictureStageTest : public ::testing::Test {
  protected:
    void SetUp() override { RenderSettings::Reset(); }
    void TearDown() override { RenderSettings::Reset(); }

    static GameObject* Box(const char* name, GameObject* parent, Color c) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
        auto m = std::make_shared<Material>();
        m->SetColor("_Color", c);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
        return go;
    }
    static bool Draws(const RenderFrame& f, Color c) {
        for (const auto& d : f.draws)
            if (d.material.color == c) return true;
        return false;
    }
    // A stage: a box, a light and a camera drawing the picture "Stage".
    Camera* Stage(Color box) {
        GameObject* stage = GameObject::Create("Stage");
        Box("Car", stage, box);
        GameObject* light = GameObject::Create("Light", stage);
        light->transform()->SetLocalEulerAngles({90, 0, 0});  // straight down
        light->AddComponent<Light>()->intensity = 0.5f;
        GameObject* cam = GameObject::Create("Camera", stage);
        cam->transform()->SetLocalPosition({0, 0, -5});
        auto* camera = cam->AddComponent<Camera>();
        camera->targetTexture = "Stage";
        camera->targetSize = {300, 150};
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = Color(0, 0, 0, 0);
        camera->depth = -10;  // lower than the screen's: still not the screen's camera
        return camera;
    }

    World world;
    SceneCollector collector;
    RenderFrame frame;
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
};

}  // namespace

TEST_F(PictureStageTest, TheScreenLeavesAPictureStageOutAndThePictureHoldsOnlyIt) {
    GameObject* screenCam = GameObject::Create("Screen Camera");
    screenCam->transform()->SetPosition({0, 0, -10});
    screenCam->AddComponent<Camera>()->backgroundColor = Color(0.2f, 0.3f, 0.4f, 1);
    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>()->intensity = 2.0f;
    Box("Road", nullptr, blue);
    Camera* picture = Stage(red);

    collector.Collect(world, frame);
    EXPECT_TRUE(Draws(frame, blue));
    EXPECT_FALSE(Draws(frame, red)) << "the stage's car on the screen";
    EXPECT_FLOAT_EQ(frame.camera.position.z, -10.0f) << "the picture camera drew the screen";
    EXPECT_FLOAT_EQ(frame.light.intensity, 2.0f) << "the stage's light lit the screen";
    EXPECT_FALSE(frame.picture);

    ASSERT_EQ(SceneCollector::PictureCameras().size(), 1u);
    collector.CollectPicture(*picture, frame);
    EXPECT_TRUE(Draws(frame, red));
    EXPECT_FALSE(Draws(frame, blue)) << "the scene in the picture";
    EXPECT_TRUE(frame.picture);
    EXPECT_FALSE(frame.fog.enabled);
    EXPECT_FLOAT_EQ(frame.light.intensity, 0.5f);
    EXPECT_NEAR(frame.light.direction.y, -1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(frame.widthOverHeight, 2.0f);
    EXPECT_FLOAT_EQ(frame.camera.background.a, 0.0f);

    // Its stage hidden, the picture camera is gone and draws nothing.
    picture->transform()->root()->gameObject()->SetActive(false);
    EXPECT_TRUE(SceneCollector::PictureCameras().empty());
}

TEST_F(PictureStageTest, TheTargetKeepsThePicturesShapeWithinTheLimit) {
    struct Case {
        Vector2 ui;
        float scale;
        int width, height;
    } cases[] = {
        {{300, 150}, 1.0f, 608, 304},   // twice the size, up to the next 16
        {{900, 450}, 1.0f, 1024, 512},  // the longer side at 1024, the shape kept
        {{450, 900}, 1.0f, 512, 1024},  // standing
        {{900, 450}, 0.5f, 912, 464},   // a smaller window
        {{4, 2}, 1.0f, 16, 16},         // at least 16 a side
        {{0, 0}, 1.0f, 16, 16},         // scaled to nothing by a tween
        {{std::numeric_limits<float>::quiet_NaN(), 100}, 1.0f, 16, 208},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        PictureTargets::TargetSize(c.ui, c.scale, w, h);
        EXPECT_EQ(w, c.width) << c.ui.x << "x" << c.ui.y << " at " << c.scale;
        EXPECT_EQ(h, c.height) << c.ui.x << "x" << c.ui.y << " at " << c.scale;
    }
}
