#include "frontend/scene_renderer.h"

#include <gtest/gtest.h>

#include <set>

#include "gl_fixture.h"

using engine::Color;
using engine::Vector3;
using namespace frontend;
using namespace frontend::testing;

namespace {

constexpr int kW = 270, kH = 585;

class SceneRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = OpenOffscreenWindow(kW, kH);
        ASSERT_TRUE(window);
        std::string error;
        ASSERT_TRUE(renderer.Init(&error)) << error;
        ASSERT_TRUE(scene.Ensure(kW, kH, true, &error)) << error;
        box = BoxGeometry({2, 2, 2});
        // A camera 14 m behind the origin looking down +z (about 7 m of view
        // across at the origin), under a gradient sky.
        frame.camera.position = {0, 0, -14};
        frame.sky.enabled = true;
        frame.sky.top = Color(0.1f, 0.2f, 0.8f);
        frame.sky.bottom = Color(0.9f, 0.7f, 0.5f);
        frame.light.direction = {0, 0, 1};  // straight from the camera onto the box's face
        frame.light.ambient = Color(0.2f, 0.2f, 0.2f);
    }

    DrawCall Box(Vector3 at, Color color, uint64_t key = 1) {
        DrawCall c;
        c.meshKey = key;
        c.geometry = &box;
        c.model = engine::Matrix4x4::TRS(at, {}, {1, 1, 1});
        c.material.color = color;
        return c;
    }

    Bitmap Render() {
        renderer.Draw(frame, scene, textures);
        Bitmap img = scene.Read();
        DumpForInspection(img);
        return img;
    }

    Rgba8 At(const Bitmap& img, Vector3 world) {
        Vector3 p = PixelOf(frame, world, kW, kH);
        return img.At(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    std::unique_ptr<Window> window;
    SceneRenderer renderer;
    TextureLibrary textures;
    RenderTarget scene;
    MeshGeometry box;
    RenderFrame frame;
};

}  // namespace

TEST_F(SceneRendererTest, LitBoxUnderAGradientSky) {
    frame.draws.push_back(Box({0, 0, 0}, Color(0.8f, 0.1f, 0.1f)));
    Bitmap img = Render();

    std::set<uint32_t> colours;
    for (size_t i = 0; i < img.pixels.size(); i += 4)
        colours.insert(img.pixels[i] << 16 | img.pixels[i + 1] << 8 | img.pixels[i + 2]);
    EXPECT_GT(colours.size(), 50u) << "the frame is nearly blank";

    // The face towards the light: ambient + full diffuse of the base colour.
    Rgba8 face = At(img, {0, 0, -1});
    EXPECT_LT(Distance(face, ToBytes(Color(0.8f, 0.1f, 0.1f) * 1.2f)), 12)
        << int(face.r) << "," << int(face.g);
    // Overhead is the top colour, the horizon the bottom one.
    Rgba8 top = img.At(kW / 2, 0);
    Rgba8 below = At(img, {0, -30, 100});
    EXPECT_LT(Distance(top, ToBytes(frame.sky.top)), 40);
    EXPECT_LT(Distance(below, ToBytes(frame.sky.bottom)), 6);
}

TEST_F(SceneRendererTest, FogHidesFarObjectsInTheFogColour) {
    frame.sky.enabled = false;
    frame.fog = {true, Color(0.6f, 0.6f, 0.65f), 10.0f, 40.0f};
    frame.camera.position = {0, 0, -8};
    frame.draws.push_back(
        Box({-1, 0, 0}, Color(0.1f, 0.8f, 0.1f), 1));  // 7 m: before the fog starts
    frame.draws.push_back(Box({1.5f, 0, 60}, Color(0.1f, 0.8f, 0.1f), 1));  // 67 m: past its end
    Bitmap img = Render();
    Rgba8 nearFace = At(img, {-1, 0, -1});
    Rgba8 farFace = At(img, {1.5f, 0, 59});
    EXPECT_GT(nearFace.g, 200);
    EXPECT_LT(Distance(farFace, ToBytes(frame.fog.color)), 6);
}

