#pragma once
// The gear gate panel: one gate layout per transmission level (5, 6, 7 and
// 8 forward gears) and the tiptronic button pair. Activater shows the layout
// of the car's transmission level (with its knob) and hides it again.
//
// The component stays awake on the panel; the layouts under it wake when shown.
// It is the gear gate the race talks to: what the race asks of the gate goes to
// the knob of the layout on screen (ShiftKnob::instance), if one is shown.
#include <array>

#include "engine/core/component.h"
#include "race/screens/gear_gate.h"
#include "race/screens/race_panel.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
}  // namespace engine

class Gearbox : public engine::Behaviour, public RacePanel, public GearGate {
  public:
    static Gearbox* instance;
    static constexpr int kLayouts = 4;  // transmission levels 0..3: 5..8 forward gears

    // Per transmission level: the layout's rectangle and its gate image.
    std::array<engine::RectTransform*, kLayouts> layouts{};
    std::array<engine::Image*, kLayouts> gateImages{};
    engine::GameObject* tiptronicButtons = nullptr;  // the up / down pair
    engine::RectTransform* trnsfrm = nullptr;        // the layout shown (or last shown)

    // Shows or hides the gearbox; `isEvent`: the timed-event scene, which always uses 5 gears.
    void Activater(bool status, bool isEvent);
    // The same in the scene this gearbox is in.
    void Activater(bool status) override;
    // The gate the race sees: the knob on screen.
    void TutorialSignalFinger(int gear) override;
    void ParmakKiller(float seconds) override;
    void GearTextAnimater(bool up) override;
    void EngineStopFunc() override;
    void KnobToNeutral() override;
    void PlaceOnFirstGear() override;
    std::string ShiftTo(int gear) override;
    // The layout for a transmission level, clamped to 0..3 with an error line outside it.
    static int LayoutFor(int transmissionLevel);

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    void ApplyTiptronicLayout(int level);
};
