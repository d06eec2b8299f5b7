/*
 * Turns the colliders of a few objects, found by name, into draw calls each frame, without adding
 * components to the scene. Dress reads each collider's size and pose and scales shared unit meshes
 * to fit, so the picture follows the physics. It then fills in a camera, sky and fog, and
 * separately a light, where the collector reports that the scene has none. The collector must
 * therefore have looked at the scene before Dress runs.
 */
#include "frontend/demo_dressing.h"

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace frontend {

using engine::Color;
using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;

namespace {

DrawMaterial Paint(Color c, float outline = 0.0f, const char* texture = "") {
    DrawMaterial m;
    m.color = c;
    m.outline = outline;
    m.mainTexture = texture;
    return m;
}

bool Bare(const engine::GameObject* go) {
    // A missing object counts as not bare, so callers can pass the result of Find unchecked. Only
    // a renderer on the object itself counts, not one on a child.
    return go && go->activeInHierarchy() && !go->GetComponent<engine::MeshRenderer>();
}

// The collider's box in world space: its object's transform, then its own centre and size.
Matrix4x4 BoxModel(const engine::GameObject* go, const engine::BoxCollider& box) {
    // Read from right to left: the unit cube is scaled to the collider's size, moved to its
    // centre, then carried into the world by the object's own transform, scale included.
    return go->transform()->localToWorldMatrix() * Matrix4x4::TRS(box.center(), {}, box.size());
}

}  // namespace

// The meshes are made once at unit size and shared by all draws; the real dimensions come from
// each model matrix.
DemoDressing::DemoDressing()
    : cube_(std::make_shared<engine::Mesh>(engine::Mesh::Box({1, 1, 1}))),
      wheel_(std::make_shared<engine::Mesh>(engine::Mesh::Cylinder(1.0f, 1.0f, 20))),
      hubBar_(std::make_shared<engine::Mesh>(engine::Mesh::Box({1, 1, 1}))),
      strip_(std::make_shared<engine::Mesh>(engine::Mesh::Strip(1.0f, 1.0f, 1))),
      grass_(std::make_shared<engine::Mesh>(engine::Mesh::Plane(1.0f, 1.0f))) {}

void DemoDressing::Dress(engine::World& world, RenderFrame& frame, SceneCollector& collector) {
    engine::GameObject* road = engine::GameObject::Find("Road");
    engine::GameObject* ramp = engine::GameObject::Find("Ramp");
    engine::GameObject* car = engine::GameObject::Find("DemoCar");
    // A scene with none of the three objects is left wholly alone, default camera and light
    // included.
    if (!road && !ramp && !car) return;

    if (Bare(road))
        if (auto* box = road->GetComponent<engine::BoxCollider>()) {
            Matrix4x4 m = BoxModel(road, *box);
            collector.AddMesh(frame, cube_, m, Paint(Color(0.32f, 0.33f, 0.36f)));
            // The surface: a strip on the top face, the road pattern repeating every road width.
            Vector3 size = box->size();
            // The strip is placed from the near end of the box, hence half the length back. The
            // 0.01 lift keeps it from lying in the same plane as the top face, where the two would
            // flicker.
            Vector3 top = road->transform()->TransformPoint(
                box->center() + Vector3{0, size.y / 2 + 0.01f, -size.z / 2});
            Matrix4x4 surface =
                Matrix4x4::TRS(top, road->transform()->rotation(), {size.x, 1, size.z});
            DrawMaterial asphalt = Paint(Color::white(), 0, "Pattern/Road");
            // One repeat per road width keeps the pattern square: a road 10 wide and 400 long
            // repeats 40 times.
            asphalt.tiling = {1, size.z / size.x};
            collector.AddMesh(frame, strip_, surface, asphalt);
            DrawMaterial grass = Paint(Color::white(), 0, "Pattern/Grass");
            // The plane is 400 wide with 40 repeats, so a tile covers 10 units. The second value
            // keeps that size along the road: a length of 600 gives 60.
            grass.tiling = {40, 40 * size.z / 400};
            // The grass lies 0.02 under the top face, so the road box covers it across the road's
            // width and it shows only at the sides.
            Vector3 ground = road->transform()->TransformPoint(box->center() +
                                                               Vector3{0, size.y / 2 - 0.02f, 0});
            collector.AddMesh(
                frame, grass_,
                Matrix4x4::TRS(ground, road->transform()->rotation(), {400, 1, size.z}), grass);
        }
    if (Bare(ramp))
        if (auto* box = ramp->GetComponent<engine::BoxCollider>()) {
            DrawMaterial stripes = Paint(Color::white(), 0.004f, "Pattern/Hazard");
            stripes.tiling = {3, 3};
            collector.AddMesh(frame, cube_, BoxModel(ramp, *box), stripes);
        }
    if (Bare(car)) {
        if (auto* box = car->GetComponent<engine::BoxCollider>()) {
            Matrix4x4 toWorld = car->transform()->localToWorldMatrix();
            Vector3 c = box->center(), s = box->size();
            DrawMaterial body = Paint(Color(0.86f, 0.16f, 0.14f), 0.004f);
            collector.AddMesh(frame, cube_, BoxModel(car, *box), body);
            // A cabin on the body's rear half, and lamps at each end.
            Vector3 cabinSize{s.x * 0.82f, s.y * 0.7f, s.z * 0.48f};
            // Half of each height puts the cabin's floor exactly on the body's top. With a body
            // 0.5 high the cabin is 0.35 high and its centre is 0.425 above the body's centre.
            Vector3 cabinAt = c + Vector3{0, s.y / 2 + cabinSize.y / 2, -s.z * 0.08f};
            collector.AddMesh(frame, cube_, toWorld * Matrix4x4::TRS(cabinAt, {}, cabinSize),
                              Paint(Color(0.2f, 0.45f, 0.7f), 0.004f));
            for (float side : {-1.0f, 1.0f}) {
                DrawMaterial head = Paint(Color(1, 1, 0.85f)), tail = Paint(Color(0.6f, 0, 0));
                head.emission = Color(0.6f, 0.6f, 0.5f);
                tail.emission = Color(0.5f, 0, 0);
                // The lamps are centred on the end faces, so half of their 0.04 depth stands out
                // and stays visible.
                Vector3 lamp{s.x * 0.18f, s.y * 0.22f, 0.04f};
                Vector3 front = c + Vector3{side * s.x * 0.32f, s.y * 0.12f, s.z / 2};
                Vector3 back = c + Vector3{side * s.x * 0.32f, s.y * 0.12f, -s.z / 2};
                collector.AddMesh(frame, cube_, toWorld * Matrix4x4::TRS(front, {}, lamp), head);
                collector.AddMesh(frame, cube_, toWorld * Matrix4x4::TRS(back, {}, lamp), tail);
            }
        }
        // Wheels at their world pose, so they turn with the wheel model; the bar across the hub
        // shows the spin.
        for (engine::WheelCollider* w : car->GetComponentsInChildren<engine::WheelCollider>()) {
            Vector3 at;
            Quaternion spin;
            w->GetWorldPose(at, spin);
            // The quarter turn is on the right, so it applies first, in the wheel's own frame;
            // steering and spin follow. Swapped, the tyre would tumble as it rolled.
            Quaternion axle =
                spin * Quaternion::Euler(0, 0, 90);  // the cylinder's axis along the axle (x)
            float r = w->radius;
            collector.AddMesh(frame, wheel_, Matrix4x4::TRS(at, axle, {r, 0.26f, r}),
                              Paint(Color(0.12f, 0.12f, 0.14f), 0.003f));
            // The bar takes the spin without the quarter turn, so its x is already the axle. At
            // 0.28 against the tyre's 0.26 it sticks out a little on both sides.
            collector.AddMesh(frame, hubBar_,
                              Matrix4x4::TRS(at, spin, {0.28f, r * 1.3f, r * 0.25f}),
                              Paint(Color(0.8f, 0.82f, 0.86f)));
        }
    }

    // A scene without a camera is looked at from behind the car, as the race camera would.
    if (!collector.sceneHasCamera() && car) {
        Vector3 target = car->transform()->position();
        // Only the heading is taken from the car, so the view stays level when the car pitches or
        // rolls on the ramp.
        Quaternion heading = Quaternion::Euler(0, car->transform()->eulerAngles().y, 0);
        frame.camera.position = target + heading * Vector3{0.0f, 2.6f, -7.5f};
        // This is a direction, not a point, and needs the camera position set just above. In the
        // heading's frame it is (0, -2, 15.5): ahead and slightly down.
        Vector3 look = target + heading * Vector3{0, 0.6f, 8.0f} - frame.camera.position;
        frame.camera.rotation = Quaternion::LookRotation(look, Vector3::up());
        frame.camera.fieldOfViewDeg = 60;
        frame.camera.farClip = 1500;
        frame.sky = {true, Color(0.28f, 0.55f, 0.95f), Color(0.85f, 0.92f, 1.0f)};
        frame.fog = {true, Color(0.85f, 0.92f, 1.0f), 60.0f, 500.0f};
    }
    // Tested apart from the camera, so a scene with its own camera but no light still gets this
    // one.
    if (!collector.sceneHasLight()) {
        frame.light.direction = Quaternion::Euler(50, -30, 0) * Vector3::forward();
        frame.light.intensity = 1.0f;
        frame.light.ambient = Color(0.45f, 0.47f, 0.52f);
    }
}

}  // namespace frontend
