// Every shipped car drawn as a shop would show it, front three-quarter view,
// one picture per car, side by side: each draws (a car fills its picture)
// and no two pictures are the same. With REVLINE_TEST_PNG set the lineup is
// written there to look at.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../frontend/gl_fixture.h"
#include "content/content_loader.h"
#include "engine/render/material.h"
#include "engine/resources/resources.h"
#include "frontend/car_models.h"
#include "frontend/render_target.h"
#include "frontend/scene_renderer.h"
#include "frontend/texture_library.h"
#include "race/car_look.h"

namespace {

using engine::Vector3;
using namespace frontend;

// A row of eight 240 by 160 cells makes the lineup 1920 pixels wide. The same cell size serves the
// window, the render target and the copy loop, so all of them follow a change made here.
constexpr int kCellW = 240, kCellH = 160, kColumns = 8;

struct Shown {
    std::string name;
    CarModelDesign body;
    WheelModelDesign wheel;
};

// One car on a plain background, looked at from ahead and to its right.
Bitmap Picture(SceneRenderer& renderer, RenderTarget& target, TextureLibrary& textures,
               const Shown& car, uint64_t key) {
    // The draw calls below carry only raw pointers to these meshes, so both owners must live until
    // Draw has returned.
    const auto body = std::make_shared<MeshGeometry>(BuildCarBody(car.body));
    const auto wheel = std::make_shared<MeshGeometry>(BuildCarWheel(car.wheel));
    RenderFrame f;
    // The coverage count in the test compares pixels with this same colour, so the two must change
    // together or empty background would count as car.
    f.camera.background = {0.85f, 0.88f, 0.92f};
    f.camera.position = {3.3f, 1.8f, 4.3f};
    f.camera.rotation = engine::Quaternion::LookRotation(
        Vector3{0, 0.45f, -0.2f} - f.camera.position, Vector3::up());
    f.camera.fieldOfViewDeg = 52;
    f.light.direction = Vector3{-0.4f, -0.8f, -0.5f}.normalized();
    DrawCall b;
    // Each picture uses two keys, this one for the body and the next for the wheels. A caller must
    // therefore step its keys by two, or one car would be drawn with another's mesh.
    b.meshKey = key;  // the renderer keeps meshes by key
    b.geometry = body.get();
    // The body's origin goes half its height above the clearance: a clearance of 0.2 and a height
    // of 1.0 put it at 0.7.
    b.model =
        engine::Matrix4x4::TRS({0, car.body.clearance + car.body.height * 0.5f, 0}, {}, {1, 1, 1});
    b.material.vertexGlow = true;
    b.material.outline = 0.0025f;
    f.draws.push_back(b);
    // Two axle positions times two sides give four wheels, all sharing one mesh and one key. The
    // track is used as the distance from the centre line to a wheel, not from wheel to wheel.
    for (float z : {car.body.wheelFrontZ, car.body.wheelRearZ})
        for (float x : {-car.body.wheelTrack, car.body.wheelTrack}) {
            DrawCall w;
            w.meshKey = key + 1;
            w.geometry = wheel.get();
            w.model = engine::Matrix4x4::TRS({x, car.body.wheelY, z},
                                             engine::Quaternion::Euler(0, 0, 90), {1, 1, 1});
            w.material.vertexGlow = true;
            f.draws.push_back(w);
        }
    renderer.Draw(f, target, textures);
    Bitmap picture = target.Read();
    return picture;
}

}  // namespace

TEST(CarLineup, EveryCarDrawsAndLooksItsOwn) {
    content::ContentLoad load = content::LoadContent(engine::Resources::root());
    ASSERT_TRUE(load.ok()) << load.errors.front();
    const auto& data = load.content.levelData;
    std::vector<Shown> cars;
    // Each look is written into materials and the designs are read back from them, so a picture
    // shows what the materials carry and not just what the look asked for.
    auto add = [&](const content::CarRecord& r, const CarLook& look) {
        engine::Material body, tyre;
        WriteCarBodyLook(body, r, look);
        WriteCarWheelLook(tyre, r.wheelSets.normal, r, look);
        cars.push_back(
            {r.name, *CarModelDesign::FromMaterial(body), *WheelModelDesign::FromMaterial(tyre)});
    };
    // A player car's look is chosen by its index in the list, so the order of the prefabs matters
    // here; bosses and rivals get theirs from the record itself.
    for (size_t i = 0; i < data.playerPrefabs.size(); ++i)
        add(data.playerPrefabs[i], CarLook::OfPlayerCar(static_cast<int>(i)));
    for (const auto& r : data.bossPrefabs) add(r, CarLook::OfBoss(r));
    for (const auto& r : data.enemyPrefabs) add(r, CarLook::OfRival(r));

    // Declared before the renderer, the target and the textures, the window is destroyed after
    // them.
    auto window = frontend::testing::OpenOffscreenWindow(kCellW, kCellH);
    ASSERT_TRUE(window);
    SceneRenderer renderer;
    std::string error;
    ASSERT_TRUE(renderer.Init(&error)) << error;
    RenderTarget target;
    ASSERT_TRUE(target.Ensure(kCellW, kCellH, true, &error)) << error;
    TextureLibrary textures;

    // Rounds up so that a part-filled last row gets its space: 17 cars give (17 + 7) / 8 = 3 rows.
    const int rows = (static_cast<int>(cars.size()) + kColumns - 1) / kColumns;
    Bitmap lineup(kCellW * kColumns, kCellH * rows);
    std::set<std::vector<uint8_t>> seen;
    const Rgba8 background = frontend::testing::ToBytes({0.85f, 0.88f, 0.92f});
    for (size_t i = 0; i < cars.size(); ++i) {
        // The keys run 1, 3, 5 and so on for bodies, which leaves 2, 4, 6 for the wheels.
        const Bitmap p = Picture(renderer, target, textures, cars[i], 2 * i + 1);
        int covered = 0;
        for (int y = 0; y < kCellH; ++y)
            for (int x = 0; x < kCellW; ++x) {
                const Rgba8 c = p.At(x, y);
                if (frontend::testing::Distance(c, background) > 30) ++covered;
                // Car 9 lands in column 1 of row 1, so its pixels are shifted by 240 across and
                // 160 down.
                lineup.Set(static_cast<int>(i % kColumns) * kCellW + x,
                           static_cast<int>(i / kColumns) * kCellH + y, c);
            }
        // A sixteenth of the cell is 2400 of its 38400 pixels.
        EXPECT_GT(covered, kCellW * kCellH / 16) << cars[i].name << " hardly shows";
        // The set compares whole pixel arrays, so only an exact copy fails; a single differing
        // byte is enough to pass.
        EXPECT_TRUE(seen.insert(p.pixels).second) << cars[i].name << " looks like another car";
    }
    frontend::testing::DumpForInspection(lineup);
}
