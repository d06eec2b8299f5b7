#pragma once
// The level strip: where the current level sits in its cycle of five levels
// ending with the boss (three in the chase mode).
#include <array>
#include <string>

#include "engine/core/component.h"

namespace engine {
class GameObject;
class HorizontalLayoutGroup;
class Slider;
}  // namespace engine

class LevelStructurePanel : public engine::Behaviour {
  public:
    static LevelStructurePanel* instance;

    int index = 0;  // offset added to the new-car index to pick the boss picture
    // 0 boss circle, 1 current level, 2 done level, 3 upcoming boss circle, 4 upcoming level.
    std::array<std::string, 5> structureSprites;
    engine::Slider* structureSlider = nullptr;
    engine::HorizontalLayoutGroup* structureLayout = nullptr;

    // Shows or hides the strip (the panel's first child).
    void Activater(bool status);

    // Position of the level in its cycle of `cycle` levels, 1..cycle.
    static int CyclePosition(int level, int cycle);
    // The boss-picture offset for a level with boss density d.
    static int BossPictureIndex(int level, int density);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    void BuildCircles();
};
