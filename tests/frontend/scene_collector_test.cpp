/*
 * Builds small scenes, lets SceneCollector turn them into a RenderFrame and checks the plain data
 * a renderer would draw from, so no window or GL context is needed. Some tests change the scene
 * and collect again into the same frame, which works only if Collect replaces what the previous
 * call left there. The last two tests use no scene: they check how an effect's name decides a
 * particle's look and how it ages.
 */
#include "frontend/scene_collector.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/motion_blur.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_settings.h"
#include "engine/render/skybox.h"
#include "engine/render/trail_renderer.h"
#include "frontend/effects_particles.h"

using namespace engine;
using frontend::BillboardShape;
using frontend::RenderFrame;
using frontend::SceneCollector;

namespace {

class SceneCollectorTest : public ::testing::Test {
  protected:
    // RenderSettings is static and outlives a test. The reset before guards against values left by
    // others, and the one after keeps this test's fog and sky from reaching the next.
    void SetUp() override { RenderSettings::Reset(); }
    void TearDown() override { RenderSettings::Reset(); }

    // Each call makes a new material, so equal colours do not mean a shared one; to share, pass
    // the same pointer on.
    std::shared_ptr<Material> Paint(Color c) {
        auto m = std::make_shared<Material>();
        m->SetColor("_Color", c);
        return m;
    }
    // A null mesh is allowed and leaves a MeshFilter with nothing to draw, which the NoMesh case
    // needs. Passing one mesh pointer to several boxes makes them share it.
    GameObject* Box(const char* name, Vector3 at, std::shared_ptr<Mesh> mesh,
                    std::shared_ptr<Material> m) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(m));
        return go;
    }

    // Members are destroyed in reverse order, so the frame and the collector go before the world
    // they were filled from.
    World world;
    SceneCollector collector;
    RenderFrame frame;
};

}  // namespace

TEST_F(SceneCollectorTest, CameraSkyLightAndFogComeFromTheScene) {
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0.3f, 0.4f, 0.5f);
    RenderSettings::fogStartDistance = 20;
    RenderSettings::fogEndDistance = 80;
    auto sceneSky = std::make_shared<Material>("Skybox/Gradient");
    // _Color1 becomes the top of the sky and _Color2 the bottom; two different colours make a swap
    // visible.
    sceneSky->SetColor("_Color1", Color(0, 0, 1));
    sceneSky->SetColor("_Color2", Color(1, 1, 1));
    RenderSettings::skybox = sceneSky;

    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->tag = "MainCamera";
    camObject->transform()->SetPosition({1, 2, -10});
    camObject->transform()->SetEulerAngles({10, 0, 0});
    auto* cam = camObject->AddComponent<Camera>();
    cam->fieldOfView = 50;
    // Only active is set, so the 0.5 expected in the frame comes from defaults, not from this
    // test.
    camObject->AddComponent<MotionBlur>()->active = true;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -30, 0});
    auto* light = sun->AddComponent<Light>();
    light->intensity = 1.3f;

    collector.Collect(world, frame);
    EXPECT_EQ(frame.camera.position, Vector3(1, 2, -10));
    EXPECT_FLOAT_EQ(frame.camera.fieldOfViewDeg, 50);
    ASSERT_TRUE(frame.sky.enabled);
    EXPECT_EQ(frame.sky.top, Color(0, 0, 1));
    EXPECT_EQ(frame.sky.bottom, Color(1, 1, 1));
    EXPECT_TRUE(frame.fog.enabled);
    EXPECT_FLOAT_EQ(frame.fog.end, 80);
    // The light shines along its object's forward axis. The sun is turned about two axes so that
    // an unrotated direction cannot pass.
    EXPECT_EQ(frame.light.direction, sun->transform()->forward());
    EXPECT_FLOAT_EQ(frame.light.intensity, 1.3f);
    EXPECT_FLOAT_EQ(frame.motionBlur, 0.5f);

    // The camera's own sky overrides the scene's; a solid-colour camera draws no sky.
    auto countrySky = std::make_shared<Material>();
    // The scene's sky with its blue top stays set, so a red top proves that the camera's own sky
    // won.
    countrySky->SetColor("_Color1", Color(1, 0, 0));
    countrySky->SetColor("_Color2", Color(0, 1, 0));
    camObject->AddComponent<Skybox>()->material = countrySky;
    collector.Collect(world, frame);
    EXPECT_EQ(frame.sky.top, Color(1, 0, 0));
    // Both skies are still present here, so the clear flag alone has to switch the sky off.
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.2f, 0.2f, 0.2f);
    collector.Collect(world, frame);
    EXPECT_FALSE(frame.sky.enabled);
    EXPECT_EQ(frame.camera.background, Color(0.2f, 0.2f, 0.2f));
}

