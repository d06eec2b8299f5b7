#pragma once
// The environment screen: the grid of environment tiles, the winter tile
// while the winter event is on, and the close button.
#include <vector>

#include "engine/core/component.h"

namespace engine {
class Button;
class GameObject;
class GridLayoutGroup;
}  // namespace engine

class ModeItem;

class ModeWrapperControl : public engine::Behaviour {
  public:
    // The revised layout's grid, and where the tile panel slides to while the
    // winter tile is still to be won (canvas units; seconds).
    static constexpr float kRevisedSpacingX = 30.8f, kRevisedSpacingY = 100.0f;
    static constexpr float kRevisedCellWidth = 480.8f, kRevisedCellHeight = 1330.0f;
    static constexpr float kWinterPanelY = 36.0f, kWinterSlideSeconds = 1.5f;

    engine::GameObject* Wrapper = nullptr;
    engine::Button* Nothanks = nullptr;
    engine::GameObject* ChrismasObject = nullptr;  // the winter tile
    engine::GameObject* Panel = nullptr;           // the tile panel
    std::vector<ModeItem*> ModeItems;
    engine::GridLayoutGroup* PanelControl = nullptr;

    // ---- bound to the close button ----
    void Nothank();

  protected:
    void Start() override;
};
