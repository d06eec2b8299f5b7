#pragma once
// The stand-alone tile of unique car 29 in the classic shop layout: a press
// takes the car when it is owned, and otherwise asks for the ad that counts
// towards it (GET_UNIQCAR), through the shop's own unique-car ad, whose reward
// the shop counts. Its model is one of the showroom's: showing it hides the
// shop tiles' models, and theirs hide it. One per scene (`Instance`).
#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Material;
class MeshRenderer;
class Text;
}  // namespace engine

class ShopHUD;

class UnicControl : public engine::Behaviour {
  public:
    static UnicControl* Instance;
    static constexpr int kCar = 29;  // the car the tile stands for

    ShopHUD* hud = nullptr;  // the classic shop it stands in
    int index = kCar;
    bool isLocked = true;
    engine::Image* border = nullptr;
    engine::Image* inside = nullptr;
    engine::Image* itemIcon = nullptr;
    engine::GameObject* uniqtext = nullptr;
    engine::Text* Uniqcount = nullptr;
    engine::GameObject* carMesh = nullptr;  // the car's model
    engine::MeshRenderer* carMeshRenderer = nullptr;
    std::shared_ptr<engine::Material> carMat;
    engine::Color passiveColor{1.0f, 1.0f, 1.0f, 0.2f};
    engine::Color firstcolor = engine::Color::white();  // the model's "_Color" on initialisation
    engine::Button* btnItem = nullptr;                  // added on the first frame

    void ReadyCar();
    void watchUnic();
    // The tile's look: frame and icon by ownership and selection.
    void Starting();
    // Another car's model is shown: this one hides and the tile takes its look.
    void HideModel();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void ShowOnlyThisModel();
};