TEST_F(SceneRendererTest, OutlineEmissionAndTransparency) {
    frame.sky.enabled = false;
    frame.camera.background = Color(1, 1, 1);
    DrawCall outlined = Box({-1.6f, 0, 0}, Color(0.5f, 0.5f, 0.5f), 1);
    outlined.material.outline = 0.02f;
    outlined.material.outlineColor = Color(0, 0, 0);
    DrawCall glowing = Box({1.6f, 0, 0}, Color(0, 0, 0), 1);
    glowing.material.emission = Color(0, 0, 1);
    frame.draws = {outlined, glowing};
    Bitmap img = Render();
    // Just outside the box's silhouette the shell shows its colour; the box itself stays grey.
    Rgba8 rim = At(img, {-1.6f, 1.12f, -1});
    EXPECT_LT(Distance(rim, {0, 0, 0, 255}), 10);
    // Edges of the shell join up: the corner is outlined too.
    EXPECT_LT(Distance(At(img, {-1.6f - 1.1f, 1.1f, -1}), {0, 0, 0, 255}), 10);
    EXPECT_GT(At(img, {-1.6f, 0, -1}).r, 60);
    // Emission is added after lighting: a black base glows blue.
    Rgba8 glow = At(img, {1.6f, 0, -1});
    EXPECT_GT(glow.b, 240);
    EXPECT_LT(glow.r, 10);

    // A half-transparent red box in front of the glowing one blends with it.
    DrawCall glass = Box({1.6f, 0, -3}, Color(1, 0, 0, 0.5f), 1);
    glass.material.transparent = true;
    glass.material.unlit = true;
    frame.draws.push_back(glass);
    img = Render();
    Rgba8 blended = At(img, {1.6f, 0, -4});
    EXPECT_NEAR(blended.r, 128, 6);
    EXPECT_NEAR(blended.b, 128, 6);
}

TEST_F(SceneRendererTest, ParticlesTrailsAndMotionBlur) {
    frame.sky.enabled = false;
    frame.camera.background = Color(0, 0, 0);
    Billboard flame;
    flame.position = {0, 2, 0};
    flame.size = 1.0f;
    flame.color = Color(1, 0.5f, 0.1f);
    flame.shape = BillboardShape::Soft;
    flame.additive = true;
    frame.billboards.push_back(flame);
    TrailRibbon trail;
    for (float x : {-3.0f, 0.0f, 3.0f})
        trail.points.push_back({{x, -2, 0}, 0.5f, Color(0, 1, 0, 1)});
    frame.trails.push_back(trail);
    Bitmap img = Render();
    Rgba8 glow = At(img, {0, 2, 0});
    EXPECT_GT(glow.r, 200);
    EXPECT_GT(glow.g, 90);
    EXPECT_GT(At(img, {0, -2, 0}).g, 240);
    EXPECT_LT(At(img, {0, 0, 0}).g, 5);

    // Blur streaks the edges towards the centre and leaves the centre sharp.
    frame.billboards.clear();
    frame.trails.clear();
    frame.camera.background = Color(1, 1, 1);
    frame.draws.push_back(Box({0, 0, 0}, Color(0, 0, 0), 1));
    DrawCall edge = Box({0, 0, 0}, Color(0, 0, 0), 1);
    edge.model = engine::Matrix4x4::TRS({0, 7.5f, 0}, {}, {4, 0.1f, 1});
    frame.draws.push_back(edge);
    Bitmap sharp = Render();
    frame.motionBlur = 1.0f;
    Bitmap blurred = Render();
    EXPECT_EQ(sharp.At(kW / 2, kH / 2), blurred.At(kW / 2, kH / 2));
    int changed = 0;
    for (int x = 0; x < kW; ++x)
        for (int y = 0; y < kH / 6; ++y) changed += Distance(sharp.At(x, y), blurred.At(x, y)) > 30;
    EXPECT_GT(changed, 100);
}
