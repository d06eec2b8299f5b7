#pragma once
// The start screen's entry to the environment screen. Shown while the
// environment screen is in use (remote `enviromentactvation`) and tappable
// only while a rewarded ad is ready; with the winter event on and the winter
// environment still locked it wears the winter icon.
#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

class ModeControl : public engine::Behaviour {
  public:
    static ModeControl* instance;

    engine::GameObject* Modes = nullptr;     // the environment screen
    engine::Button* MainButton = nullptr;    // the entry button
    engine::GameObject* Chrismas = nullptr;  // the winter tile's decoration
    // The winter tile's effects: the dissolve on the decoration, the shine on its parent.
    engine::GameObject* dissolveEffect = nullptr;
    engine::GameObject* shineEffect = nullptr;
    engine::Image* chrismasFrame = nullptr;

    // ---- bound to the entry button ----
    void TabButton();

  protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
