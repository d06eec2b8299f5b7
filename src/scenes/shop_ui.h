#pragma once
// The car shop in both of its layouts: the classic grid ("ShopCanvas/Shop", its
// cars on turning platforms in "ShopShowroom") and the garage
// ("ShopCanvas/Garage", the cars in the bays of "GarageShowroom" with the stat
// rows and their upgrade buttons). Both start hidden; the start screen's
// shop and garage buttons open them.
namespace engine {
class GameObject;
}

// Builds both layouts on `canvas`, after the start screen and the upgrade panel.
void BuildShopUi(engine::GameObject* canvas);
