// The generated car models: the same design always makes the same mesh, each
// class has its own side view, and the collector draws the models in place
// of the race's boxes.
#include "frontend/car_models.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"

using frontend::BuildCarBody;
using frontend::BuildCarWheel;
using frontend::CarModelClass;
using frontend::CarModelDesign;
using frontend::GeometrySignature;
using frontend::WheelModelDesign;

namespace {

// A mid-size saloon's measures, the same for every class below.
CarModelDesign Saloon(CarModelClass c, int seed = 3) {
    CarModelDesign s;
    s.modelClass = c;
    s.seed = seed;
    s.length = 4.5f;
    s.width = 1.8f;
    s.height = 0.6f;
    s.clearance = 0.22f;
    s.cabinLength = 2.2f;
    s.cabinHeight = 0.55f;
    s.cabinOffset = -0.15f;
    s.wheelRadius = 0.34f;
    s.wheelFrontZ = 1.4f;
    s.wheelRearZ = -1.35f;
    s.wheelTrack = 0.78f;
    s.wheelY = 0.34f;
    s.wheelWidth = 0.26f;
    return s;
}

float MaxDifference(const std::vector<float>& a, const std::vector<float>& b) {
    float d = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) d = std::max(d, std::abs(a[i] - b[i]));
    return d;
}

}  // namespace

TEST(CarModels, SameDesignSameMeshAndEveryDetailCounts) {
    const CarModelDesign s = Saloon(CarModelClass::Epic);
    const frontend::MeshGeometry a = BuildCarBody(s), b = BuildCarBody(s);
    EXPECT_EQ(GeometrySignature(a), GeometrySignature(b));
    EXPECT_EQ(s.Key(), Saloon(CarModelClass::Epic).Key());
    EXPECT_GT(a.indices.size(), 300u);
    for (uint32_t i : a.indices) ASSERT_LT(i, a.vertices.size());
    // A change of seed, paint, measure or class is a different model (and cache key).
    CarModelDesign other = s;
    other.seed = 4;
    CarModelDesign paint = s;
    paint.paint = {0.1f, 0.6f, 0.2f};
    CarModelDesign longer = s;
    longer.length = 4.8f;
    for (const CarModelDesign& o : {other, paint, longer, Saloon(CarModelClass::Rare)}) {
        EXPECT_NE(o.Key(), s.Key());
        EXPECT_NE(GeometrySignature(BuildCarBody(o)), GeometrySignature(a));
    }
}

TEST(CarModels, ClassesHaveTheirOwnSilhouettes) {
    const CarModelClass classes[] = {CarModelClass::Rare, CarModelClass::Epic,
                                     CarModelClass::Unique, CarModelClass::Boss,
                                     CarModelClass::Rival};
    std::vector<std::vector<float>> profiles;
    for (CarModelClass c : classes) {
        const CarModelDesign s = Saloon(c);
        profiles.push_back(frontend::SideProfile(BuildCarBody(s), s, 16));
    }
    // Seen from the side, any two classes differ by at least 5 cm somewhere.
    for (size_t i = 0; i < profiles.size(); ++i)
        for (size_t j = i + 1; j < profiles.size(); ++j)
            EXPECT_GT(MaxDifference(profiles[i], profiles[j]), 0.05f) << i << " vs " << j;
    // The everyday car is the tallest, the unique one the lowest, and the unique wedge's
    // nose sits well below the rare car's.
    auto roof = [](const std::vector<float>& p) { return *std::max_element(p.begin(), p.end()); };
    EXPECT_GT(roof(profiles[0]), roof(profiles[1]));
    EXPECT_GT(roof(profiles[1]), roof(profiles[2]));
    EXPECT_LT(profiles[2].back(), profiles[0].back() - 0.15f);
    // The chase car's light bar stands above the roof of the rare car it is built like.
    const CarModelDesign chase = Saloon(CarModelClass::Chase);
    EXPECT_GT(roof(frontend::SideProfile(BuildCarBody(chase), chase, 16)), roof(profiles[0]));
}

