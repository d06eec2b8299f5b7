#pragma once
// The road and fog the race takes on when a car is chosen in the shop.
namespace content {
struct MapPoolAssetCreate;
}
namespace engine {
class Material;
}

// Re-dresses the race's road after a shop selection: the environment group
// e = ((Level - 1) / 5) mod the number of skies picks one of its two road
// textures at random (the winter road when the stored country is 9) and its
// fog colour. Nothing changes while the special car (33) is the in-memory
// selected car: its offer dresses the road itself. `road` may be null.
void RedressRoadForShopSelection(const content::MapPoolAssetCreate& pool, engine::Material* road);
