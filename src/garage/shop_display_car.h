#pragma once
// A car as the shop shows it: the race's generated model without the physics,
// the drive model or the effects. The body's look rides on its material (see
// race/car_look.h), so the front end draws the same model the race does.
#include <memory>

namespace content {
struct CarRecord;
}
namespace engine {
class GameObject;
class Material;
class MeshRenderer;
}  // namespace engine

struct ShopDisplayCar {
    engine::GameObject* root = nullptr;  // standing on local y = 0, facing +z
    engine::MeshRenderer* bodyRenderer = nullptr;
    std::shared_ptr<engine::Material> body;  // "Generated/CarBody"; "_Color" is the paint
};

// Builds player car `carIndex` (its record `record`) under `parent`.
ShopDisplayCar BuildShopDisplayCar(engine::GameObject* parent, const content::CarRecord& record,
                                   int carIndex);