TEST(CarModels, TheBodySitsOnTheGroundBetweenItsWheels) {
    // (The special car's side pipes stand proud on purpose.)
    for (CarModelClass c : {CarModelClass::Rare, CarModelClass::Unique, CarModelClass::Boss}) {
        const CarModelDesign s = Saloon(c);
        const frontend::MeshGeometry g = BuildCarBody(s);
        float minY = 1e9f, maxX = 0;
        for (const auto& v : g.vertices) {
            minY = std::min(minY, v.position.y);
            if (v.position.y < 0.2f) maxX = std::max(maxX, std::abs(v.position.x));
        }
        const float ground = -s.height * 0.5f - s.clearance;
        EXPECT_GT(minY, ground) << "nothing below the road";
        // The sides stay inside the tyres' outer faces, so the wheels show.
        EXPECT_LE(maxX, s.wheelTrack + s.wheelWidth * 0.5f + 0.02f);
    }
}

TEST(CarModels, WheelsShowTheirSetAndTheirRims) {
    WheelModelDesign tyre;
    tyre.seed = 1;
    WheelModelDesign paddle = tyre, stud = tyre, otherRims = tyre;
    paddle.style = frontend::WheelStyle::Paddle;
    stud.style = frontend::WheelStyle::Stud;
    otherRims.seed = 2;
    const uint64_t base = GeometrySignature(BuildCarWheel(tyre));
    EXPECT_EQ(base, GeometrySignature(BuildCarWheel(tyre)));
    for (const WheelModelDesign& w : {paddle, stud})
        EXPECT_GT(BuildCarWheel(w).vertices.size(), BuildCarWheel(tyre).vertices.size());
    EXPECT_NE(GeometrySignature(BuildCarWheel(otherRims)), base);
    // The wheel stays the size of the physics wheel it stands for (as Mesh::Cylinder).
    float r = 0, y = 0;
    for (const auto& v : BuildCarWheel(tyre).vertices) {
        r = std::max(r, std::hypot(v.position.x, v.position.z));
        y = std::max(y, std::abs(v.position.y));
    }
    EXPECT_NEAR(r, tyre.radius, 0.005f);
    EXPECT_NEAR(y, tyre.width * 0.5f, 0.005f);
}

TEST(CarModels, FromMaterialReadsOnlyCarMaterials) {
    engine::Material plain;
    plain.SetColor({1, 0, 0});
    EXPECT_FALSE(CarModelDesign::FromMaterial(plain));
    EXPECT_FALSE(WheelModelDesign::FromMaterial(plain));
    engine::Material body("Generated/CarBody");
    body.SetFloat("_Length", 5.0f);
    body.EnableKeyword("CLASS_UNIQUE");
    auto s = CarModelDesign::FromMaterial(body);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->modelClass, CarModelClass::Unique);
    EXPECT_FLOAT_EQ(s->length, 5.0f);
    EXPECT_FLOAT_EQ(s->width, CarModelDesign{}.width) << "a missing property keeps its default";
}

TEST(CarModels, CollectorDrawsTheModelsInPlaceOfTheBoxes) {
    engine::World world;
    frontend::SceneCollector collector;
    frontend::CarModelLibrary library;
    collector.AddMaterialDrawer(&library);
    auto part = [](const char* name, const char* shader) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->AddComponent<engine::MeshFilter>()->mesh =
            std::make_shared<engine::Mesh>(engine::Mesh::Box({1, 1, 1}));
        auto m = std::make_shared<engine::Material>(shader);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(m);
        return go;
    };
    part("Body", "Generated/CarBody");
    part("Cabin", "Generated/CarPart");
    part("Tyre", "Generated/CarWheel");
    part("Road", "Standard");
    frontend::RenderFrame frame;
    collector.Collect(world, frame);
    ASSERT_EQ(frame.draws.size(), 3u) << "the cabin box draws nothing";
    int generated = 0;
    for (const auto& d : frame.draws) {
        ASSERT_NE(d.geometry, nullptr);
        if (d.material.vertexGlow) {
            ++generated;
            EXPECT_GT(d.geometry->vertices.size(), 24u);
        }
    }
    EXPECT_EQ(generated, 2);
    // Made once: a second frame draws the same meshes under the same keys.
    frontend::RenderFrame again;
    collector.Collect(world, again);
    EXPECT_EQ(library.cachedModels(), 2);
    for (size_t i = 0; i < frame.draws.size(); ++i)
        EXPECT_EQ(again.draws[i].meshKey, frame.draws[i].meshKey);
}
