/*
 * Builds a car for display from its record: a box for the body and four cylinders for the wheels,
 * all under one root object. CarLook supplies the look for the car index, and the material writers
 * put it on the body and tyre materials.
 */
#include "garage/shop_display_car.h"

#include <memory>
#include <string>

#include "content/car_record.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "race/car_look.h"

namespace {

using engine::GameObject;
using engine::Vector3;

GameObject* Child(GameObject* parent, const std::string& name, Vector3 localPosition) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(localPosition);
    return go;
}

engine::MeshRenderer* AddMesh(GameObject* go, std::shared_ptr<engine::Mesh> mesh,
                              std::shared_ptr<engine::Material> material) {
    go->AddComponent<engine::MeshFilter>()->mesh = std::move(mesh);
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->castShadows = false;
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

}  // namespace

ShopDisplayCar BuildShopDisplayCar(GameObject* parent, const content::CarRecord& r, int carIndex) {
    const CarLook look = CarLook::OfPlayerCar(carIndex);
    ShopDisplayCar car;
    car.root = Child(parent, "Car" + std::to_string(carIndex), {});
    const content::CarBody& b = r.body;
    // The position is that of the box's centre. A clearance of 0.2 and a height of 1.0 put it at
    // 0.7, so the underside sits at 0.2.
    GameObject* body = Child(car.root, "Body", {0.0f, b.groundClearance + b.height * 0.5f, 0.0f});
    // Created for each call and returned in the result, so repainting one car leaves the others
    // unchanged.
    car.body = std::make_shared<engine::Material>();
    WriteCarBodyLook(*car.body, r, look);
    car.bodyRenderer = AddMesh(
        body,
        std::make_shared<engine::Mesh>(engine::Mesh::Box(Vector3{b.width, b.height, b.length})),
        car.body);
    // One material serves all four tyres; a change to it shows on each wheel.
    auto tyre = std::make_shared<engine::Material>();
    WriteCarWheelLook(*tyre, r.wheelSets.normal, r, look);
    const content::WheelSetLook& set = r.wheelSets.normal;
    // Reads positions 0 to 3, so the record must hold four wheels.
    for (int i = 0; i < 4; ++i) {
        GameObject* wheel = Child(car.root, "Wheel" + std::to_string(i), r.wheels.positions[i]);
        GameObject* t = Child(wheel, "Tyre", {});
        // Turns the cylinder's y axis onto x, across a car that faces +z. The turn is on the
        // child, which leaves the wheel object itself unrotated.
        t->transform()->SetLocalEulerAngles(Vector3{0.0f, 0.0f, 90.0f});
        AddMesh(t, engine::Mesh::SharedCylinder(set.radius, set.width, 12), tyre);
    }
    return car;
}