TEST_F(SceneCollectorTest, RenderersDrawOncePerMaterialAndOnlyWhenShown) {
    auto mesh = std::make_shared<Mesh>(Mesh::Box({1, 1, 1}));
    auto outlined = Paint(Color(1, 0, 0));
    outlined->SetFloat("_Outline", 0.002f);
    outlined->SetColor("_EmissionColor", Color(0.5f, 0, 0));
    outlined->SetMainTexture("Pattern/Checker");
    outlined->SetTextureScale("_MainTex", {2, 3});
    GameObject* a = Box("A", {0, 0, 5}, mesh, outlined);
    GameObject* b = Box("B", {3, 0, 5}, mesh, Paint(Color(0, 1, 0)));
    // This replaces the one material Box assigned. Two materials on one mesh give two draws, and
    // the alpha of 0.5 is what marks the second as see-through.
    b->GetComponent<MeshRenderer>()->SetSharedMaterials(
        {Paint(Color(0, 1, 0)), Paint(Color(0, 0, 1, 0.5f))});
    // From here on come three ways of not being shown: an inactive object, a disabled renderer and
    // a filter without a mesh.
    GameObject* hidden = Box("Hidden", {0, 0, 9}, mesh, Paint(Color(1, 1, 1)));
    hidden->SetActive(false);
    Box("Off", {0, 0, 9}, mesh, Paint(Color(1, 1, 1)))
        ->GetComponent<MeshRenderer>()
        ->SetEnabled(false);
    Box("NoMesh", {0, 0, 9}, nullptr, Paint(Color(1, 1, 1)));

    collector.Collect(world, frame);
    // A gives one draw and B two. A different count ends the test here, because the checks below
    // index up to draws[2].
    ASSERT_EQ(frame.draws.size(), 3u);
    // This refers into frame.draws, so it is good only until the next Collect refills the list;
    // the key is copied out before that.
    const frontend::DrawCall& first = frame.draws[0];
    EXPECT_EQ(first.material.color, Color(1, 0, 0));
    EXPECT_FLOAT_EQ(first.material.outline, 0.002f);
    EXPECT_EQ(first.material.emission, Color(0.5f, 0, 0));
    EXPECT_EQ(first.material.mainTexture, "Pattern/Checker");
    EXPECT_EQ(first.material.tiling, Vector2(2, 3));
    // The last column of the model matrix holds the translation, so A at (0, 0, 5) gives 0 in row
    // 0 and 5 in row 2.
    EXPECT_FLOAT_EQ(first.model(0, 3), 0.0f);
    EXPECT_FLOAT_EQ(first.model(2, 3), 5.0f);
    ASSERT_NE(first.geometry, nullptr);
    EXPECT_EQ(first.geometry->vertices.size(), mesh->vertices.size());
    EXPECT_EQ(first.geometry->indices.size(), mesh->triangles.size());
    // One mesh shared by two objects is one GPU mesh; the see-through material is drawn blended.
    EXPECT_EQ(frame.draws[1].meshKey, first.meshKey);
    EXPECT_FALSE(frame.draws[1].material.transparent);
    EXPECT_TRUE(frame.draws[2].material.transparent);

    // A replaced mesh gets a new key, so the renderer uploads it.
    uint64_t oldKey = first.meshKey;
    a->GetComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(Mesh::Cylinder(0.5f, 1, 12));
    collector.Collect(world, frame);
    EXPECT_NE(frame.draws[0].meshKey, oldKey);
    // B still uses the old box, so its key must not change: the key follows the mesh, not the
    // object or its place in the list.
    EXPECT_EQ(frame.draws[1].meshKey, oldKey);
}

