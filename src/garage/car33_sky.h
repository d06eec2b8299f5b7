#pragma once
// Car 33's own look while the environment screen is not in use: with the
// special event (or the keep-the-special-car switch) on, outside the drag
// race and before the start, the selected car 33 gets its sky, its fog and
// the road `roadTextures[4]`; any other car leaves the camera's sky off.
#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace content {
struct MapPoolAssetCreate;
}
namespace engine {
class Material;
class Skybox;
}  // namespace engine

class SpecialSkybox : public engine::Behaviour {
  public:
    static constexpr int kRoadTexture = 4;  // the map pool road car 33 drives on

    engine::Skybox* Skybox = nullptr;  // the camera's own sky
    std::shared_ptr<engine::Material> SkyboxMAt;
    engine::Color FogColor{0.55f, 0.35f, 0.75f};
    std::shared_ptr<content::MapPoolAssetCreate> mapPool;

    // Whether the special look is in charge this frame (remote switches, modes, race state).
    static bool InCharge();

  protected:
    void Awake() override;
    void Update() override;
};
