#include "frontend/front_end.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_settings.h"
#include "gl_fixture.h"

using namespace engine;
using namespace frontend;
using frontend::testing::Distance;
using frontend::testing::DumpForInspection;

namespace {

constexpr int kW = 360, kH = 780;

class FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        RenderSettings::Reset();
        FrontEndSettings s;
        s.window.hidden = true;
        s.window.width = kW;
        s.window.height = kH;
        s.audio = false;
        std::string error;
        fe = FrontEnd::Create(s, &error);
        ASSERT_TRUE(fe) << "no offscreen front end (OpenGL 3.3 on the offscreen driver): " << error;
    }
    void TearDown() override { RenderSettings::Reset(); }

    Camera* MainCamera(Vector3 at) {
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition(at);
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color(0.1f, 0.1f, 0.15f);
        return cam;
    }
    GameObject* Cube(Vector3 at, Color c) {
        GameObject* go = GameObject::Create("Cube");
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
        auto m = std::make_shared<Material>();
        m->SetColor("_Color", c);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(m);
        return go;
    }

    World world;
    std::unique_ptr<FrontEnd> fe;
};

}  // namespace

TEST_F(FrontEndTest, DrawsTheEngineSceneWhereTheCameraSaysItIs) {
    Camera* cam = MainCamera({0, 1, -10});
    GameObject::Create("Sun")->AddComponent<Light>();
    const Vector3 spots[] = {{0, 1, 0}, {-2, 3, 4}, {1.5f, -1, 2}};
    const Color colours[] = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1)};
    for (int i = 0; i < 3; ++i) Cube(spots[i], colours[i]);

    Bitmap img = fe->Capture(world, kW, kH);
    DumpForInspection(img);
    ASSERT_EQ(img.width, kW);
    ASSERT_EQ(img.height, kH);
    for (int i = 0; i < 3; ++i) {
        Vector3 s = cam->WorldToScreenPoint(spots[i], kW, kH);  // y up from the bottom
        Rgba8 px = img.At(static_cast<int>(s.x), kH - 1 - static_cast<int>(s.y));
        // The dominant channel is the cube's colour.
        uint8_t want[3] = {px.r, px.g, px.b};
        int best = std::max_element(want, want + 3) - want;
        EXPECT_EQ(best, i) << "cube " << i << " at " << s.x << "," << s.y;
        EXPECT_GT(want[i], 100) << "cube " << i;
    }
    // Away from the cubes is the background colour.
    EXPECT_LT(Distance(img.At(5, 5), {26, 26, 38, 255}), 4);
}

TEST_F(FrontEndTest, ScreenshotWritesAPng) {
    MainCamera({0, 0, -5});
    Cube({0, 0, 0}, Color(1, 1, 0));
    std::string file = (std::filesystem::temp_directory_path() / "revline_front_end_test.png").string();
    std::filesystem::remove(file);
    ASSERT_TRUE(fe->Screenshot(world, file, 200, 300));
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    std::filesystem::remove(file);
    EXPECT_FALSE(fe->Screenshot(world, "/no/such/folder/shot.png", 200, 300));
}