TEST_F(SceneCollectorTest, ParticlesAndTrailsBecomeBillboardsAndRibbons) {
    // The object's name picks the look, here a glowing flame; the table in the ParticleLook test
    // below has the same name.
    GameObject* exhaust = GameObject::Create("Flamethrower_cartoony_fire");
    exhaust->transform()->SetPosition({10, 0, 0});
    ParticleSystem* ps;
    {
        World::BuildScope build(world);
        ps = exhaust->AddComponent<ParticleSystem>();
        // With automatic play off, the four particles from Emit are the only ones to expect.
        ps->main.playOnAwake = false;
        // No speed and no radius keep the particles on the emitter's origin, and a lifetime of 10
        // far outlasts the five frames of 1/60 run below, so neither position nor count drifts.
        ps->main.startSpeed = 0;
        ps->main.startLifetime = 10;
        ps->shape.radius = 0;
    }
    ps->Emit(4);
    GameObject* car = GameObject::Create("Car");
    auto* trail = car->AddComponent<TrailRenderer>();
    trail->startWidth = 0.4f;
    // The car moves before each frame, so the trail gains one point per step, at z = 0, 1, 2, 3
    // and 4.
    for (int i = 0; i < 5; ++i) {
        car->transform()->SetPosition({0, 0, static_cast<float>(i)});
        world.Frame(1.0 / 60);
    }

    collector.Collect(world, frame);
    ASSERT_EQ(frame.billboards.size(), 4u);
    for (const auto& b : frame.billboards) {
        // Local-space particles at the emitter's origin are drawn where the emitter is.
        EXPECT_NEAR(b.position.x, 10.0f, 1e-4f);
        EXPECT_EQ(b.shape, BillboardShape::Flame);
        EXPECT_TRUE(b.additive);
    }
    ASSERT_EQ(frame.trails.size(), 1u);
    ASSERT_EQ(frame.trails[0].points.size(), 5u);
    EXPECT_NEAR(frame.trails[0].points.back().width, 0.4f,
                0.01f);  // the newest point is the widest
    // Points run from oldest to newest, so the front is the tail, which has narrowed with age.
    EXPECT_LT(frame.trails[0].points.front().width, frame.trails[0].points.back().width);
}

TEST(ParticleLookTest, EffectNamesPickShapeAndBlending) {
    // The word Explosion alone does not settle the look: the fireball is soft and glows, the smoke
    // is soft without glow, and the sparks glow as Spark.
    struct Row {
        const char* name;
        BillboardShape shape;
        bool additive;
    } rows[] = {
        {"Car_smoke", BillboardShape::Soft, false},
        {"FlameStreamLong", BillboardShape::Flame, true},
        {"Flamethrower_cartoony_fire", BillboardShape::Flame, true},
        {"confetti (1)", BillboardShape::Square, false},
        {"MoneyParical", BillboardShape::Square, false},
        {"WindParticle", BillboardShape::Spark, true},
        // The blast of a blown engine: a glowing ball, not a flame's teardrop.
        {"ExplosionFireball", BillboardShape::Soft, true},
        {"ExplosionSmoke", BillboardShape::Soft, false},
        {"ExplosionSparks", BillboardShape::Spark, true},
        {"Something", BillboardShape::Soft, false},
    };
    for (const Row& r : rows) {
        // Both are left unset because ParticleLook writes them through references. It must
        // therefore set both for any name, including an unknown one such as Something, which falls
        // back to Soft without glow.
        BillboardShape shape;
        bool additive;
        SceneCollector::ParticleLook(r.name, shape, additive);
        EXPECT_EQ(shape, r.shape) << r.name;
        EXPECT_EQ(additive, r.additive) << r.name;
    }
}

// A fireball burns white-hot, swells and cools to red as it ages.
TEST(ParticleLookTest, AFireballCoolsAndSwellsOverItsLife) {
    frontend::Billboard young, old;
    // AgeParticle changes the billboard it is given, so each age needs its own, starting from the
    // same size; any difference afterwards comes from age alone.
    young.size = old.size = 2.0f;
    frontend::effects::AgeParticle("ExplosionFireball", 0.05f, young);
    frontend::effects::AgeParticle("ExplosionFireball", 0.8f, old);
    EXPECT_GT(young.color.b, 0.6f);  // near white
    EXPECT_LT(old.color.g, 0.35f);   // red
    EXPECT_LT(old.color.b, young.color.b);
    EXPECT_GT(old.size, young.size);
    EXPECT_LT(old.color.a, young.color.a);
    frontend::Billboard other;
    other.size = 2.0f;
    frontend::effects::AgeParticle("Car_smoke", 0.8f, other);  // other effects are left alone
    // An exact comparison fits here, since the size must be left untouched rather than scaled by
    // some factor near 1.
    EXPECT_EQ(other.size, 2.0f);
}
